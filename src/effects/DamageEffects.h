#pragma once
// What a vehicle that can be blown up shows of its damage (the helicopter):
// once its ExplosiveObject is down to `smokeFrom` of the hit points it
// started with, `smoke` plays, at a rate rising from `smokeRateMin` to
// `smokeRateMax` particles a second as the hit points run out (a world-space
// system, so it leaves a trail behind the flight). When it blows, `fire`
// plays too and the smoke runs at `smokeRateMax`; the wreck, once its body
// falls (no longer kinematic), is set turning at `crashSpin` degrees a
// second about its own axes, and the first piece of the level it strikes
// after that (something with a Surface that does not move: the ground, a
// roof, a wall; not a character, nor flying debris) spawns `crashEffect` at
// the contact, once.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {
class ExplosiveObject;
class ParticleSystem;
}  // namespace rifle

class DamageEffects : public rifle::Component {
public:
    rifle::Ref<rifle::ExplosiveObject> explosive;  // the one on this object when unset
    rifle::Ref<rifle::ParticleSystem> smoke;
    rifle::Ref<rifle::ParticleSystem> fire;
    float smokeFrom = 0.7f;
    float smokeRateMin = 4.0f;
    float smokeRateMax = 30.0f;
    rifle::Vec3 crashSpin{0, 90, 0};
    rifle::Template crashEffect;
    bool crashed = false;  // the wreck has struck something

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const rifle::Collision& collision) override;

    static void Describe(rifle::TypeInfo<DamageEffects>& t);

private:
    float fullHitPoints_ = 0;
    bool spun_ = false;
};
