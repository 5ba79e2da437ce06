#pragma once
// Wind on a body: at start `speed` is varied by up to ±`speedRedirect` per
// component; every frame the body's velocity grows by `speed` per second.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class EFX_Wind : public rifle::Component {
public:
    rifle::Vec3 speed{0, 0, 0};
    rifle::Vec3 speedRedirect{0, 0, 0};

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<EFX_Wind>& t) {
        t.field("speed", &EFX_Wind::speed).field("speedRedirect", &EFX_Wind::speedRedirect);
    }
};
