#pragma once
// The player's choices about the last-kill shot camera.
//
// Enabled(): whether the kill that completes the target is shown as the
// slow-motion bullet at all (saved as "ShotCamera", 1 by default). Off, the
// crosshair never arms the bullet and the last kill is a plain shot.
//
// SkipPressed(): whether a press that skips a running shot began this frame:
// a click (left mouse button), a touch on the screen, Space or the
// controller's A (both read as the "Jump" button).

#include "platform/engine/TypeInfo.h"

class ShotCamera {
public:
    static constexpr const char* kKey = "ShotCamera";

    static bool Enabled();
    static void SetEnabled(bool on);
    static bool SkipPressed();

    static void Describe(rifle::TypeInfo<ShotCamera>& t);
};
