/*
 * Collects raw key, mouse, touch and controller state between frames and turns it into the
 * buttons, axes and touches that game code reads during a frame. The feeding calls write only raw
 * fields and accumulators, and BeginFrame copies those into the per-frame fields that the read
 * calls return. Keys, buttons and axes sit in vectors and refer to each other by index, with maps
 * from name to index beside them. Loading a table replaces the buttons and axes but keeps the
 * keys, so key indexes stay good across a reload.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "platform/engine/ContentDir.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/input/TouchButton.h"
#include "platform/ui/UiSystem.h"

namespace rifle {

RIFLEMAN_SYSTEM(InputSystem);

namespace {

float MoveTowards(float v, float target, float step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

// Compares magnitudes but returns the signed value: 0.5 and -0.8 give -0.8. On a tie the first
// argument wins.
float Larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// The finite test comes first because clamping does not stop a NaN, and an infinity is to count as
// 0, not as the limit.
float Held(float v, float limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0f; }
Vec2 Held(Vec2 v, float limit) { return {Held(v.x, limit), Held(v.y, limit)}; }

}  // namespace

// Two names are the same key when neither sorts before the other, so a lookup needs no lowercased
// copy. The casts are needed because tolower is undefined for negative char values.
bool KeyNameLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The mouse buttons are registered before any table is read, so mouseKeys_ holds valid indexes
// even if loading fails. The 128 is room set aside, not a limit.
InputSystem::InputSystem() {
    keys_.reserve(128);
    touches_.reserve(kMaxTouches);
    for (int i = 0; i < 3; ++i) mouseKeys_[static_cast<size_t>(i)] = KeyIndex("mouse " + std::to_string(i));
    const std::vector<std::string> where = AssetCandidates(kBindingsPath);
    std::string path = where.front();
    // Test content folders carry scenes, not an input table: they get the
    // game's own.
    const std::string& shipped = where.back();
    if (!std::filesystem::exists(path) && std::filesystem::exists(shipped)) path = shipped;
    std::string error;
    // A failed load changes no button or axis, so the second attempt starts from an empty table,
    // not a half-filled one.
    if (!LoadBindingsFile(path, error)) {
        Log::Error("Input: " + error);
        // An unreadable table of a content folder leaves the game's own in
        // force, not a game without controls.
        if (path != shipped && std::filesystem::exists(shipped) && LoadBindingsFile(shipped, error))
            Log::Error("Input: using the game's own binding table instead");
    }
}

InputSystem::~InputSystem() = default;

// ---- the binding table ----

bool InputSystem::LoadBindingsFile(const std::string& path, std::string& error) {
    Json doc;
    if (!SceneLoader::ReadJsonFile(path, doc, error)) return false;
    return LoadBindings(doc, "assets/" + std::string(kBindingsPath), error);
}

// Parses into local lists and installs them only once the whole document is good; on failure error
// is set and the table in force stays. Success drops the old entries along with their fed values
// and any buttons or axes added by feeding. The label serves only to begin the error text.
bool InputSystem::LoadBindings(const Json& doc, const std::string& label, std::string& error) {
    std::vector<ButtonEntry> buttons;
    std::vector<AxisEntry> axes;
    std::string at = label;
    // Resolving names to indexes here registers each bound key, so sampling can index keys_
    // directly even for a key that has never been fed.
    auto keyList = [&](const Json& j, const std::string& where) {
        if (!j.is_array()) throw ValueError(where + ": expected a list of key names, got " + JsonKind(j));
        std::vector<int> out;
        for (const Json& k : j) {
            if (!k.is_string() || k.get<std::string>().empty()) throw ValueError(where + ": key names are strings, got " + JsonKind(k));
            out.push_back(KeyIndex(k.get<std::string>()));
        }
        return out;
    };
    try {
        if (!doc.is_object()) throw ValueError("expected a JSON object");
        for (const auto& [key, _] : doc.items())
            if (key != "buttons" && key != "axes") throw ValueError("unknown key '" + key + "'");
        // A missing section counts as an empty one, so a table with only buttons is valid.
        const Json& b = doc.value("buttons", Json::object());
        const Json& a = doc.value("axes", Json::object());
        if (!b.is_object()) throw ValueError("buttons: expected an object of name: [keys]");
        if (!a.is_object()) throw ValueError("axes: expected an object of name: {...}");
        for (const auto& [name, list] : b.items()) {
            ButtonEntry e;
            e.name = name;
            e.keys = keyList(list, "button " + name);
            buttons.push_back(std::move(e));
        }
        GlobalValueContext ctx;
        for (const auto& [name, def] : a.items()) {
            std::string where = "axis " + name;
            if (!def.is_object()) throw ValueError(where + ": expected an object");
            AxisEntry e;
            e.name = name;
            for (const auto& [k, v] : def.items()) {
                try {
                    if (k == "positive") e.positive = keyList(v, where + ", positive");
                    else if (k == "negative") e.negative = keyList(v, where + ", negative");
                    else if (k == "gravity") e.gravity = ValueTraits<float>::Read(v, ctx);
                    else if (k == "sensitivity") e.sensitivity = ValueTraits<float>::Read(v, ctx);
                    else if (k == "dead") e.dead = ValueTraits<float>::Read(v, ctx);
                    else if (k == "snap") e.snap = ValueTraits<bool>::Read(v, ctx);
                    else if (k == "invert") e.invert = ValueTraits<bool>::Read(v, ctx);
                    else if (k == "controller") e.controller = ValueTraits<std::string>::Read(v, ctx);
                    else if (k == "mouse") {
                        std::string m = ValueTraits<std::string>::Read(v, ctx);
                        // 0 and 1 are used directly as the component of frameMotion_ in
                        // SampleAxis; 2 selects the scroll, and -1 marks a word that is not
                        // accepted.
                        e.mouse = m == "x" ? 0 : m == "y" ? 1 : m == "wheel" ? 2 : -1;
                        if (e.mouse < 0) throw ValueError("expected \"x\", \"y\" or \"wheel\", got \"" + m + "\"");
                    } else throw ValueError("unknown key");
                } catch (const ValueError& err) {
                    std::string msg = err.what();
                    // Messages from keyList already begin with the axis name, which the rfind at
                    // position 0 detects, so they pass unchanged. Others get the axis and field
                    // put in front, as in "axis Horizontal, gravity: ...".
                    throw ValueError(msg.rfind(where, 0) == 0 ? msg : where + ", " + k + ": " + msg);
                }
            }
            axes.push_back(std::move(e));
        }
    } catch (const ValueError& e) {
        error = at + ": " + e.what();
        return false;
    }
    // The maps hold positions in these vectors, so they must be rebuilt together with them.
    buttons_ = std::move(buttons);
    axes_ = std::move(axes);
    buttonIndex_.clear();
    axisIndex_.clear();
    for (size_t i = 0; i < buttons_.size(); ++i) buttonIndex_.emplace(buttons_[i].name, static_cast<int>(i));
    for (size_t i = 0; i < axes_.size(); ++i) axisIndex_.emplace(axes_[i].name, static_cast<int>(i));
    return true;
}

// The names come from the map, so they are sorted, and they include buttons that were added by
// feeding or repressing.
std::vector<std::string> InputSystem::ButtonNames() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : buttonIndex_) out.push_back(name);
    return out;
}

std::vector<std::string> InputSystem::AxisNames() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : axisIndex_) out.push_back(name);
    return out;
}

// Finds a key or adds it, so an unknown name is never an error. Entries are not removed, which
// keeps an index valid for good; a pointer into keys_ may not survive the next addition.
int InputSystem::KeyIndex(std::string_view key) {
    if (auto it = keyIndex_.find(key); it != keyIndex_.end()) return it->second;
    std::string name(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    KeyEntry entry;
    entry.name = name;
    keys_.push_back(std::move(entry));
    int i = static_cast<int>(keys_.size()) - 1;
    keyIndex_.emplace(name, i);
    return i;
}

// The pointer holds only until another button is added or a table is loaded, so callers use it at
// once. An added button has no keys and follows its direct state alone.
InputSystem::ButtonEntry* InputSystem::ButtonNamed(std::string_view name) {
    if (auto it = buttonIndex_.find(name); it != buttonIndex_.end()) return &buttons_[static_cast<size_t>(it->second)];
    // Buttons the table does not know can still be fed and read (tools, tests).
    ButtonEntry e;
    e.name = std::string(name);
    buttons_.push_back(std::move(e));
    buttonIndex_.emplace(buttons_.back().name, static_cast<int>(buttons_.size()) - 1);
    return &buttons_.back();
}

// ---- feeding ----

void InputSystem::SetKey(std::string_view key, bool held) { keys_[static_cast<size_t>(KeyIndex(key))].state.Set(held); }

// Kept apart from the keys, so letting go here does not release a button that a bound key still
// holds.
void InputSystem::SetButton(std::string_view name, bool held) { ButtonNamed(name)->direct.Set(held); }

void InputSystem::RepressButton(std::string_view name) { ButtonNamed(name)->direct.Repress(); }

// An axis the table lacks is created without keys, mouse or controller, and later reads find it.
// The limit applies either way: 1000000 is stored as 10000.
void InputSystem::SetAxis(std::string_view name, float value) {
    value = Held(value, kMaxAxisValue);
    if (auto it = axisIndex_.find(name); it != axisIndex_.end()) {
        axes_[static_cast<size_t>(it->second)].direct = value;
        return;
    }
    AxisEntry e;
    e.name = std::string(name);
    e.direct = value;
    axes_.push_back(std::move(e));
    axisIndex_.emplace(axes_.back().name, static_cast<int>(axes_.size()) - 1);
}

// One control can drive several axes, as every axis naming it gets the value. A control that no
// axis names is ignored.
void InputSystem::SetControllerAxis(std::string_view control, float value) {
    for (AxisEntry& a : axes_)
        if (!a.controller.empty() && a.controller == control) a.fromController = Held(value, 1.0f);
}

void InputSystem::SetMousePosition(Vec2 position) {
    position = Held(position, UiSystem::kMaxPointerPixels);
    // Must run before rawMouse_ is overwritten, since the travel is the difference: from (100, 50)
    // to (110, 45) adds (10, -5).
    if (mouseMode_ == MouseMode::Both) motion_ = Held(motion_ + position - rawMouse_, UiSystem::kMaxPointerPixels);
    rawMouse_ = position;
    if (UiSystem* ui = GetSystem<UiSystem>()) ui->SetPointer(UiSystem::kMousePointer, position, keys_[static_cast<size_t>(mouseKeys_[0])].state.raw());
}

// Adds up until BeginFrame takes the sum. The inner limit turns a bad delta into 0 by itself; with
// only the outer one, a NaN would also wipe out the motion gathered so far.
void InputSystem::AddMouseMotion(Vec2 delta) { motion_ = Held(motion_ + Held(delta, UiSystem::kMaxPointerPixels), UiSystem::kMaxPointerPixels); }

// The range check guards the array index. The widget press lands at the last fed position, so feed
// the position before the button.
void InputSystem::SetMouseButton(int button, bool held) {
    if (button < 0 || button > 2) return;
    keys_[static_cast<size_t>(mouseKeys_[static_cast<size_t>(button)])].state.Set(held);
    if (button == 0 && mouseMode_ != MouseMode::Captured)
        if (UiSystem* ui = GetSystem<UiSystem>()) ui->SetPointer(UiSystem::kMousePointer, rawMouse_, held);
}

// Sets only a mark; BeginFrame does the hiding. If the key is idle and no press arrives before the
// next frame, that frame clears the mark again.
void InputSystem::SwallowKey(std::string_view key) { keys_[static_cast<size_t>(KeyIndex(key))].swallowed = true; }

void InputSystem::SetMouseCaptured(bool captured) {
    const MouseMode mode = captured ? MouseMode::Captured : MouseMode::Free;
    // Repeating the current mode must do nothing, or a client that calls this every frame would
    // throw away the gathered motion each time.
    if (mode == mouseMode_) return;
    mouseMode_ = mode;
    // Whatever the cursor did before the capture is no look, and a widget
    // pressed under it is let go without a click.
    motion_ = Vec2(0, 0);
    if (captured)
        if (UiSystem* ui = GetSystem<UiSystem>()) ui->CancelPointer(UiSystem::kMousePointer);
}

void InputSystem::AddMouseScroll(Vec2 delta) { rawScroll_ = Held(rawScroll_ + Held(delta, UiSystem::kMaxPointerPixels), UiSystem::kMaxPointerPixels); }

void InputSystem::SetTouch(int id, Vec2 position, bool down) {
    if (id < 0 || id >= kMaxTouches) return;
    RawTouch& t = rawTouches_[static_cast<size_t>(id)];
    position = Held(position, UiSystem::kMaxPointerPixels);
    // Here raw() still tells whether the finger was down before this call, because Set comes
    // later.
    if (down && !t.state.raw()) t.sampled = position;  // a new finger has not moved yet
    t.position = position;
    t.state.Set(down);
    if (UiSystem* ui = GetSystem<UiSystem>()) ui->SetPointer(id, position, down);
}

// Fingers go through SetTouch so that their UI pointers are released too, each at its last
// position. Smoothed key values are not zeroed here; they fall back through gravity in the
// following frames.
void InputSystem::ReleaseAll() {
    for (KeyEntry& k : keys_) k.state.Release();
    for (ButtonEntry& b : buttons_) b.direct.Release();
    for (AxisEntry& a : axes_) a.direct = a.fromController = 0;
    for (int i = 0; i < kMaxTouches; ++i)
        if (rawTouches_[static_cast<size_t>(i)].state.raw()) SetTouch(i, rawTouches_[static_cast<size_t>(i)].position, false);
    if (UiSystem* ui = GetSystem<UiSystem>()) ui->SetPointer(UiSystem::kMousePointer, rawMouse_, false);
}

// ---- the frame ----

void InputSystem::SampleAxis(AxisEntry& a, float dt) {
    // Each side counts once however many of its keys are held, and both sides together cancel to
    // 0. This reads the keys' seen state, so a swallowed key does not move an axis.
    float target = 0;
    for (int k : a.positive)
        if (keys_[static_cast<size_t>(k)].seen.held()) {
            target += 1;
            break;
        }
    for (int k : a.negative)
        if (keys_[static_cast<size_t>(k)].seen.held()) {
            target -= 1;
            break;
        }
    // With the value at 0.8, the opposite key held, sensitivity 3 and a frame of 0.02 s, snap
    // gives -0.06 at once; without it the value would only drop to 0.74. Letting go is no
    // reversal, since the target is then 0.
    if (a.snap && target != 0 && a.keys != 0 && (target > 0) != (a.keys > 0)) a.keys = 0;
    a.keys = MoveTowards(a.keys, target, (target != 0 ? a.sensitivity : a.gravity) * dt);
    float mouse = 0;
    // Not multiplied by dt: the motion is already the amount for this frame, so scaling it would
    // make turning depend on the frame rate.
    if (a.mouse == 0 || a.mouse == 1) mouse = frameMotion_[a.mouse] * a.sensitivity;
    if (a.mouse == 2) mouse = scroll_.y * a.sensitivity;
    // Values outside the dead zone are not rescaled: with dead at 0.2, 0.19 gives 0 and 0.21 stays
    // 0.21. Keys and mouse skip this test.
    auto analog = [&](float v) { return std::fabs(v) < a.dead ? 0.0f : v; };
    float direct = Larger(analog(a.direct), analog(a.fromController));
    // The two results differ only in using the smoothed or the unsmoothed key value, yet may pick
    // different sources. With keys at 0.4 on the way to 1 and a stick at -0.7, value is -0.7 while
    // raw is 1.
    a.value = Larger(Larger(a.keys, mouse), direct);
    a.raw = Larger(Larger(target, mouse), direct);
    if (a.invert) {
        a.value = -a.value;
        a.raw = -a.raw;
    }
}

// The order matters: keys are sampled first because buttons and axes read them, and the mouse
// motion and scroll are taken over before the axes use them.
void InputSystem::BeginFrame() {
    // A press of the left button that a widget took (UiSystem dispatched it
    // just before this) is the widget's alone.
    if (UiSystem* ui = GetSystem<UiSystem>())
        if (ui->TakeWidgetPress(UiSystem::kMousePointer)) keys_[static_cast<size_t>(mouseKeys_[0])].swallowed = true;
    for (KeyEntry& k : keys_) {
        k.state.Sample();
        // Swallowed until released and its release has passed.
        if (k.swallowed && !k.state.held() && !k.state.up()) k.swallowed = false;
        // The real state keeps running underneath. The release frame is still hidden, and the mark
        // is dropped only in a later frame, when the key is idle, so no stray release edge shows.
        k.seen = k.swallowed ? ButtonState() : k.state;
    }
    for (ButtonEntry& b : buttons_) {
        b.direct.Sample();
        bool held = b.direct.held();
        // The sources merge into one flag, so pressing a second key of a button that is already
        // held is no new press.
        for (int k : b.keys) held = held || keys_[static_cast<size_t>(k)].seen.held();
        b.state.Follow(held);
    }
    // The position is a lasting state and is copied; motion and scroll are amounts and are zeroed
    // after copying, so that nothing counts in two frames.
    mousePosition_ = rawMouse_;
    frameMotion_ = motion_;
    motion_ = Vec2(0, 0);
    scroll_ = rawScroll_;
    rawScroll_ = Vec2(0, 0);
    float dt = Time::unscaledDeltaTime;  // menus read input while the game is paused
    for (AxisEntry& a : axes_) SampleAxis(a, dt);

    touches_.clear();
    // The list is packed, so an index into it is not a finger id: with fingers 0 and 2 down, entry
    // 1 has fingerId 2. A lifted finger stays in for the frame of its release, as Ended.
    for (int i = 0; i < kMaxTouches; ++i) {
        RawTouch& t = rawTouches_[static_cast<size_t>(i)];
        t.state.Sample();
        if (!t.state.held() && !t.state.up()) continue;
        Touch out;
        out.fingerId = i;
        out.position = t.position;
        out.deltaPosition = t.state.down() ? Vec2(0, 0) : t.position - t.sampled;
        out.phase = t.state.down() ? TouchPhase::Began
                    : t.state.up() ? TouchPhase::Ended
                    : out.deltaPosition != Vec2(0, 0) ? TouchPhase::Moved
                                                      : TouchPhase::Stationary;
        // Moved up only after the delta is taken, so the next frame measures from here.
        t.sampled = t.position;
        touches_.push_back(out);
    }

    // Sampled in the same pass as the named buttons, so their edges belong to the same frame. The
    // pointers are used unchecked, so a button must be removed before it is destroyed.
    for (TouchButton* b : touchButtons_) b->state().Sample();
}

// ---- reads ----

const ButtonState* InputSystem::FindButton(std::string_view name) const {
    if (auto it = buttonIndex_.find(name); it != buttonIndex_.end()) return &buttons_[static_cast<size_t>(it->second)].state;
    // The set is mutable so that a const read can remember what it reported; code that asks for a
    // wrong name every frame would otherwise flood the log.
    if (!reported_.count(name)) {
        reported_.emplace(name);
        Log::Error("Input: no button named '" + std::string(name) + "' (the names are in assets/" + kBindingsPath + ")");
    }
    return nullptr;
}

// Null for a key that no table has named and nothing has fed. Unlike FindButton it logs nothing,
// so callers must handle null.
const ButtonState* InputSystem::FindKey(std::string_view key) const {
    auto it = keyIndex_.find(key);
    return it == keyIndex_.end() ? nullptr : &keys_[static_cast<size_t>(it->second)].seen;
}

float InputSystem::Axis(std::string_view name, bool raw) const {
    if (auto it = axisIndex_.find(name); it != axisIndex_.end()) {
        const AxisEntry& a = axes_[static_cast<size_t>(it->second)];
        return raw ? a.raw : a.value;
    }
    if (!reportedAxes_.count(name)) {
        reportedAxes_.emplace(name);
        Log::Error("Input: no axis named '" + std::string(name) + "' (the names are in assets/" + kBindingsPath + ")");
    }
    return 0;
}

bool InputSystem::MouseButton(int button, int what) const {
    if (button < 0 || button > 2) return false;
    // Uses the seen state, so a click that a widget took reads as not pressed. Any value of what
    // other than 0 and 1 asks for the release.
    const ButtonState& s = keys_[static_cast<size_t>(mouseKeys_[static_cast<size_t>(button)])].seen;
    return what == 0 ? s.held() : what == 1 ? s.down() : s.up();
}

// Mouse buttons count, as they are keys too; touches, controller axes and buttons set directly do
// not.
bool InputSystem::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyEntry& k) { return k.seen.held(); });
}

bool InputSystem::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyEntry& k) { return k.seen.down(); });
}

// With several keys down in one frame, the one registered first wins, not the one pressed first.
// The view points into the key's entry, so copy it before anything can add a key.
std::string_view InputSystem::keyDown() const {
    for (const KeyEntry& k : keys_)
        if (k.seen.down() && k.name.rfind("mouse ", 0) != 0) return k.name;
    return {};
}

// ---- the control pack ----

void InputSystem::Add(ControlSet* s) {
    // Adding twice keeps a single entry, so code that walks the list meets each set once. The list
    // does not own what it points to.
    if (std::find(controlSets_.begin(), controlSets_.end(), s) == controlSets_.end()) controlSets_.push_back(s);
}
void InputSystem::Remove(ControlSet* s) { std::erase(controlSets_, s); }
void InputSystem::Add(TouchButton* b) {
    if (std::find(touchButtons_.begin(), touchButtons_.end(), b) == touchButtons_.end()) touchButtons_.push_back(b);
}
void InputSystem::Remove(TouchButton* b) { std::erase(touchButtons_, b); }
void InputSystem::Add(TouchJoystick* j) {
    if (std::find(joysticks_.begin(), joysticks_.end(), j) == joysticks_.end()) joysticks_.push_back(j);
}
void InputSystem::Remove(TouchJoystick* j) { std::erase(joysticks_, j); }

}  // namespace rifle
