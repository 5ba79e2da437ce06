/*
 * Gives animation events something to call and leaves a trace of the calls. Describe ties
 * operation names to the methods, and the probe's methods log a line with the game time before
 * they act on the Animation or the object. The second class keeps a bare count instead.
 */
#pragma once
// Components that animation events call in the tests.

#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeInfo.h"

class AnimProbe : public rifle::Component {
public:
    std::vector<std::string> calls;
    std::vector<double> times;  // game time of each call

    void Ping() { Note("Ping"); }
    void Score(int n) { Note("Score:" + std::to_string(n)); }
    void StopAnimation() {
        Note("StopAnimation");
        GetComponent<rifle::Animation>()->Stop();
    }
    void PlayOther() {
        Note("PlayOther");
        GetComponent<rifle::Animation>()->Play("Other");
    }
    void Vanish() {
        // Noted first, because the component is gone once DestroyImmediate has run.
        Note("Vanish");
        rifle::DestroyImmediate(gameObject());
    }

    static void Describe(rifle::TypeInfo<AnimProbe>& t) {
        t.operation("Ping", &AnimProbe::Ping)
            .operation("Score", &AnimProbe::Score)
            .operation("StopAnimation", &AnimProbe::StopAnimation)
            .operation("PlayOther", &AnimProbe::PlayOther)
            .operation("Vanish", &AnimProbe::Vanish);
    }

private:
    // Pushes to both vectors, so calls[i] and times[i] describe the same call until a test clears
    // one of them.
    void Note(const std::string& s) {
        calls.push_back(s);
        times.push_back(rifle::Time::time);
    }
};

// Has only Ping, to show which component an event picks.
class PingOnly : public rifle::Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
    static void Describe(rifle::TypeInfo<PingOnly>& t) { t.operation("Ping", &PingOnly::Ping); }
};
