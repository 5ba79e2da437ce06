#pragma once
// The engine's smoke-test scene (scenes/Demo.scene.json), no part of the
// game: a countdown routine, a delayed call by name and a saved run
// counter, played by tests/scenarios/demo_scene.jsonl and by the headless
// client when it has no mission script.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeInfo.h"

class DemoCountdown : public rifle::Component {
public:
    int seconds = 3;
    float announceAfter = 1.5f;
    std::string runsKey = "demoRuns";
    bool quitWhenDone = true;

    int runs = 0;       // this run's number, from saved data
    int remaining = 0;  // seconds left on the countdown

    void Start() override;
    void Announce();
    rifle::Routine Countdown();

    static void Describe(rifle::TypeInfo<DemoCountdown>& t) {
        t.field("seconds", &DemoCountdown::seconds)
            .field("announceAfter", &DemoCountdown::announceAfter)
            .field("runsKey", &DemoCountdown::runsKey)
            .field("quitWhenDone", &DemoCountdown::quitWhenDone)
            .field("runs", &DemoCountdown::runs)
            .field("remaining", &DemoCountdown::remaining)
            .operation("Announce", &DemoCountdown::Announce)
            .operation("Countdown", &DemoCountdown::Countdown);
    }
};
