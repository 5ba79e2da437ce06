#pragma once
// Something that blows up: barrels, mines, helicopters. Damage lowers
// hitPoints; at 0 or below it detonates once, after detonationDelay (so
// barrels chain): the explosion effect from the pool (explosionPoolIndex,
// -1 none), blast damage with linear falloff to everything in radius, and a
// push. A helicopter (isheli) keeps heliHeatlh in step with hitPoints and,
// when it blows, hides its rotor, plays heliexplosionSound and hides its
// health panel.

#include "platform/framework/ObjectPool.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class AudioSource;
class Slider;

class ExplosiveObject : public Component {
public:
    float hitPoints = 40.0f;
    bool isheli = false;
    Ref<GameObject> uperfan;
    Ref<AudioSource> source;
    AudioClipRef heliexplosionSound;
    Ref<GameObject> healthbarPannel;
    Ref<Slider> heliHeatlh;

    float radius = 6.0f;
    float explosionDamage = 200.0f;  // at the centre
    float explosionForce = 12.0f;
    float detonationDelay = 0.15f;
    int explosionPoolIndex = ObjectPool::kExplosionEntry;
    bool destroyOnDetonate = true;   // the object goes (helicopters stay as wrecks)

    void ApplyDamage(float damage);
    // Blows up now (once), whatever its hit points.
    void Detonate();
    bool detonated() const { return detonated_; }
    // The one who dealt the blow that set it off, passed on to the blast.
    Ref<GameObject> lastAttacker;
    bool lastHitByPlayer = false;

    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<ExplosiveObject>& t);

private:
    bool armed_ = false;     // reached 0, waiting for the delay
    float fuse_ = 0;
    bool detonated_ = false;
};

}  // namespace rifle
