#include "combat/TimeManager.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/TimeScale.h"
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
    TimeScale::Set("bullet time", slowdownFactor);
    TimeScale::SetPhysicsStep("bullet time", kPhysicsStep * Time::timeScale);
}

bool TimeManager::SequenceRunning() { return GlobalConstant::isLastBullet && !GlobalConstant::timeReset; }

void TimeManager::Update() {
    if (!SequenceRunning() || slowdownLength <= 0) return;
    TimeScale::Set("bullet time easing out", std::clamp(Time::timeScale + Time::unscaledDeltaTime / slowdownLength, 0.0f, 1.0f));
    // Physics keeps its steps per game second; left at the slowed step it
    // would run twenty steps a frame once time is back to normal.
    if (Time::timeScale > 0) TimeScale::SetPhysicsStep("bullet time easing out", kPhysicsStep * Time::timeScale);
}

void TimeManager::RestoreNormalTime() {
    TimeScale::Set("bullet time over", 1.0f);
    TimeScale::SetPhysicsStep("bullet time over", kPhysicsStep);
}
