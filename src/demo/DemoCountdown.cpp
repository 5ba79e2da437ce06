/*
 * Counts its own runs in saved data, then starts a delayed log line and a countdown that run side
 * by side; the countdown's end may quit the application.
 */
#include "demo/DemoCountdown.h"

#include "platform/engine/Application.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace rifle;

RIFLEMAN_COMPONENT(DemoCountdown);

void DemoCountdown::Start() {
    runs = Prefs().GetInt(runsKey, 0) + 1;
    Prefs().SetInt(runsKey, runs);
    Log::Info("Demo run " + std::to_string(runs) + " (saved data: " + Application::PersistentDataPath() + ")");
    Invoke("Announce", announceAfter);
    StartCoroutine("Countdown");
}

void DemoCountdown::Announce() {
    Log::Info("Delayed call: Announce after " + std::to_string(Time::time).substr(0, 4) + " s of game time");
}

Routine DemoCountdown::Countdown() {
    // With seconds at 3 it logs 3, 2, 1, waiting a second after each; zero or less finishes at
    // once.
    for (remaining = seconds; remaining > 0; --remaining) {
        Log::Info("Countdown " + std::to_string(remaining));
        co_await WaitForSeconds(1.0f);
    }
    Log::Info("Countdown finished at frame " + std::to_string(Time::frameCount));
    if (quitWhenDone) Application::Quit();
}
