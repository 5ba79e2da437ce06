#pragma once
// The mind of an enemy or the partner. States:
//   Patrol  walks patrolPoints in turn at walkSpeed (stands when there are none)
//   Alert   heard a shot or took a hit: turns towards it, then hunts
//   Hunt    runs on the navigation mesh to where the target was last seen,
//           or towards the player when huntPlayer is set
//   Attack  target visible: keeps between minRange and attackRange, moves
//           round cover until the line of sight is clear, lets NPCAttack
//           shoot after reactionTime
//   Flinch  a short stagger after a blow
//   Follow  the partner keeps near the player (followPlayer)
//   Dead    set by CharacterDamage
// Targets are characters of another faction (0 enemies, 1 the player's
// side); the player is faction 1. Sight: within sightRange and half of
// fieldOfView of the facing, and a clear ray from the eyes; the maySeeTarget
// hook has the last word. Far characters think less often. Leaving calm
// (patrol, follow) for alert or attack calls Shouts::Alert once, until it is
// calm again; a blow that hurts calls Shouts::Hit.
// Cover: an attacker holding its ground with something solid within
// coverReach between it and its target at coverHeight (a low wall, crates)
// is at cover, and crouches behind it while its gun reloads ("Crouch").
// Engaging at once: with engageAtOnce above 0, no more than that many of a
// side attack one target at the same time. One that sees the target while
// the places are taken holds its ground without firing or closing in
// (crouched where it is at cover) until a place comes free: an engaged one
// falls, loses sight of the target or is no longer after it.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Animator;
class CharacterDamage;
class NPCAttack;
class NavMeshAgent;
class Shouts;
class Transform;

enum class AIState { Patrol, Alert, Hunt, Attack, Flinch, Follow, Dead };
const char* AIStateName(AIState s);

class AI : public Component {
public:
    bool huntPlayer = false;
    bool followPlayer = false;
    bool targetVisible = false;

    int faction = 0;
    float sightRange = 40.0f;
    float fieldOfView = 140.0f;   // degrees, whole cone
    float hearingRange = 35.0f;   // shots heard within this
    float reactionTime = 0.45f;   // seconds from first sight to first shot
    float walkSpeed = 1.8f;
    float runSpeed = 4.2f;
    float attackRange = 25.0f;
    float minRange = 5.0f;        // backs off when closer
    float followDistance = 3.0f;
    float flinchTime = 0.35f;
    float eyeHeight = 1.6f;
    float thinkInterval = 0.1f;   // seconds between decisions nearby
    float farDistance = 60.0f;    // beyond it, thinks at a quarter of the rate
    float patrolWait = 2.0f;
    float coverReach = 1.5f;      // metres ahead that cover must stand within
    float coverHeight = 0.8f;     // the height a low wall covers (a crouched soldier's head)
    int engageAtOnce = 0;         // most of a side attacking one target at once; 0: no limit
    int sightMask = ~(1 << 2);
    std::vector<Ref<Transform>> patrolPoints;
    int patrolIndex = 0;          // the patrol point walked to (or waited at) now

    Ref<Animator> animator;       // the model's (frozen during a scripted shot): Walk, Run, Aim, Crouch, Hit, Dead set here
    Ref<NavMeshAgent> agent;
    Ref<NPCAttack> npcAttack;
    Ref<CharacterDamage> characterDamage;
    Ref<Shouts> shouts;           // optional: called on alert and on a hurting blow
    Ref<GameObject> playerObj;    // found by tag "Player" when unset

    AIState state() const { return state_; }
    const char* stateName() const { return AIStateName(state_); }
    // The character it is after (null: none).
    GameObject* target() const { return target_.get(); }
    // True once the target has been in view for reactionTime, while it
    // holds one of the places to engage it.
    bool readyToShoot() const;
    // Attacking its visible target (false while it waits for a place).
    bool engaged() const { return engaged_; }
    // Holding its ground behind cover from its target (see above), and
    // crouched there.
    bool atCover() const { return atCover_; }
    bool crouching() const;
    // Hears a noise (a shot) at a point.
    void HearNoise(Vec3 where);
    // A blow from `from` (a flinch, then hunting).
    void OnHurt(Vec3 from);
    void OnDeath();

    // Every live AI, for noises and the partner's targets (no allocation per frame).
    static const std::vector<AI*>& All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<AI>& t);

private:
    void Think();
    Vec3 CrowdAway(const Vec3& me) const;
    bool CoverToward(const Vec3& p) const;
    bool PlaceToEngage(GameObject* t) const;
    GameObject* PickTarget(bool& visible);
    bool CanSee(GameObject* other, Vec3& aimPoint) const;
    Vec3 Eyes() const;
    void MoveTo(const Vec3& p, float speed);
    void Stop();
    void Face(const Vec3& p, float dt);
    void SetAnim();

    AIState state_ = AIState::Patrol;
    Ref<GameObject> target_;
    Vec3 lastSeen_{0, 0, 0};
    bool hasLastSeen_ = false;
    float thinkClock_ = 0;
    float seenFor_ = 0;
    float stateClock_ = 0;
    float strafeSign_ = 1;
    bool frozen_ = false;
    float patrolRest_ = 0;
    float thinkStep_ = 0.1f;  // the interval of the decision being made
    Vec3 moveGoal_{0, 0, 0};
    float moveSpeed_ = 0;
    bool moving_ = false;
    bool atCover_ = false;
    bool engaged_ = false;
    bool registered_ = false;
    bool alerted_ = false;  // shouted (or was hurt) since it last was calm
    Vec3 lastPos_{0, 0, 0};
    bool hasLastPos_ = false;
    float speed_ = 0;  // metres a second over the ground, smoothed
};

}  // namespace rifle
