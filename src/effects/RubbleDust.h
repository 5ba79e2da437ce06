#pragma once
// Dust from rubble coming down (the C4 walls' bricks): every body under
// `roots` that has been let go (no longer kinematic) trails `trailRate` puffs
// a second while it moves faster than `trailSpeed` m/s, and bursts
// `landBurst` puffs where it lands: when its speed, having been above
// `trailSpeed`, drops by `landDrop` m/s or more in a frame. The puffs are
// `dust`'s particles, emitted with the system moved to the body (a
// world-space system leaves them there). Bodies still kinematic cost a
// check a frame.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {
class ParticleSystem;
class Rigidbody;
}  // namespace rifle

class RubbleDust : public rifle::Component {
public:
    std::vector<rifle::Ref<rifle::GameObject>> roots;
    rifle::Ref<rifle::ParticleSystem> dust;  // the one on this object when unset
    float trailSpeed = 2.0f;
    float trailRate = 5.0f;
    float landDrop = 3.0f;
    int landBurst = 6;

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<RubbleDust>& t);

private:
    struct Piece {
        rifle::Ref<rifle::Rigidbody> body;
        float speed = 0;  // last frame's
        float owed = 0;   // trail puffs carried over
    };
    std::vector<Piece> pieces_;
};
