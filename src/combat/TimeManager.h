#pragma once
// Slow motion for the last-kill shot. A step drops the global time scale to
// `slowdownFactor` (physics steps shrink with it); each frame of the shot
// the scale climbs back by real frame time / `slowdownLength`.
//
// The climb raises any scale below 1, a pause's 0 included, so it runs only
// while the shot is under way: from the bullet's first frame (`isLastBullet`
// set, `timeReset` clear) until "RestTimeScale" puts time back (`timeReset`).

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class TimeManager : public rifle::Component {
public:
    float slowdownFactor = 0.05f;
    float slowdownLength = 2.0f;  // real seconds for the climb from 0 to 1

    void DoSlowmotionStep();
    // Time scale 1 and the normal physics step.
    static void RestoreNormalTime();
    // Whether the climb runs this frame.
    static bool SequenceRunning();

    void Update() override;

    static void Describe(rifle::TypeInfo<TimeManager>& t);
};
