#pragma once
// The player's input reader: turns the engine's named buttons and axes into
// what the player, the look and the weapons act on, once a frame.
//
// control PC reads the engine's input directly. control Mobile reads
// through the on-screen control pack (TouchInput, which falls back to the
// engine's axes and buttons, so keyboard, mouse and gamepad work too) and
// holds the game's two hooks: the look-and-fire gate and the health-kit
// latch. Any other value reads nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Slider;

enum class Control { PC = 0, Mobile = 1 };

class InputControl : public Component {
public:
    Control control = Control::Mobile;
    bool healthKitUse = false;   // "HealthRecover" went down this frame
    Ref<Slider> zoomSliderValue; // drives the scope
    bool fireHold = false;
    bool zoomHold = false;
    bool grenadeHold = false;

    // Read each frame.
    Vec2 moveInput{0, 0};   // x strafe, y forward, each -1..1
    Vec2 lookInput{0, 0};   // "Mouse X", "Mouse Y"
    bool firePress = false;      // fire went down this frame
    bool jumpPress = false;
    bool crouchHold = false;
    bool sprintHold = false;
    bool reloadPress = false;
    bool nextWeaponPress = false;

    void Update() override;

    static void Describe(TypeInfo<InputControl>& t);

private:
    void ReadMobile();
    void ReadPC();
    bool wasFire_ = false;
};

}  // namespace rifle
