/*
 * Drives computer-controlled characters: they look for enemies, choose what to do, and move, turn
 * and animate accordingly. Update runs every frame and calls Think at intervals; Think picks a
 * target, sets the state and gives movement orders, which Update and the navigation agent then
 * carry out. HearNoise, OnHurt and OnDeath change the state from outside between those decisions.
 * Enabled characters share one registry, through which they find enemies, keep apart and limit how
 * many attack the same target.
 */
#include "platform/framework/AI.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/framework/Blast.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/FrameworkHooks.h"
#include "platform/framework/NPCAttack.h"
#include "platform/framework/Shouts.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"

namespace rifle {

RIFLEMAN_COMPONENT(AI);

namespace {
// Holds plain pointers and owns nothing, so a character has to be taken out in OnDisable before it
// goes away.
std::vector<AI*>& Registry() {
    static std::vector<AI*> all;
    return all;
}
// Seconds a character stands still after a noise before it goes to look.
constexpr float kAlertTime = 0.5f;
// Flat distance at which a patrol point or a last seen position counts as reached.
constexpr float kArrive = 1.5f;
// Nobody walks into the player or into another character: hunters stop
// this far from the player, and characters closer than kSpacing to each
// other step apart.
constexpr float kStandOff = 2.5f;
constexpr float kSpacing = 1.4f;

// Distance over the ground; height is left out so that slopes and differing origins do not matter.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }
}  // namespace

// The final return covers a value cast from a number outside the enum.
const char* AIStateName(AIState s) {
    switch (s) {
        case AIState::Patrol: return "patrol";
        case AIState::Alert: return "alert";
        case AIState::Hunt: return "hunt";
        case AIState::Attack: return "attack";
        case AIState::Flinch: return "flinch";
        case AIState::Follow: return "follow";
        case AIState::Dead: return "dead";
    }
    return "?";
}

const std::vector<AI*>& AI::All() { return Registry(); }

void AI::Describe(TypeInfo<AI>& t) {
    t.field("huntPlayer", &AI::huntPlayer)
        .field("followPlayer", &AI::followPlayer)
        .field("targetVisible", &AI::targetVisible)
        .field("faction", &AI::faction)
        .field("sightRange", &AI::sightRange)
        .field("fieldOfView", &AI::fieldOfView)
        .field("hearingRange", &AI::hearingRange)
        .field("reactionTime", &AI::reactionTime)
        .field("walkSpeed", &AI::walkSpeed)
        .field("runSpeed", &AI::runSpeed)
        .field("attackRange", &AI::attackRange)
        .field("minRange", &AI::minRange)
        .field("followDistance", &AI::followDistance)
        .field("flinchTime", &AI::flinchTime)
        .field("eyeHeight", &AI::eyeHeight)
        .field("thinkInterval", &AI::thinkInterval)
        .field("farDistance", &AI::farDistance)
        .field("patrolWait", &AI::patrolWait)
        .field("coverReach", &AI::coverReach)
        .field("coverHeight", &AI::coverHeight)
        .field("engageAtOnce", &AI::engageAtOnce)
        .field("sightMask", &AI::sightMask)
        .field("patrolPoints", &AI::patrolPoints)
        .field("patrolIndex", &AI::patrolIndex)
        .field("animator", &AI::animator)
        .field("agent", &AI::agent)
        .field("npcAttack", &AI::npcAttack)
        .field("characterDamage", &AI::characterDamage)
        .field("shouts", &AI::shouts)
        .field("playerObj", &AI::playerObj)
        .operation("HearNoise", &AI::HearNoise);
}

// Only empty references are filled, so one assigned in the scene wins over the component found
// here.
void AI::Awake() {
    if (!characterDamage) characterDamage = GetComponent<CharacterDamage>();
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (!npcAttack) npcAttack = GetComponent<NPCAttack>();
    if (!animator) animator = GetComponentInChildren<Animator>(true);
    if (!shouts) shouts = GetComponent<Shouts>();
}

// The flag prevents a second entry, which would make this character count twice against the
// engagement limit.
void AI::OnEnable() {
    if (!registered_) Registry().push_back(this);
    registered_ = true;
}

// Clearing engaged_ gives up the place at the target. Without the other reset, a character enabled
// again would claim to see its target before its first Think.
void AI::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    registered_ = false;
    targetVisible = false;
    engaged_ = false;
}

void AI::Start() {
    // The hook runs before the tag lookup, so a playerObj it sets is kept.
    if (Hooks().onAIStart) Hooks().onAIStart(*this);
    if (!playerObj) playerObj = GameObject::FindWithTag("Player");
    // Spread the thinking of a crowd over the frames.
    thinkClock_ = Random::Range(0.0f, thinkInterval);
}

// The reaction time starts over whenever sight is lost, because Update then resets seenFor_.
bool AI::readyToShoot() const { return targetVisible && engaged_ && seenFor_ >= reactionTime; }

// Ducks while waiting for a place or reloading, and stands up to shoot once engaged with a loaded
// weapon.
bool AI::crouching() const {
    return atCover_ && state_ == AIState::Attack && (!engaged_ || (npcAttack && npcAttack->reloading()));
}

Vec3 AI::Eyes() const { return transform()->position() + Vec3(0, eyeHeight, 0); }

namespace {
// With no hook installed, every character may notice things.
bool Aware(const AI& ai) { return !Hooks().maySeeTarget || Hooks().maySeeTarget(ai); }
// The player counts as dead below one hit point, so 0.5 is dead. An object with neither component
// is alive as long as it is active.
bool Alive(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    if (auto* p = go->GetComponent<FPSPlayer>()) return p->hitPoints >= 1.0f;
    if (auto* c = go->GetComponent<CharacterDamage>()) return !c->dead();
    return true;
}
// Where to look at and shoot: the chest.
Vec3 AimPointOf(GameObject* go) {
    Vec3 p = go->transform()->position();
    if (go->GetComponent<FPSPlayer>()) return p + Vec3(0, 0.4f, 0);  // the capsule's centre is its origin
    return p + Vec3(0, 1.2f, 0);
}
}  // namespace

// A visible target outranks any noise. While hunting, flinching or already alert, a noise only
// moves the place to search; the state and its clock stay as they are.
void AI::HearNoise(Vec3 where) {
    if (state_ == AIState::Dead || !Aware(*this) || targetVisible) return;
    lastSeen_ = where;
    hasLastSeen_ = true;
    if (state_ == AIState::Patrol || state_ == AIState::Follow) {
        state_ = AIState::Alert;
        stateClock_ = 0;
    }
}

void AI::OnHurt(Vec3 from) {
    if (state_ == AIState::Dead) return;
    if (animator && animator->isActiveAndEnabled()) animator->SetTrigger("Hit");
    // The cry of the blow stands for the call to arms too.
    alerted_ = true;
    if (shouts) shouts->Hit();
    // Each new hit restarts the flinch clock, so quick hits prolong the flinch. The source of the
    // blow becomes the place to search only when no target is in sight.
    state_ = AIState::Flinch;
    stateClock_ = 0;
    if (!targetVisible) {
        lastSeen_ = from;
        hasLastSeen_ = true;
    }
    Stop();
}

// Dead is final: HearNoise, OnHurt and Update all return at once in this state. Clearing engaged_
// frees the place for another of the faction, and disabling itself comes last, after the parts it
// controls are shut down.
void AI::OnDeath() {
    state_ = AIState::Dead;
    atCover_ = false;
    engaged_ = false;
    targetVisible = false;
    target_.reset();
    Stop();
    if (agent) agent->SetEnabled(false);
    if (npcAttack) npcAttack->SetEnabled(false);
    if (animator && animator->isActiveAndEnabled()) animator->SetBool("Dead", true);
    SetEnabled(false);
}

bool AI::CanSee(GameObject* other, Vec3& aimPoint) const {
    aimPoint = AimPointOf(other);
    const Vec3 eyes = Eyes();
    Vec3 to = aimPoint - eyes;
    float d2 = glm::dot(to, to);
    // Cheap tests come first and the ray last. The lower bound rejects a target at the eyes
    // themselves, where there is no direction to cast.
    if (d2 > sightRange * sightRange || d2 < 1e-6f) return false;
    // Within the cone of the facing (flat), except at arm's length.
    Vec3 flat{to.x, 0, to.z};
    Vec3 fwd = transform()->forward();
    fwd.y = 0;
    // 4.0 is a squared distance: within 2 units the cone is skipped, and a target right behind is
    // noticed.
    if (glm::dot(flat, flat) > 4.0f && glm::dot(fwd, fwd) > 1e-6f) {
        float c = glm::dot(glm::normalize(flat), glm::normalize(fwd));
        // fieldOfView is the full angle. With 120, half is 60 degrees and its cosine 0.5, so any
        // smaller dot product lies outside.
        if (c < std::cos(glm::radians(fieldOfView * 0.5f))) return false;
    }
    RaycastHit hit;
    // The ray runs half a unit past the aim point. Hitting nothing means a clear view; a hit
    // counts as seeing only if it belongs to the target or one of its children.
    if (!RaycastSkipping(eyes, to, std::sqrt(d2) + 0.5f, sightMask, transform(), hit)) return true;
    const Transform* t = hit.gameObject->transform();
    return t == other->transform() || t->IsChildOf(other->transform());
}

// Returns the nearest living enemy in sight, or null with visible false. Distance is tested before
// CanSee, so no ray is spent on a candidate farther than the best so far.
GameObject* AI::PickTarget(bool& visible) {
    visible = false;
    if (!Aware(*this)) return nullptr;
    GameObject* best = nullptr;
    float bestD = 1e30f;
    Vec3 aim;
    const Vec3 me = transform()->position();
    auto consider = [&](GameObject* go) {
        if (!Alive(go)) return;
        float d = glm::length(go->transform()->position() - me);
        // The slack of 2 is there because this distance runs between origins, while CanSee
        // measures from eyes to aim point and applies the exact range.
        if (d >= bestD || d > sightRange + 2.0f) return;
        if (!CanSee(go, aim)) return;
        best = go;
        bestD = d;
    };
    // Only faction 0 looks for the player; the loop below adds characters of any other faction.
    if (faction == 0 && playerObj) consider(playerObj.get());
    for (AI* other : Registry())
        if (other != this && other->faction != faction && other->state_ != AIState::Dead) consider(other->gameObject());
    visible = best != nullptr;
    return best;
}

// Uses the navigation agent when it is active; otherwise it stores a goal that Update walks to in
// a straight line.
void AI::MoveTo(const Vec3& p, float speed) {
    if (agent && agent->isActiveAndEnabled()) {
        agent->speed = speed;
        agent->SetStopped(false);
        Vec3 d = agent->destination() - p;
        // A new path is requested only when the goal has moved more than about 0.7 units (0.5
        // squared): a shift of 0.5 keeps the old path, a shift of 1 replaces it.
        if (!agent->hasPath() || glm::dot(d, d) > 0.5f) agent->SetDestination(p);
        return;
    }
    moveGoal_ = p;
    moveSpeed_ = speed;
    moving_ = true;
}

void AI::Stop() {
    moving_ = false;
    if (agent && agent->isActiveAndEnabled()) agent->SetStopped(true);
}

void AI::Face(const Vec3& p, float dt) {
    Vec3 to = p - transform()->position();
    to.y = 0;
    if (glm::dot(to, to) < 1e-4f) return;
    Quat want = QuatLookRotation(glm::normalize(to));
    // Turns by a share of the remaining angle, about 0.13 at a 0.016 s frame. The cap at 1 keeps a
    // long frame from turning past the goal.
    float k = std::min(1.0f, 8.0f * dt);
    transform()->SetRotation(glm::slerp(transform()->rotation(), want, k));
}

// Something solid (not a character) within coverReach towards p, low
// enough to duck behind.
bool AI::CoverToward(const Vec3& p) const {
    const Vec3 me = transform()->position();
    Vec3 to{p.x - me.x, 0, p.z - me.z};
    const float len = glm::length(to);
    if (len < 1e-3f) return false;
    RaycastHit hit;
    // The ray stops at p when that is nearer than coverReach, so an object behind the threat does
    // not count as cover.
    if (!RaycastSkipping(me + Vec3(0, coverHeight, 0), to / len, std::min(coverReach, len), sightMask, transform(), hit))
        return false;
    GameObject* g = hit.gameObject;
    // Parents are searched because the collider hit may sit on a child of the character.
    return g && !g->GetComponentInParent<CharacterDamage>() && !g->GetComponentInParent<FPSPlayer>();
}

// A place to attack t: fewer than engageAtOnce others of the side are
// engaged with it. Those engaged keep their places, so the first to claim
// one holds it until it falls or loses sight.
bool AI::PlaceToEngage(GameObject* t) const {
    // Zero or less means no limit.
    if (engageAtOnce <= 0) return true;
    int taken = 0;
    for (const AI* other : Registry()) {
        if (other == this || other->faction != faction || !other->engaged_ || other->state_ == AIState::Dead ||
            !other->isActiveAndEnabled() || other->target_.get() != t)
            continue;
        // With engageAtOnce 2, one other engaged leaves room and a second closes it. This
        // character is not counted, so it does not block its own place.
        if (++taken >= engageAtOnce) return false;
    }
    return true;
}

// The way out of a crowd: away from the characters closer than kSpacing
// (zero when there are none).
Vec3 AI::CrowdAway(const Vec3& me) const {
    Vec3 away(0);
    for (const AI* other : Registry()) {
        if (other == this || other->state_ == AIState::Dead || !other->isActiveAndEnabled()) continue;
        Vec3 d = me - other->transform()->position();
        d.y = 0;
        const float len = glm::length(d);
        if (len >= kSpacing) continue;
        // Two on the same spot part along a side of their own.
        away += len > 1e-3f ? d / len : transform()->right();
    }
    // Each neighbour adds a push of length 1 whatever its distance. Two on opposite sides cancel
    // out, and the character stays put.
    return glm::length(away) > 1e-3f ? glm::normalize(away) : Vec3(0);
}

// Takes the first case that applies: attack what is visible, pause when alerted, search the last
// known place, hunt the player, follow the player, patrol. Each case gives its own movement order
// or stop, except that reaching the searched place or meeting an empty patrol entry leaves the
// previous order standing until the next decision.
void AI::Think() {
    bool visible = false;
    GameObject* t = PickTarget(visible);
    targetVisible = visible;
    if (visible) {
        target_ = t;
        lastSeen_ = t->transform()->position();
        hasLastSeen_ = true;
    }
    // Cleared on every decision and set again only where the character stands still, so it does
    // not stay crouched after leaving cover.
    atCover_ = false;
    if (!visible) engaged_ = false;
    // Sight is refreshed even during a flinch, but the state and movement wait until Update ends
    // it.
    if (state_ == AIState::Flinch) return;
    const Vec3 me = transform()->position();
    GameObject* player = playerObj.get();
    if (visible) {
        state_ = AIState::Attack;
        // The claim shows at once to characters that think later in the same frame, so they cannot
        // overfill the target.
        engaged_ = PlaceToEngage(t);
        float d = glm::length(lastSeen_ - me);
        if (!engaged_) {
            // Waits for a place where it stands, ducked behind cover if any.
            Stop();
            atCover_ = CoverToward(lastSeen_);
        } else if (d > attackRange * 0.9f) {
            // Closing in to 0.9 of the range leaves a margin: with attackRange 20 it advances
            // beyond 18, and a small step by the target does not put it out of reach.
            MoveTo(lastSeen_, runSpeed);
        } else if (d < minRange) {
            // Too close: backs off 3 units from the target, or straight backwards when both stand
            // on the same spot.
            Vec3 away = me - lastSeen_;
            away.y = 0;
            away = glm::length(away) > 1e-3f ? glm::normalize(away) : transform()->forward() * -1.0f;
            MoveTo(me + away * 3.0f, walkSpeed);
        } else if (Vec3 crowd = CrowdAway(me); crowd != Vec3(0)) {
            MoveTo(me + crowd * kSpacing, walkSpeed);
        } else {
            Stop();
            atCover_ = CoverToward(lastSeen_);
        }
        return;
    }
    target_.reset();
    // Only HearNoise sets Alert, and it also stores the place, so after the pause the character
    // goes on to search there.
    if (state_ == AIState::Alert && stateClock_ < kAlertTime) {
        Stop();
        return;
    }
    // A hunter close enough to the player (or pressed by another) holds or steps aside.
    const bool nearPlayer = player && Flat(player->transform()->position(), me) < kStandOff;
    // Uses player without a null check, so it may be called only when nearPlayer is true.
    auto holdNear = [&] {
        // Stepping apart never goes nearer the player.
        Vec3 crowd = CrowdAway(me);
        Vec3 toPlayer = player->transform()->position() - me;
        toPlayer.y = 0;
        if (glm::length(toPlayer) > 1e-3f) {
            toPlayer = glm::normalize(toPlayer);
            // Removes just the part of the push that points at the player. With the player along
            // x, a push of (0.6, 0.8) in x and z becomes (0, 0.8); a push away from the player is
            // untouched.
            crowd -= toPlayer * std::max(0.0f, glm::dot(crowd, toPlayer));
        }
        // A small remainder means the crowd pushes almost straight at the player, so the character
        // holds its ground.
        if (glm::length(crowd) > 0.2f) MoveTo(me + glm::normalize(crowd) * kSpacing, walkSpeed);
        else Stop();
    };
    if (hasLastSeen_) {
        state_ = AIState::Hunt;
        // Forgets the place once reached; otherwise it would search there forever instead of going
        // on to the cases below.
        if (Flat(lastSeen_, me) < kArrive) hasLastSeen_ = false;
        else if (nearPlayer) holdNear();
        else MoveTo(lastSeen_, runSpeed);
        return;
    }
    // Goes to the player's actual position, seen or not. Alive also rejects a null player.
    if (huntPlayer && Alive(player)) {
        state_ = AIState::Hunt;
        if (nearPlayer) holdNear();
        else MoveTo(player->transform()->position(), runSpeed);
        return;
    }
    if (followPlayer && player) {
        state_ = AIState::Follow;
        float d = glm::length(player->transform()->position() - me);
        // With followDistance 4 it stands at 3, walks at 10 and runs at 13, beyond three times the
        // distance.
        if (d > followDistance) MoveTo(player->transform()->position(), d > 3 * followDistance ? runSpeed : walkSpeed);
        else Stop();
        return;
    }
    state_ = AIState::Patrol;
    if (patrolPoints.empty()) {
        Stop();
        return;
    }
    const int points = static_cast<int>(patrolPoints.size());
    // The second modulo handles negatives: with 4 points, -1 becomes 3 and 5 becomes 1. It also
    // wraps the increments below.
    patrolIndex = (patrolIndex % points + points) % points;  // a designer's index may be out of range
    Transform* wp = patrolPoints[patrolIndex].get();
    if (!wp) {
        // Steps over an empty entry, so the next decision tries the following point.
        ++patrolIndex;
        return;
    }
    Vec3 to = wp->position() - me;
    if (glm::length(Vec3(to.x, 0, to.z)) < kArrive) {
        Stop();
        // The pause counts the time since the last decision: a far walker
        // thinks less often but waits as long.
        if ((patrolRest_ += thinkStep_) >= patrolWait) {
            patrolRest_ = 0;
            ++patrolIndex;
        }
    } else {
        MoveTo(wp->position(), walkSpeed);
    }
}

// The order matters: timers run first, then the decision, then shouting, turning and moving act on
// its result, and the animation reads the movement last.
void AI::Update() {
    if (state_ == AIState::Dead) return;
    const float dt = Time::deltaTime;
    // The flag latches, so the hook is no longer asked after its first true answer.
    if (!frozen_ && Hooks().worldFrozen && Hooks().worldFrozen()) {
        // Held in pose for the rest of the scene.
        frozen_ = true;
        if (animator) animator->SetEnabled(false);
    }
    stateClock_ += dt;
    if (state_ == AIState::Flinch && stateClock_ >= flinchTime) {
        // OnHurt left a place to search unless a target was in view, so Hunt has somewhere to go
        // until Think decides anew.
        state_ = AIState::Hunt;
        stateClock_ = 0;
    }
    thinkClock_ -= dt;
    if (thinkClock_ <= 0) {
        float interval = thinkInterval;
        if (playerObj) {
            Vec3 d = playerObj->transform()->position() - transform()->position();
            // Far from the player, decisions come four times less often: an interval of 0.2 s
            // becomes 0.8 s.
            if (glm::dot(d, d) > farDistance * farDistance) interval *= 4.0f;
        }
        thinkClock_ += interval;
        // Adding the interval carries over a small overshoot: -0.01 plus 0.2 gives 0.19. After a
        // long stall the clock would still be negative, and restarting it avoids a burst of
        // catch-up decisions.
        if (thinkClock_ < 0) thinkClock_ = interval;
        // Has to be set before Think, which adds it to the patrol pause.
        thinkStep_ = interval;
        Think();
    }
    if (state_ == AIState::Patrol || state_ == AIState::Follow) {
        // One shout per alarm: the flag survives Hunt and is cleared only when the character is
        // back on patrol or following.
        alerted_ = false;
    } else if (!alerted_ && (state_ == AIState::Alert || state_ == AIState::Attack)) {
        alerted_ = true;
        if (shouts) shouts->Alert();
    }
    if (targetVisible) seenFor_ += dt;
    else seenFor_ = 0;
    // Turns every frame, not just on decisions; without a target it looks towards the noise or
    // last known place.
    if ((state_ == AIState::Attack || state_ == AIState::Alert) && (target_ || hasLastSeen_))
        Face(target_ ? target_->transform()->position() : lastSeen_, dt);
    if (moving_) {
        // Without a navigation agent: straight at the goal.
        Vec3 to = moveGoal_ - transform()->position();
        to.y = 0;
        float len = glm::length(to);
        if (len < 0.2f) moving_ = false;
        else {
            // The step is capped at the remaining distance, so a long frame cannot carry it past
            // the goal.
            transform()->SetPosition(transform()->position() + to / len * std::min(len, moveSpeed_ * dt));
            Face(moveGoal_, dt);
        }
    }
    SetAnim();
}

void AI::SetAnim() {
    // What the body does, for the model's animator: walking or running by
    // the speed it moves at (smoothed over a few frames), aiming while it
    // attacks. The animator counts only real changes.
    const Vec3 p = transform()->position();
    const float dt = Time::deltaTime;
    // The first frame has no earlier position to compare with, and a zero dt would divide by zero.
    if (dt > 0 && hasLastPos_) {
        const Vec3 step{p.x - lastPos_.x, 0, p.z - lastPos_.z};
        const float k = std::min(1.0f, dt * 8.0f);
        speed_ += (glm::length(step) / dt - speed_) * k;
    }
    lastPos_ = p;
    hasLastPos_ = true;
    // Speed is updated above this exit, so it stays current while the animator is off.
    Animator* a = animator.get();
    if (!a || !a->isActiveAndEnabled()) return;
    const bool moving = speed_ > 0.3f;
    // The threshold lies midway between the two speeds: walking at 1.5 and running at 4.5, it is
    // 3. Walk and Run are never both true.
    const bool running = moving && speed_ > (walkSpeed + runSpeed) * 0.5f;
    a->SetBool("Walk", moving && !running);
    a->SetBool("Run", running);
    a->SetBool("Aim", state_ == AIState::Attack);
    // Crouches only when standing still, judged by the smoothed speed, so it drops down shortly
    // after it stops.
    a->SetBool("Crouch", !moving && crouching());
}

}  // namespace rifle
