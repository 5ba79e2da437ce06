#pragma once
// The player's switch for the last-kill shot camera: whether the kill that
// completes the target is shown as the slow-motion bullet at all (saved as
// "ShotCamera", 1 by default). Off, the crosshair never arms the bullet and
// the last kill is a plain shot.

#include "platform/engine/TypeInfo.h"

class ShotCamera {
public:
    static constexpr const char* kKey = "ShotCamera";

    static bool Enabled();
    static void SetEnabled(bool on);

    static void Describe(rifle::TypeInfo<ShotCamera>& t);
};
