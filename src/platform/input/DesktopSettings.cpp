#include "platform/input/DesktopSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Value.h"
#include "platform/input/InputSystem.h"

namespace rifle {
namespace {

constexpr const char* kPrefix = "desktop.bind.";

}  // namespace

std::string DesktopSettings::Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

DesktopSettings DesktopSettings::Load() {
    DesktopSettings s;
    KeyValueStore& p = Prefs();
    s.fieldOfView = p.GetFloat("desktop.fieldOfView", 0);
    s.mouseSensitivity = p.GetFloat("desktop.mouseSensitivity", 1);
    s.invertY = p.GetInt("desktop.invertY", 0) != 0;
    s.windowMode = p.GetString("desktop.windowMode", "windowed");
    s.vsync = p.GetInt("desktop.vsync", 1) != 0;
    s.frameCap = p.GetInt("desktop.frameCap", 0);
    if (InputSystem* in = GetSystem<InputSystem>())
        for (const std::string& b : in->ButtonNames()) {
            std::string key = p.GetString(kPrefix + b, "");
            if (!key.empty()) s.bindings[b] = key;
        }
    // Values from an older or edited store are brought back into range.
    DesktopSettings clean = s;
    clean.SetFieldOfView(s.fieldOfView);
    clean.SetMouseSensitivity(s.mouseSensitivity);
    clean.SetWindowMode(s.windowMode);
    clean.SetFrameCap(s.frameCap);
    clean.changed_ = false;
    return clean;
}

DesktopSettings& DesktopSettings::Current() {
    static DesktopSettings s;
    return s;
}

void DesktopSettings::Save() const {
    KeyValueStore& p = Prefs();
    p.SetFloat("desktop.fieldOfView", fieldOfView);
    p.SetFloat("desktop.mouseSensitivity", mouseSensitivity);
    p.SetInt("desktop.invertY", invertY ? 1 : 0);
    p.SetString("desktop.windowMode", windowMode);
    p.SetInt("desktop.vsync", vsync ? 1 : 0);
    p.SetInt("desktop.frameCap", frameCap);
}

void DesktopSettings::SetFieldOfView(float h) {
    fieldOfView = std::isfinite(h) && h > 0 ? std::clamp(h, 60.0f, 120.0f) : 0.0f;
    changed_ = true;
}

void DesktopSettings::SetMouseSensitivity(float k) {
    if (!std::isfinite(k)) k = 1;
    k = std::round(k / kSensitivityStep) * kSensitivityStep;
    mouseSensitivity = std::clamp(k, kSensitivityStep, 5.0f);
    changed_ = true;
}

void DesktopSettings::SetInvertY(bool on) {
    invertY = on;
    changed_ = true;
}

void DesktopSettings::SetWindowMode(const std::string& mode) {
    windowMode = mode == "borderless" || mode == "fullscreen" ? mode : "windowed";
    changed_ = true;
}

void DesktopSettings::SetVSync(bool on) {
    vsync = on;
    changed_ = true;
}

void DesktopSettings::SetFrameCap(int fps) {
    frameCap = fps <= 0 ? 0 : std::clamp(fps, 30, 500);
    changed_ = true;
}

bool DesktopSettings::Rebind(const std::string& button, const std::string& key) {
    InputSystem* in = GetSystem<InputSystem>();
    if (!in || !in->HasButton(button) || key.empty()) return false;
    bindings[button] = Lower(key);
    Prefs().SetString(kPrefix + button, bindings[button]);
    changed_ = true;
    return true;
}

void DesktopSettings::ResetBindings() {
    for (const auto& [button, key] : bindings) Prefs().DeleteKey(kPrefix + button);
    bindings.clear();
    changed_ = true;
}

bool DesktopSettings::TakeChanges() {
    bool c = changed_;
    changed_ = false;
    return c;
}

void DesktopSettings::Apply() const {
    InputSystem* in = GetSystem<InputSystem>();
    if (!in) return;
    std::string path = Assets::FullPath(InputSystem::kBindingsPath);
    std::ifstream file(path);
    if (!file) file.open(path = std::string(RIFLEMAN_CONTENT_DIR) + "/assets/" + InputSystem::kBindingsPath);
    Json doc = file ? Json::parse(file, nullptr, false) : Json();
    if (!doc.is_object() || !doc.contains("buttons") || !doc["buttons"].is_object()) return;
    for (const auto& [button, key] : bindings)
        if (doc["buttons"].contains(button)) {
            // The mouse buttons stay: a rebind moves the keyboard key.
            Json keys = Json::array({key});
            for (const Json& k : doc["buttons"][button])
                if (k.is_string() && k.get<std::string>().rfind("mouse ", 0) == 0) keys.push_back(k);
            doc["buttons"][button] = keys;
        }
    std::string error;
    if (!in->LoadBindings(doc, path, error)) Log::Error("Input: " + error);
}

void DesktopSettings::FeedKey(InputSystem& input, std::string_view key, bool down) const { input.SetKey(Lower(key), down); }

Vec2 DesktopSettings::MouseMotion(Vec2 m) const {
    m *= mouseSensitivity;
    if (invertY) m.y = -m.y;
    return m;
}

float DesktopSettings::FieldOfViewScale() const {
    if (fieldOfView <= 0) return 1;
    constexpr float kDeg = 3.14159265f / 180.0f;
    // The vertical angle that gives this horizontal one at 16:9, against the scenes' 60.
    return std::tan(fieldOfView * kDeg / 2) * (9.0f / 16.0f) / std::tan(30.0f * kDeg);
}

}  // namespace rifle
