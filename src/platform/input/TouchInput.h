#pragma once
// Reads for game code that runs on phones too: a name that a live
// on-screen control provides (a TouchJoystick axis, a TouchButton) is read
// from the controls, every other name from Input. While a control set is
// active its names take precedence even at rest: a centred stick reads 0
// although a key may be held.

#include <string_view>

#include "platform/engine/TypeInfo.h"
#include "platform/input/Input.h"

namespace rifle {

class TouchJoystick;

class TouchInput {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // Whether a live on-screen control provides the name now.
    static bool ProvidesAxis(std::string_view name);
    static bool ProvidesButton(std::string_view name);

    // On the desktop the devices work alongside the on-screen controls: an
    // axis reads whichever of the two is larger in magnitude, a button is
    // pressed when either is. Off (the phone rule above) by default.
    static bool combineWithDevices();
    static void SetCombineWithDevices(bool on);

    static void Describe(TypeInfo<TouchInput>& t);
};

}  // namespace rifle
