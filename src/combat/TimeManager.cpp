#include "combat/TimeManager.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(TimeManager);

void TimeManager::Describe(TypeInfo<TimeManager>& t) {
    t.field("slowdownFactor", &TimeManager::slowdownFactor)
        .field("slowdownLength", &TimeManager::slowdownLength)
        .operation("DoSlowmotionStep", &TimeManager::DoSlowmotionStep);
}

namespace {
constexpr float kPhysicsStep = 0.02f;  // the fixed step at normal speed
}

void TimeManager::DoSlowmotionStep() {
    Time::timeScale = slowdownFactor;
    Time::fixedDeltaTime = kPhysicsStep * Time::timeScale;
}

bool TimeManager::SequenceRunning() { return GlobalConstant::isLastBullet && !GlobalConstant::timeReset; }

void TimeManager::Update() {
    if (!SequenceRunning() || slowdownLength <= 0) return;
    Time::timeScale = std::clamp(Time::timeScale + Time::unscaledDeltaTime / slowdownLength, 0.0f, 1.0f);
    // Physics keeps its steps per game second; left at the slowed step it
    // would run twenty steps a frame once time is back to normal.
    if (Time::timeScale > 0) Time::fixedDeltaTime = kPhysicsStep * Time::timeScale;
}

void TimeManager::RestoreNormalTime() {
    Time::timeScale = 1.0f;
    Time::fixedDeltaTime = kPhysicsStep;
}
