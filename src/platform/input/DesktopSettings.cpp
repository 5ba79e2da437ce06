/*
 * Holds the desktop settings and rebound controls, keeps them in the preferences store and lays
 * them over the game's binding tables. Load reads and corrects the stored values; the setters
 * limit a value, store it at once and raise changed_, which TakeChanges hands out once. bindings
 * and padBindings hold only what differs from the table files. Effective merges the keys into a
 * freshly read table for Apply and KeyFor, while controller buttons go through DesktopControls.
 * Rebinding does not touch InputSystem by itself: Apply has to follow.
 */
#include "platform/input/DesktopSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/engine/ContentDir.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Value.h"
#include "platform/input/DesktopControls.h"
#include "platform/input/InputSystem.h"

namespace rifle {
namespace {

// The action's name is appended to form the store key, as in "desktop.bind.Vertical+".
constexpr const char* kPrefix = "desktop.bind.";
constexpr const char* kPadPrefix = "desktop.pad.";
// The controller buttons as the window client names them (SDL's names).
const char* const kPadButtons[] = {"a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
                                   "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2",
                                   "paddle3", "paddle4", "touchpad"};

// The space belongs to the test: "mouse 0" matches, a plain "mouse" does not.
bool IsMouse(const Json& key) { return key.is_string() && key.get<std::string>().rfind("mouse ", 0) == 0; }

// "Vertical+" -> ("Vertical", "positive"); empty for a button's name.
std::pair<std::string, std::string> AxisDirection(const std::string& action) {
    // A lone "+" or "-" has no axis name before it and is treated as a button's name.
    if (action.size() < 2 || (action.back() != '+' && action.back() != '-')) return {};
    return {action.substr(0, action.size() - 1), action.back() == '+' ? "positive" : "negative"};
}

// The first candidate that opens is used, even if its contents then prove unusable; later ones are
// not tried. path is left at that file, for error messages. The result is null or an object in
// which "buttons" and "axes" are both objects, which the callers rely on.
Json ReadTable(std::string& path) {
    std::ifstream file;
    for (const std::string& where : AssetCandidates(InputSystem::kBindingsPath)) {
        file.open(path = where);
        if (file) break;
    }
    Json doc = file ? Json::parse(file, nullptr, false) : Json();
    if (!doc.is_object() || !doc.contains("buttons") || !doc["buttons"].is_object()) return Json();
    if (!doc.contains("axes") || !doc["axes"].is_object()) doc["axes"] = Json::object();
    return doc;
}

// The key list an action reads from, or null.
Json* KeysOf(Json& table, const std::string& action) {
    auto [axis, side] = AxisDirection(action);
    if (!axis.empty()) {
        // Presence is tested before indexing because operator[] on a mutable Json would add the
        // missing name. The returned pointer leads into the table, so it must not outlive it.
        if (!table["axes"].contains(axis) || !table["axes"][axis].is_object()) return nullptr;
        Json& a = table["axes"][axis];
        if (!a.contains(side) || !a[side].is_array()) return nullptr;
        return &a[side];
    }
    if (!table["buttons"].contains(action) || !table["buttons"][action].is_array()) return nullptr;
    return &table["buttons"][action];
}

bool IsAction(const Json& table, const std::string& action) {
    // KeysOf needs a mutable table, so a copy is searched. A null table is turned down before
    // KeysOf is reached.
    Json copy = table;
    return table.is_object() && KeysOf(copy, action) != nullptr;
}

// Only the list's entries are lowered for the comparison, so key must already be lower case.
// Entries that are not strings are kept.
void Remove(Json& keys, const std::string& key) {
    Json kept = Json::array();
    for (const Json& k : keys)
        if (!(k.is_string() && DesktopSettings::Lower(k.get<std::string>()) == key)) kept.push_back(k);
    keys = kept;
}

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
    s.showFrameTime = p.GetInt("desktop.frameTime", 0) != 0;
    std::string path;
    Json table = ReadTable(path);
    if (table.is_object()) {
        std::vector<std::string> actions;
        for (const auto& [b, keys] : table["buttons"].items()) actions.push_back(b);
        for (const auto& [a, keys] : table["axes"].items()) actions.insert(actions.end(), {a + "+", a + "-"});
        // Only actions the table still has are looked up; stored keys of others are ignored but
        // stay in the store. Each axis counts as two actions, so "Vertical" gives "Vertical+" and
        // "Vertical-".
        for (const std::string& a : actions) {
            std::string key = p.GetString(kPrefix + a, "");
            if (!key.empty() && IsAction(table, a)) s.bindings[a] = Lower(key);
        }
        // Controller buttons can be rebound for named buttons only, not for axis directions. An
        // unknown stored name is dropped.
        for (const auto& [b, keys] : table["buttons"].items()) {
            std::string pad = Lower(p.GetString(kPadPrefix + b, ""));
            if (IsPadButton(pad)) s.padBindings[b] = pad;
        }
    }
    // Values from an older or edited store are brought back into range.
    DesktopSettings clean = s;
    clean.SetFieldOfView(s.fieldOfView);
    clean.SetMouseSensitivity(s.mouseSensitivity);
    clean.SetWindowMode(s.windowMode);
    clean.SetFrameCap(s.frameCap);
    // The setters above also write the corrected values back to the store and raise the flag.
    // Loading is not a change by the player, so the flag is lowered again.
    clean.changed_ = false;
    return clean;
}

DesktopSettings& DesktopSettings::Current() {
    static DesktopSettings s;
    static const Engine* loadedFor = nullptr;
    // Settings are read once for each new engine; before there is one, callers get the defaults.
    // The same object is refilled, so references to it stay valid but their values change.
    if (Engine::Current() && Engine::Current() != loadedFor) {
        loadedFor = Engine::Current();
        s = Load();
    }
    return s;
}

// Rebound keys and controller buttons are not written here, because Rebind and RebindPad store
// them as they are made.
void DesktopSettings::Save() const {
    KeyValueStore& p = Prefs();
    p.SetFloat("desktop.fieldOfView", fieldOfView);
    p.SetFloat("desktop.mouseSensitivity", mouseSensitivity);
    p.SetInt("desktop.invertY", invertY ? 1 : 0);
    p.SetString("desktop.windowMode", windowMode);
    p.SetInt("desktop.vsync", vsync ? 1 : 0);
    p.SetInt("desktop.frameCap", frameCap);
    p.SetInt("desktop.frameTime", showFrameTime ? 1 : 0);
}

void DesktopSettings::SetFieldOfView(float h) {
    // 0 stands for the scenes' own view. Zero, negative and non-finite values become 0, while 45
    // is raised to 60 and 150 lowered to 120.
    fieldOfView = std::isfinite(h) && h > 0 ? std::clamp(h, 60.0f, 120.0f) : 0.0f;
    Prefs().SetFloat("desktop.fieldOfView", fieldOfView);
    changed_ = true;
}

void DesktopSettings::SetMouseSensitivity(float k) {
    // NaN would pass through both round and clamp, so it is replaced first.
    if (!std::isfinite(k)) k = 1;
    k = std::round(k / kSensitivityStep) * kSensitivityStep;
    // Clamping comes after rounding, so a value that rounds to 0 still ends at one step and the
    // mouse keeps moving.
    mouseSensitivity = std::clamp(k, kSensitivityStep, 5.0f);
    Prefs().SetFloat("desktop.mouseSensitivity", mouseSensitivity);
    changed_ = true;
}

void DesktopSettings::SetInvertY(bool on) {
    invertY = on;
    Prefs().SetInt("desktop.invertY", on ? 1 : 0);
    changed_ = true;
}

void DesktopSettings::SetWindowMode(const std::string& mode) {
    // An unknown mode falls back to "windowed".
    windowMode = mode == "borderless" || mode == "fullscreen" ? mode : "windowed";
    Prefs().SetString("desktop.windowMode", windowMode);
    changed_ = true;
}

void DesktopSettings::SetVSync(bool on) {
    vsync = on;
    Prefs().SetInt("desktop.vsync", on ? 1 : 0);
    changed_ = true;
}

void DesktopSettings::SetShowFrameTime(bool on) {
    showFrameTime = on;
    Prefs().SetInt("desktop.frameTime", on ? 1 : 0);
    changed_ = true;
}

void DesktopSettings::SetFrameCap(int fps) {
    // Zero or less is kept as 0 and not raised to the lower limit; 10 becomes 30 and 1000 becomes
    // 500.
    frameCap = fps <= 0 ? 0 : std::clamp(fps, 30, 500);
    Prefs().SetInt("desktop.frameCap", frameCap);
    changed_ = true;
}

bool DesktopSettings::Rebind(const std::string& action, const std::string& key) {
    std::string path;
    // Nothing is changed on failure. The action must have a key list in the table, either as a
    // button or as an axis direction such as "Vertical+".
    if (key.empty() || !IsAction(ReadTable(path), action)) return false;
    // One key, one action: another action rebound to this key goes back to its own.
    for (auto it = bindings.begin(); it != bindings.end();)
        if (it->first != action && it->second == Lower(key)) {
            // The stored entry goes together with the one in memory, or the old binding would
            // return at the next load. If Fire was rebound to f and Jump now takes f, Fire's own
            // entry disappears.
            Prefs().DeleteKey(kPrefix + it->first);
            it = bindings.erase(it);
        } else {
            ++it;
        }
    bindings[action] = Lower(key);
    Prefs().SetString(kPrefix + action, bindings[action]);
    changed_ = true;
    return true;
}

bool DesktopSettings::IsPadButton(std::string_view name) {
    // The comparison is exact, so callers lower the name first. Triggers are not in the list and
    // cannot be bound this way.
    for (const char* b : kPadButtons)
        if (name == b) return true;
    return false;
}

bool DesktopSettings::RebindPad(const std::string& action, const std::string& padButton) {
    std::string path;
    const Json table = ReadTable(path);
    const std::string pad = Lower(padButton);
    if (!IsPadButton(pad) || !table.is_object() || !table.contains("buttons") || !table["buttons"].contains(action)) return false;
    for (auto it = padBindings.begin(); it != padBindings.end();)
        if (it->first != action && it->second == pad) {
            Prefs().DeleteKey(kPadPrefix + it->first);
            it = padBindings.erase(it);
        } else {
            ++it;
        }
    padBindings[action] = pad;
    Prefs().SetString(kPadPrefix + action, pad);
    changed_ = true;
    return true;
}

void DesktopSettings::ResetBindings() {
    // The maps tell which store keys exist, so those are deleted before the maps are emptied.
    for (const auto& [button, key] : bindings) Prefs().DeleteKey(kPrefix + button);
    bindings.clear();
    for (const auto& [action, pad] : padBindings) Prefs().DeleteKey(kPadPrefix + action);
    padBindings.clear();
    changed_ = true;
}

// The answer is given once: a second call returns false until something changes again.
bool DesktopSettings::TakeChanges() {
    bool c = changed_;
    changed_ = false;
    return c;
}

namespace {

// The binding table with the rebound keys in place; null when unreadable.
Json Effective(const std::map<std::string, std::string>& bindings, std::string* pathOut = nullptr) {
    std::string path;
    Json doc = ReadTable(path);
    if (pathOut) *pathOut = path;
    if (!doc.is_object()) return doc;
    // A rebound key leaves every other action first.
    for (const auto& [action, key] : bindings) {
        for (auto& [b, keys] : doc["buttons"].items())
            if (b != action && keys.is_array()) Remove(keys, key);
        for (auto& [a, sides] : doc["axes"].items())
            for (const char* side : {"positive", "negative"})
                if (sides.is_object() && sides.contains(side) && sides[side].is_array() && a + (side[0] == 'p' ? "+" : "-") != action)
                    Remove(sides[side], key);
    }
    // This second pass starts only after all the removals, so the outcome does not depend on the
    // order of the actions in the map.
    for (const auto& [action, key] : bindings) {
        Json* keys = KeysOf(doc, action);
        if (!keys) continue;
        Json now = Json::array({key});
        const bool axis = !AxisDirection(action).first.empty();
        bool first = true;
        for (const Json& k : *keys) {
            // A button keeps its mouse buttons; an axis direction its other keys.
            const bool keep = axis ? !first : IsMouse(k);
            first = first && IsMouse(k);
            if (keep && !(k.is_string() && DesktopSettings::Lower(k.get<std::string>()) == key)) now.push_back(k);
        }
        *keys = now;
    }
    return doc;
}

}  // namespace

void DesktopSettings::Apply() const {
    InputSystem* in = GetSystem<InputSystem>();
    if (!in) return;
    std::string path, error;
    // The table is read from the file again on each call, so an action whose binding was removed
    // gets its default keys back.
    Json doc = Effective(bindings, &path);
    if (!doc.is_object()) return;
    if (!in->LoadBindings(doc, path, error)) Log::Error("Input: " + error);
}

std::string DesktopSettings::KeyFor(const std::string& action) const {
    if (auto it = bindings.find(action); it != bindings.end()) return it->second;
    // The merged table is searched, so a default key that another action has taken is not
    // reported. Mouse buttons are skipped, and an action left with nothing else gives an empty
    // name.
    Json doc = Effective(bindings);
    Json* keys = doc.is_object() ? KeysOf(doc, action) : nullptr;
    if (keys)
        for (const Json& k : *keys)
            if (k.is_string() && !IsMouse(k)) return Lower(k.get<std::string>());
    return {};
}

std::string DesktopSettings::PadFor(const std::string& action) const {
    // A separate table is loaded for the question, so the controls in use are not disturbed. The
    // first candidate file that loads is taken; if none does, the answer is empty.
    DesktopControls table;
    std::string error;
    bool loaded = false;
    for (const std::string& where : AssetCandidates(DesktopControls::kPath))
        if ((loaded = table.LoadFile(where, error))) break;
    if (!loaded) return {};
    table.ApplyPadBindings(padBindings);
    return table.PadFor(action);
}

// Rebind stores keys in lower case, so incoming names are lowered to match.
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
