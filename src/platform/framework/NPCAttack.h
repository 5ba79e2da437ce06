#pragma once
// An enemy's (or the partner's) gun: while its AI has a visible target and
// is ready, fires bursts at it. Each round hits with a chance that falls
// with distance (accuracy at 10 m, halved at 30 m) and deals damage the
// framework's way. Taunts now and then. Switched on and off on its own.

#include <vector>
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class AI;
class AudioSource;
class Transform;

class NPCAttack : public Component {
public:
    float damage = 6.0f;
    float fireRate = 6.0f;        // rounds per second within a burst
    int burstLength = 4;
    float burstPause = 1.2f;
    float accuracy = 0.55f;       // hit chance at 10 m
    float range = 30.0f;
    float tauntInterval = 9.0f;
    AudioClipRef fireSound;
    // A miss passes the target's head `missSpread` / 4 to `missSpread` metres
    // off; within `nearMiss` of the player's head it whizzes by (clips in turn).
    std::vector<AudioClipRef> whizSounds;
    float missSpread = 4.0f;
    float nearMiss = 1.5f;
    AudioClipRef tauntSound;
    Ref<AudioSource> audioSource;
    Ref<Transform> muzzle;
    Template muzzleFlash;         // spawned under the muzzle each round
    Template tracer;              // spawned at the muzzle facing the target, each round
    Ref<AI> ai;                   // found on the object when unset

    int roundsFired() const { return rounds_; }
    int hits() const { return hits_; }

    void Awake() override;
    void Update() override;

    static void Describe(TypeInfo<NPCAttack>& t);

private:
    void Shoot(GameObject* target);

    float clock_ = 0;
    int inBurst_ = 0;
    float tauntClock_ = 0;
    int rounds_ = 0;
    int hits_ = 0;
};

}  // namespace rifle
