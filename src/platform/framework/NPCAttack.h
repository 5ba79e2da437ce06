#pragma once
// An enemy's (or the partner's) gun: while its AI has a visible target and
// is ready, fires bursts at it. Each round hits with a chance that falls
// with distance (HitChance: accuracy up to accuracyFullRange, half of it at
// accuracyHalfRange, in a straight line between and on beyond, never below
// accuracyFloor of it) and deals damage the framework's way. Taunts now and then. Switched on and off on its own.
// With a magazine (magazineSize above 0) it reloads once the magazine is
// empty: the model's Reload, the reload sound, and no round for reloadTime.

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
    float accuracy = 0.55f;       // hit chance up to accuracyFullRange
    float accuracyFullRange = 10.0f;   // metres
    float accuracyHalfRange = 30.0f;   // metres: half the accuracy here
    float accuracyFloor = 1.0f / 6.0f; // the least share of the accuracy, however far
    float range = 30.0f;
    float tauntInterval = 9.0f;
    int magazineSize = 0;         // rounds between reloads; 0: never reloads
    float reloadTime = 2.0f;      // seconds
    AudioClipRef fireSound;
    // A miss passes the target's head `missSpread` / 4 to `missSpread` metres
    // off; within `nearMiss` of the player's head it whizzes by (clips in turn).
    std::vector<AudioClipRef> whizSounds;
    float missSpread = 4.0f;
    float nearMiss = 1.5f;
    AudioClipRef tauntSound;
    AudioClipRef reloadSound;
    Ref<AudioSource> audioSource;
    Ref<Transform> muzzle;
    Template muzzleFlash;         // spawned under the muzzle each round
    Template tracer;              // spawned at the muzzle facing the target, each round
    Ref<AI> ai;                   // found on the object when unset

    // The chance that a round hits a target this far off (metres).
    float HitChance(float distance) const;

    int roundsFired() const { return rounds_; }
    int hits() const { return hits_; }
    // Rounds left in the magazine (0 when it has none), and
    // whether a reload is under way.
    int ammo() const { return magazineSize > 0 ? magazineSize - spent_ : 0; }
    bool reloading() const { return reloadClock_ > 0; }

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
    int spent_ = 0;            // rounds fired from this magazine
    float reloadClock_ = 0;    // seconds of reload left
};

}  // namespace rifle
