/*
 * Walks an object round its patrol points with a two-state machine that Update steps each frame.
 * In the moving state it turns to the current point and steps forward until it is near; that
 * arrival draws a random wait, and the waiting state counts it down, picks the next index and goes
 * back to moving. Awake sets the starting state. The gravity and hit-sound operations stand apart
 * from the patrol and are exposed by name in Describe.
 */
#include "combat/WalkHandle.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(WalkHandle);

void WalkHandle::Describe(TypeInfo<WalkHandle>& t) {
    t.field("patrolPoints", &WalkHandle::patrolPoints)
        .field("patrolWalkSpeed", &WalkHandle::patrolWalkSpeed)
        .field("delayAtPatrolPointMin", &WalkHandle::delayAtPatrolPointMin)
        .field("delayAtPatrolPointMax", &WalkHandle::delayAtPatrolPointMax)
        .field("patrolBehaviorState", &WalkHandle::patrolBehaviorState)
        .field("patrolPointIndex", &WalkHandle::patrolPointIndex)
        .field("timeToWaitBeforeNextMove", &WalkHandle::timeToWaitBeforeNextMove)
        .operation("UseGravity", &WalkHandle::UseGravity)
        .operation("PlayAudioClipAnimalHit", &WalkHandle::PlayAudioClipAnimalHit);
}

// Whatever state, index or wait the fields held before is replaced here, so the patrol starts by
// moving to point 0.
void WalkHandle::Awake() {
    GlobalConstant::isGameOver = false;
    GlobalConstant::isPause = false;
    GlobalConstant::isSuccess = false;
    timeToWaitBeforeNextMove = -1.0f;
    patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    patrolPointIndex = 0;
}

void WalkHandle::Update() {
    if (GlobalConstant::isPause || GlobalConstant::isSuccess || GlobalConstant::isGameOver) return;
    if (patrolPoints.empty()) return;
    switch (patrolBehaviorState) {
    case PatrolBehaviorState::MovingToNextPatrolPoint: {
        // Keeps the lookup below in bounds when the index was set from outside or the list has
        // become shorter.
        if (patrolPointIndex < 0 || patrolPointIndex >= static_cast<int>(patrolPoints.size())) patrolPointIndex = 0;
        Transform* point = patrolPoints[static_cast<size_t>(patrolPointIndex)].get();
        if (!point) return;  // a point removed from the scene holds the walker
        Vec3 destination = point->position();
        Transform* self = transform();
        // Must come before the step: the walker moves along its own forward direction, so it has
        // to face the point first. At speed 2, a 0.02 s frame moves it 0.04 units.
        self->LookAt(destination);
        self->SetPosition(self->position() + self->forward() * (patrolWalkSpeed * Time::deltaTime));
        // Measured after the step and in all three axes, so a difference in height counts towards
        // the distance too.
        if (glm::distance(self->position(), destination) < kArriveDistance) {
            patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
            timeToWaitBeforeNextMove = Random::Range(delayAtPatrolPointMin, delayAtPatrolPointMax);
        }
        break;
    }
    case PatrolBehaviorState::WaitingForNextMove:
        timeToWaitBeforeNextMove -= Time::deltaTime;
        if (timeToWaitBeforeNextMove < 0) {
            // Three points give 0, 1, 2, 0. With a single point the index stays 0, and the walker
            // waits and then makes for the same point again.
            patrolPointIndex = patrolPointIndex + 1 >= static_cast<int>(patrolPoints.size()) ? 0 : patrolPointIndex + 1;
            patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
        }
        break;
    }
}

void WalkHandle::UseGravity() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetUseGravity(true);
    else Log::Error("WalkHandle on " + ObjectPath(gameObject()) + ": UseGravity needs a Rigidbody");
}

// The sound gets an object of its own at the given position, so it does not depend on the walker
// staying in the scene.
void WalkHandle::PlayAudioClipAnimalHit(AudioClipRef clip, Vec3 position, float volume) {
    if (!clip) return;
    GameObject* go = Engine::Get().CreateObject("Animal Hit");
    go->transform()->SetPosition(position);
    AudioSource* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->minDistance = 150.0f;
    source->spatialBlend = 1.0f;
    // Gone once the clip has played, in real time as sounds run.
    if (AudioSystem* audio = GetSystem<AudioSystem>()) audio->MarkTemporary(source);
    else Destroy(go, clip->length());
    source->Play();
}
