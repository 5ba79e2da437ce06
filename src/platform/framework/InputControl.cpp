#include "platform/framework/InputControl.h"

#include "platform/engine/GameObject.h"
#include "platform/framework/FrameworkHooks.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Slider.h"

namespace rifle {

RIFLEMAN_COMPONENT(InputControl);

void InputControl::Describe(TypeInfo<InputControl>& t) {
    t.field("control", &InputControl::control)
        .field("healthKitUse", &InputControl::healthKitUse)
        .field("zoomSliderValue", &InputControl::zoomSliderValue)
        .field("fireHold", &InputControl::fireHold)
        .field("zoomHold", &InputControl::zoomHold)
        .field("grenadeHold", &InputControl::grenadeHold)
        .field("moveInput", &InputControl::moveInput)
        .field("lookInput", &InputControl::lookInput)
        .field("crouchHold", &InputControl::crouchHold)
        .field("sprintHold", &InputControl::sprintHold);
}

namespace {

// The same reads through either the engine's input or the control pack.
template <class Source>
struct Reads {
    static float Axis(std::string_view n) { return Source::GetAxis(n); }
    static bool Button(std::string_view n) { return Source::GetButton(n); }
    static bool Down(std::string_view n) { return Source::GetButtonDown(n); }
    static bool Up(std::string_view n) { return Source::GetButtonUp(n); }
};

template <class R>
void ReadCommon(InputControl& c) {
    c.moveInput = {R::Axis("Horizontal"), R::Axis("Vertical")};
    c.grenadeHold = R::Button("Grenade");
    c.jumpPress = R::Down("Jump");
    c.crouchHold = R::Button("Crouch");
    c.sprintHold = R::Button("Sprint");
    c.reloadPress = R::Down("Reload");
    c.nextWeaponPress = R::Down("NextWeapon");
    // The zoom button holds the zoom slider at its top while it is held (a
    // missed press edge never loses the zoom) and lets it go to its bottom
    // on release; a dragged slider works too.
    if (Slider* s = c.zoomSliderValue.get()) {
        if (R::Button("Zoom")) {
            if (s->value() != s->maxValue()) s->SetValue(s->maxValue());
        } else if (R::Up("Zoom")) {
            s->SetValue(s->minValue());
        }
    }
}

bool FirePressed(float trigger, bool button) { return button || trigger > 0.1f; }

}  // namespace

void InputControl::Update() {
    switch (control) {
        case Control::Mobile: ReadMobile(); break;
        case Control::PC: ReadPC(); break;
        default:
            moveInput = lookInput = Vec2(0);
            firePress = jumpPress = reloadPress = nextWeaponPress = false;
            break;
    }
    // True for the first frame of a hold: holding fire through frames 2 to 4 gives a press in
    // frame 2 alone.
    firePress = fireHold && !wasFire_;
    wasFire_ = fireHold;
}

void InputControl::ReadMobile() {
    using R = Reads<TouchInput>;
    // One press of the kit button uses one kit: the game's latch from the
    // previous frame is cleared before this frame's press is read.
    if (healthKitUse && Hooks().onHealthKitLatchCleared) Hooks().onHealthKitLatchCleared(*this);
    healthKitUse = R::Down("HealthRecover");
    ReadCommon<R>(*this);
    // Asked after ReadCommon, so the hook sees this frame's movement and buttons.
    const bool blocked = Hooks().lookAndFireBlocked && Hooks().lookAndFireBlocked(*this);
    lookInput = blocked ? Vec2(0) : Vec2(R::Axis("Mouse X"), R::Axis("Mouse Y"));
    if (FirePressed(R::Axis("Xbox R Trigger"), R::Button("Fire"))) {
        // While blocked a new press doesn't start fire, but a hold already under way goes on until
        // the release below.
        if (!blocked) fireHold = true;
    } else {
        fireHold = false;
    }
}

void InputControl::ReadPC() {
    using R = Reads<Input>;
    ReadCommon<R>(*this);
    lookInput = {R::Axis("Mouse X"), R::Axis("Mouse Y")};
    fireHold = FirePressed(R::Axis("Xbox R Trigger"), R::Button("Fire"));
    healthKitUse = R::Down("HealthRecover");
}

}  // namespace rifle
