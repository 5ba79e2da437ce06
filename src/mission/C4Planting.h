#pragma once
// Planting a C4 charge, from the ready button to the wall coming down:
// the C4 state's buttons, the device taken out while the activation
// button is held, the briefing typed out (one key sound a character), the
// charge dropped at the player's feet, the fuse counted down on the HUD and
// the explosion that releases the point's wall to physics.

#include "mission/HudCounters.h"
#include "platform/engine/Component.h"

struct GamePlayFields;

class C4Planting {
public:
    static constexpr float kFuseSeconds = 15.0f;
    static constexpr float kTypeStepSeconds = 0.3f;

    // owner runs the typing routine, registered on it as "PlayText".
    C4Planting(rifle::Component& owner, GamePlayFields& fields) : owner_(owner), f_(fields) {}

    // The mission starts: the fuse label shows the time left.
    void Start();
    // "btnC4Ready": into the C4 state, with its own two buttons.
    void Ready();
    // "btnChangeToGunControll": out of the C4 state, back to the gun.
    void BackToGun();
    // The fuse burning, or the charge going off once it has burnt down.
    void Countdown();
    // The activation button held: the device out, the typing started once.
    void Plant();
    rifle::Routine TypeAndDrop();

private:
    void Explode();
    void PutDeviceAway();

    rifle::Component& owner_;
    GamePlayFields& f_;
    HudCounters::Shown shownTimer_;
};
