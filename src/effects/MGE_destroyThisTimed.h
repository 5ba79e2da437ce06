#pragma once
// Destroys its object `destroyTime` seconds (game time) after it starts.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class MGE_destroyThisTimed : public rifle::Component {
public:
    float destroyTime = 5.0f;

    void Start() override;

    static void Describe(rifle::TypeInfo<MGE_destroyThisTimed>& t) { t.field("destroyTime", &MGE_destroyThisTimed::destroyTime); }
};
