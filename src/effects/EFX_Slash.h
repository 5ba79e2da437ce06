#pragma once
// A growing slash: every frame its local x scale grows by `speed.x` and its
// y scale by `speed.y` per second, the y scale never below 0. `speed.z` is
// not used.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class EFX_Slash : public rifle::Component {
public:
    rifle::Vec3 speed{1, 1, 1};

    void Update() override;

    static void Describe(rifle::TypeInfo<EFX_Slash>& t) { t.field("speed", &EFX_Slash::speed); }
};
