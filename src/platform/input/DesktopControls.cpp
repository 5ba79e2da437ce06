/*
 * Routes desktop keys, controller buttons and axes to screen buttons, focus moves or InputSystem's
 * named buttons and axes. Load turns the JSON table into lookup maps; KeyPressed then tries an
 * open list, navigation and screen buttons in that order, and PadButton joins the same path
 * through "key:" targets. PadAxis stores the look stick's position, which LookMotion turns into
 * motion for a given frame time. The listening flag, the heard button and the key being pressed
 * are file-wide, so all instances share them.
 */
#include "platform/input/DesktopControls.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/ControlSet.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/PressGuard.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiSystem.h"

namespace rifle {
namespace {

// The list is in order of preference: with {"Close", "Pause"}, Pause is pressed only when Close is
// not pressable. The result is empty when none of them is.
std::string PressFirst(const std::vector<std::string>& names) {
    for (const std::string& n : names)
        if (Button* b = DesktopControls::PressableButton(n)) {
            b->Press();
            return ObjectPath(b->gameObject());
        }
    return {};
}

}  // namespace

bool DesktopControls::Load(const Json& doc, const std::string& label, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = label + ": " + what;
        return false;
    };
    if (!doc.is_object()) return fail("expected an object");
    // Everything is parsed into a scratch object, so a rejected document leaves the table in use
    // untouched. A successful load replaces the run-time state too: stick positions, held triggers
    // and any rebound controller buttons, so ApplyPadBindings has to be called again after it.
    DesktopControls c;
    auto names = [&](const Json& j, const std::string& where, std::vector<std::string>& out) {
        if (!j.is_array()) return fail(where + ": expected a list of button names");
        for (const Json& n : j) {
            if (!n.is_string()) return fail(where + ": expected a list of button names");
            out.push_back(n.get<std::string>());
        }
        return true;
    };
    if (doc.contains("uiKeys")) {
        if (!doc["uiKeys"].is_object()) return fail("uiKeys: expected an object");
        for (auto& [key, list] : doc["uiKeys"].items())
            if (!names(list, "uiKeys." + key, c.uiKeys_[key])) return false;
    }
    static const std::set<std::string> kNavActions = {"up", "down", "left", "right", "press"};
    if (doc.contains("navigate")) {
        if (!doc["navigate"].is_object()) return fail("navigate: expected an object");
        for (auto& [action, list] : doc["navigate"].items()) {
            if (!kNavActions.count(action)) return fail("navigate." + action + ": expected up, down, left, right or press");
            std::vector<std::string> keys;
            if (!names(list, "navigate." + action, keys)) return false;
            // The file lists keys under each action, while lookups go from key to action, so the
            // map is turned round here. A key listed under two actions keeps the one read last.
            for (const std::string& k : keys) c.navKeys_[k] = action;
        }
    }
    if (doc.contains("padNavigate")) {
        if (!doc["padNavigate"].is_object()) return fail("padNavigate: expected an object");
        for (auto& [button, v] : doc["padNavigate"].items()) {
            // rfind with position 0 is a prefix test, so "key:escape" passes and "mykey:escape"
            // does not.
            if (!v.is_string() || (!kNavActions.count(v.get<std::string>()) && v.get<std::string>().rfind("key:", 0) != 0))
                return fail("padNavigate." + button + ": expected up, down, left, right, press or key:NAME");
            c.padNav_[button] = v.get<std::string>();
        }
    }
    if (doc.contains("pauseOnFocusLoss") && !names(doc["pauseOnFocusLoss"], "pauseOnFocusLoss", c.focusButtons_)) return false;
    if (doc.contains("closeLists") && !names(doc["closeLists"], "closeLists", c.closeLists_)) return false;
    for (const char* section : {"pad", "padTriggers"}) {
        if (!doc.contains(section)) continue;
        if (!doc[section].is_object()) return fail(std::string(section) + ": expected an object");
        for (auto& [k, v] : doc[section].items()) {
            if (!v.is_string()) return fail(std::string(section) + "." + k + ": expected a button name");
            (std::string(section) == "pad" ? c.pad_ : c.triggers_)[k] = v.get<std::string>();
        }
    }
    if (doc.contains("padLook")) {
        const Json& l = doc["padLook"];
        if (!l.is_object()) return fail("padLook: expected an object");
        // A missing or wrongly typed member is skipped and keeps its default from the header; only
        // the dead zone's range is an error.
        if (l.contains("x") && l["x"].is_string()) c.lookX_ = l["x"].get<std::string>();
        if (l.contains("y") && l["y"].is_string()) c.lookY_ = l["y"].get<std::string>();
        if (l.contains("dead") && l["dead"].is_number()) c.lookDead_ = l["dead"].get<float>();
        if (l.contains("pixelsPerSecond") && l["pixelsPerSecond"].is_number()) c.lookSpeed_ = l["pixelsPerSecond"].get<float>();
        // A dead zone of 1 would make LookMotion divide by zero. The negated form also turns down
        // NaN, which fails both comparisons.
        if (!(c.lookDead_ >= 0 && c.lookDead_ < 1)) return fail("padLook.dead: expected 0 up to 1");
    }
    c.padTable_ = c.pad_;
    *this = std::move(c);
    return true;
}

namespace {
bool listening = false;
std::string heard;
std::string pressing;
}  // namespace

std::string_view DesktopControls::KeyBeingPressed() { return pressing; }

void DesktopControls::SetListening(bool on) {
    listening = on;
    // Cleared on switching either way, so a button from an earlier wait is not taken for a new
    // one. A heard button must therefore be fetched before listening is switched off.
    heard.clear();
}
bool DesktopControls::Listening() { return listening; }
std::string DesktopControls::TakeHeardPad() { return std::exchange(heard, std::string()); }

void DesktopControls::ApplyPadBindings(const std::map<std::string, std::string>& actionToButton) {
    // Starting from the file's table each time keeps earlier rebindings from piling up. If the
    // table has a for Jump and b for Crouch, binding Jump to b removes a's entry and overwrites
    // b's, which leaves Crouch without a button. Binding Crouch to a as well gives a clean swap.
    pad_ = padTable_;
    for (const auto& [action, button] : actionToButton) {
        for (auto it = pad_.begin(); it != pad_.end();)
            it = it->second == action ? pad_.erase(it) : std::next(it);
        pad_[button] = action;
    }
}

std::string DesktopControls::PadFor(std::string_view action) const {
    // Buttons are searched before triggers, so an action on both reports its button.
    for (const auto& [button, target] : pad_)
        if (target == action) return button;
    for (const auto& [trigger, target] : triggers_)
        if (target == action) return trigger;
    return {};
}

bool DesktopControls::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the file";
        return false;
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which is tested
    // next.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        error = path + ": malformed JSON";
        return false;
    }
    return Load(doc, path, error);
}

Button* DesktopControls::PressableButton(std::string_view name) {
    Engine* e = Engine::Current();
    UiSystem* ui = GetSystem<UiSystem>();
    if (!e || !ui) return nullptr;
    Button* found = nullptr;
    e->Walk([&](GameObject* go) {
        if (go->name != name || !go->activeInHierarchy()) return false;
        Button* b = go->GetComponent<Button>();
        RectTransform* rt = go->GetComponent<RectTransform>();
        // A failed candidate does not end the search: another object of the same name may still be
        // pressable.
        if (!b || !b->IsInteractable() || !rt || PressGuard::Blocks(go)) return false;
        // A panel drawn over the button (an objective or offer panel)
        // takes the click a player would make: then it is not pressable.
        GameObject* top = ui->RaycastUi(rt->GetWorldRect().center());
        // The topmost hit may be a label or icon inside the button, so its ancestors are searched
        // for the button's object. If nothing is hit, or the hit lies outside the button, it does
        // not count as pressable.
        for (Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == go) {
                found = b;
                return true;
            }
        return false;
    }, false);
    return found;
}

bool DesktopControls::Navigating() {
    if (Time::timeScale <= 0) return true;
    InputSystem* in = GetSystem<InputSystem>();
    if (!in) return true;
    // A set whose graphics are hidden because a keyboard is in use is still active, so play
    // without touch counts as play here and not as a menu.
    for (ControlSet* s : in->controlSets())
        if (s->IsActive()) return false;
    return true;
}

bool DesktopControls::Navigate(std::string_view action) const {
    if (action == "press") return UiNavigator::Submit();
    if (action == "up") return UiNavigator::Move(Vec2(0, 1));
    if (action == "down") return UiNavigator::Move(Vec2(0, -1));
    if (action == "left") return UiNavigator::Move(Vec2(-1, 0));
    if (action == "right") return UiNavigator::Move(Vec2(1, 0));
    return false;
}

std::string DesktopControls::KeyPressed(std::string_view key) const {
    if (listening) return {};
    // With no list open, the key goes on to navigation and the screen buttons below, which lets
    // Esc serve as both close and pause.
    if (std::find(closeLists_.begin(), closeLists_.end(), key) != closeLists_.end())
        if (Engine* e = Engine::Current()) {
            // An open list is closed first: Esc over the settings' language
            // list closes the list, not the screen under it.
            Dropdown* open = nullptr;
            e->Walk([&](GameObject* go) {
                Dropdown* d = go->activeInHierarchy() ? go->GetComponent<Dropdown>() : nullptr;
                if (!d || !d->isExpanded()) return false;
                open = d;
                return true;
            }, false);
            if (open) {
                open->Hide();
                return ObjectPath(open->gameObject());
            }
        }
    if (auto nav = navKeys_.find(key); nav != navKeys_.end() && Navigating()) {
        // Set only around Navigate, so that code run by the press can ask KeyBeingPressed which
        // key caused it.
        pressing = std::string(key);
        Navigate(nav->second);
        pressing.clear();
        // Focus is read after the action, since the action may have moved it. A navigation key
        // ends here even if nothing moved, and does not fall through to uiKeys_.
        Selectable* f = UiNavigator::Focused();
        return f ? ObjectPath(f->gameObject()) : std::string();
    }
    auto it = uiKeys_.find(key);
    return it == uiKeys_.end() ? std::string() : PressFirst(it->second);
}

std::string DesktopControls::FocusLost() const { return PressFirst(focusButtons_); }

std::string DesktopControls::PadButton(InputSystem& input, std::string_view button, bool held) const {
    if (listening) {
        // Only presses are heard; releases are swallowed along with them.
        if (held) heard = std::string(button);
        return {};
    }
    // On the screens the navigation buttons move the focus and press; in
    // play they are the game's own.
    if (auto nav = padNav_.find(button); nav != padNav_.end() && Navigating()) {
        if (!held) return {};
        // The four characters dropped are "key:", so "key:escape" acts as the escape key.
        // KeyPressed has no release, hence the early return above.
        if (nav->second.rfind("key:", 0) == 0) return KeyPressed(std::string_view(nav->second).substr(4));
        Navigate(nav->second);
        return {};
    }
    auto it = pad_.find(button);
    if (it == pad_.end()) return {};
    const std::string& target = it->second;
    if (target.rfind("key:", 0) == 0) return held ? KeyPressed(std::string_view(target).substr(4)) : std::string();
    // Names InputSystem does not know are ignored. Unlike the key route, this one passes releases
    // on, so the named button can be held.
    if (input.HasButton(target)) input.SetButton(target, held);
    return {};
}

void DesktopControls::PadAxis(InputSystem& input, std::string_view axis, float value) {
    // The look axes go only into look_. For the left stick the sign is turned, so SDL's -0.8 for a
    // push up is handed on as 0.8.
    if (axis == lookX_) look_.x = value;
    else if (axis == lookY_) look_.y = value;
    else input.SetControllerAxis(axis, axis == "lefty" || axis == "righty" ? -value : value);  // up positive
    // The left stick steps the focus on the screens, once each time it is
    // pushed past 0.6 (down is positive in SDL).
    if ((axis == "leftx" || axis == "lefty") && Navigating()) {
        int& was = axis == "leftx" ? navStickX_ : navStickY_;
        const int now = value > 0.6f ? 1 : value < -0.6f ? -1 : 0;
        // Readings of 0.7 and then 0.9 give one step; the stick has to drop back to 0.6 or less,
        // or swing to the other side, before it steps again. Each axis remembers its own side.
        if (now != 0 && now != was) Navigate(axis == "leftx" ? (now > 0 ? "right" : "left") : (now > 0 ? "down" : "up"));
        was = now;
    }
    auto t = triggers_.find(axis);
    if (t != triggers_.end() && input.HasButton(t->second)) {
        bool held = value > 0.5f;
        bool& was = triggerHeld_[t->second];
        // Axis events arrive for small movements too, so the button is set only when the value
        // crosses 0.5; exactly 0.5 counts as released.
        if (held != was) input.SetButton(t->second, held);
        was = held;
    }
}

Vec2 DesktopControls::LookMotion(float dt) const {
    auto shape = [&](float v) {
        float a = std::fabs(v);
        if (a <= lookDead_) return 0.0f;
        // The range outside the dead zone is stretched to 0..1, so motion starts from zero at its
        // edge instead of jumping. With the defaults, 0.575 gives k = 0.425 / 0.85 = 0.5, squared
        // 0.25, which is 3.75 pixels in a frame of 1/60 second; a full push gives 15. Squaring
        // loses the sign, so copysign puts it back.
        float k = (a - lookDead_) / (1 - lookDead_);
        return std::copysign(k * k, v);  // fine aim near the centre
    };
    // Stick up is negative in SDL; the mouse's y is up positive here.
    return Vec2(shape(look_.x), -shape(look_.y)) * lookSpeed_ * dt;
}

}  // namespace rifle
