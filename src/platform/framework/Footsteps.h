#pragma once
// Footfalls of a walking character: a step each `stride` metres it moves
// over the ground (so faster movement steps faster), with a clip of the
// surface under its feet from the scene's surface table (ImpactEffects,
// its clips in turn), played at its feet. Nothing is heard while it
// stands, or while its feet are off the ground (a jump, a fall).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class ImpactEffects;

class Footsteps : public Component {
public:
    float stride = 1.8f;       // metres between footfalls
    float footOffset = 0.0f;   // height of the feet above the object's origin
    float groundReach = 0.4f;  // feet count as on the ground this far above it
    float volume = 0.6f;

    int steps() const { return steps_; }

    void OnEnable() override;
    void Update() override;

    static void Describe(TypeInfo<Footsteps>& t);

private:
    Ref<ImpactEffects> table_;
    Vec3 last_{0};
    float travelled_ = 0;
    int steps_ = 0;
};

}  // namespace rifle
