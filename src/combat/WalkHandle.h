#pragma once
// A walker (an animal, a villager) on a loop of patrol points: it heads for
// the current point, pauses for a random 2 to 5 s once within 5 units, then
// makes for the next one, back to the first after the last. It stands still
// while the mission is paused or over.
//
// Creating a walker clears the mission's pause, success and game-over flags.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"

enum class PatrolBehaviorState { MovingToNextPatrolPoint = 0, WaitingForNextMove = 1 };

class WalkHandle : public rifle::Component {
public:
    static constexpr float kArriveDistance = 5.0f;

    std::vector<rifle::Ref<rifle::Transform>> patrolPoints;
    float patrolWalkSpeed = 2.0f;
    float delayAtPatrolPointMin = 2.0f;
    float delayAtPatrolPointMax = 5.0f;
    PatrolBehaviorState patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    int patrolPointIndex = 0;
    float timeToWaitBeforeNextMove = -1.0f;

    // For animation events and the scene.
    void UseGravity();
    void PlayAudioClipAnimalHit(rifle::AudioClipRef clip, rifle::Vec3 position, float volume);

    void Awake() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<WalkHandle>& t);
};
