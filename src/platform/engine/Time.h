#pragma once
// Game time. `deltaTime` is the frame time scaled by `timeScale` (0 pauses
// everything that counts game time, physics included); the unscaled values
// keep running. The engine writes these; game code only sets timeScale.

namespace rifle {

struct Time {
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 0.02f;  // the physics step
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // longest game-time frame

    static inline double time = 0;           // game time since start
    static inline double unscaledTime = 0;
    static inline double fixedTime = 0;
    static inline float deltaTime = 0;       // inside FixedUpdate: fixedDeltaTime
    static inline float unscaledDeltaTime = 0;
    static inline long long frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        time = unscaledTime = fixedTime = 0;
        deltaTime = unscaledDeltaTime = 0;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace rifle
