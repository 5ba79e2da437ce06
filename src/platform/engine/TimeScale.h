#pragma once
// The one owner of the time scale and the physics step. Whoever slows,
// stops or restores time (pause, the panels, the bullet-time shot and its
// camera, the store, the reward payment, the framework's pull back to 1)
// asks here with a reason; the value is written to Time at once, in call
// order, so the last request of a frame wins (there are no priorities).
// The reason of the last request stays, so a test (the driver's "time")
// can ask why the game is slow.

#include "platform/engine/Time.h"

namespace rifle {

class TimeScale {
public:
    // `reason` is a string literal naming the asker ("pause", "bullet time").
    static void Set(const char* reason, float scale) {
        Time::timeScale = scale;
        scaleReason_ = reason;
    }
    static void SetPhysicsStep(const char* reason, float step) {
        Time::fixedDeltaTime = step;
        stepReason_ = reason;
    }
    // Who set the scale and the step last ("" since the engine started).
    static const char* reason() { return scaleReason_; }
    static const char* physicsStepReason() { return stepReason_; }
    // The engine's start: scale 1, the 0.02 s step, no reasons.
    static void Reset() {
        Time::Reset();
        scaleReason_ = stepReason_ = "";
    }

private:
    static inline const char* scaleReason_ = "";
    static inline const char* stepReason_ = "";
};

}  // namespace rifle
