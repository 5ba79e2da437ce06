#pragma once
// What game code reads: this frame's named buttons and axes, keys, the
// mouse and touches (sampled at the start of the frame by InputSystem).
//
//   if (Input::GetButtonDown("Fire")) Shoot();
//   float turn = Input::GetAxis("Mouse X");
//
// Buttons and axes are named in assets/input/bindings.json: Fire, Jump,
// Reload, Zoom, Grenade, NextWeapon, HealthRecover, Crouch, Sprint, Use,
// Submit, Cancel; Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel,
// Xbox R Trigger. On phones read through TouchInput, which lets the
// on-screen controls take over.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeInfo.h"
#include "platform/input/InputSystem.h"

namespace rifle {

class Input {
public:
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    static bool anyKey();
    static bool anyKeyDown();

    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    static Touch GetTouch(int index);

    static void Describe(TypeInfo<Input>& t);
};

}  // namespace rifle
