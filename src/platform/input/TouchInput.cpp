/*
 * Answers axis and button reads by name, from the live on-screen controls listed by the
 * InputSystem if one provides the name and otherwise from Input. StickFor and TouchButtons do the
 * lookup; the public reads choose which state to test and, when gCombine is set, merge in the
 * device's answer. No lookup is cached, so a control that goes live or dead changes the source of
 * its name at the next read.
 */
#include "platform/input/TouchInput.h"

#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"

namespace rifle {

RIFLEMAN_CLASS(TouchInput);

namespace {

// The first live stick in the system's list wins when two share an axis name; null sends the
// caller to Input.
const TouchJoystick* StickFor(std::string_view axis) {
    InputSystem* s = GetSystem<InputSystem>();
    if (!s) return nullptr;
    for (const TouchJoystick* j : s->joysticks())
        if (j->IsLive() && j->Provides(axis)) return j;
    return nullptr;
}

// -1: no live control has the name; else whether any such control's state
// passes `test`.
template <class Test>
int TouchButtons(std::string_view name, Test test) {
    InputSystem* s = GetSystem<InputSystem>();
    if (!s) return -1;
    int result = -1;
    for (const TouchButton* b : s->touchButtons()) {
        if (!b->IsLive() || b->buttonName != name) continue;
        // One passing button settles it, so two live buttons with the same name act as one that is
        // held while either is.
        if (test(b->state())) return 1;
        result = 0;
    }
    return result;
}

bool gCombine = false;

// Compares magnitudes but returns the signed value, so -0.8 against 0.5 gives -0.8; a tie goes to
// a.
float Larger(float a, float b) { return (a < 0 ? -a : a) >= (b < 0 ? -b : b) ? a : b; }

float AxisByName(std::string name) { return TouchInput::GetAxis(name); }
bool ButtonByName(std::string name) { return TouchInput::GetButton(name); }

}  // namespace

void TouchInput::Describe(TypeInfo<TouchInput>& t) {
    t.staticOperation("GetAxis", &AxisByName).staticOperation("GetButton", &ButtonByName);
}

bool TouchInput::combineWithDevices() { return gCombine; }
void TouchInput::SetCombineWithDevices(bool on) { gCombine = on; }

float TouchInput::GetAxis(std::string_view name) {
    if (const TouchJoystick* j = StickFor(name)) return gCombine ? Larger(j->AxisValue(name), Input::GetAxis(name)) : j->AxisValue(name);
    return Input::GetAxis(name);
}

float TouchInput::GetAxisRaw(std::string_view name) {
    // A stick has no separate raw value: its part is the same as in GetAxis and only the device
    // part differs.
    if (const TouchJoystick* j = StickFor(name)) return gCombine ? Larger(j->AxisValue(name), Input::GetAxisRaw(name)) : j->AxisValue(name);
    return Input::GetAxisRaw(name);
}

bool TouchInput::GetButton(std::string_view name) {
    int r = TouchButtons(name, [](const ButtonState& s) { return s.held(); });
    // With r at 0 a live button has the name but is not held, so the devices are asked only when
    // combining.
    if (r < 0 || (gCombine && r == 0)) return Input::GetButton(name);
    return r == 1;
}

bool TouchInput::GetButtonDown(std::string_view name) {
    int r = TouchButtons(name, [](const ButtonState& s) { return s.down(); });
    if (r < 0 || (gCombine && r == 0)) return Input::GetButtonDown(name);
    return r == 1;
}

bool TouchInput::GetButtonUp(std::string_view name) {
    int r = TouchButtons(name, [](const ButtonState& s) { return s.up(); });
    // Combined, a release counts only when the other side is not still holding.
    if (gCombine && r == 1) return !Input::GetButton(name);
    if (gCombine && r == 0) return Input::GetButtonUp(name) && !TouchButtons(name, [](const ButtonState& s) { return s.held(); });
    return r < 0 ? Input::GetButtonUp(name) : r == 1;
}

bool TouchInput::ProvidesAxis(std::string_view name) { return StickFor(name) != nullptr; }

bool TouchInput::ProvidesButton(std::string_view name) {
    return TouchButtons(name, [](const ButtonState&) { return true; }) >= 0;
}

}  // namespace rifle
