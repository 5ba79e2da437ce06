#pragma once
// A score pop-up that removes itself 3 s after it first runs.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class DestroyScorePoint : public rifle::Component {
public:
    static constexpr float kLifetime = 3.0f;
    void Start() override;
    static void Describe(rifle::TypeInfo<DestroyScorePoint>&) {}
};
