#pragma once
// Turns its object at random when it starts (the effects' component-wise
// random turn, see RandomRotation.h).

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class EFX_Randomrotation : public rifle::Component {
public:
    void Start() override;

    static void Describe(rifle::TypeInfo<EFX_Randomrotation>&) {}
};
