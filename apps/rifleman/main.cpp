// rifleman: the game. Until the window client exists it plays the headless
// demo scene and prints what happened.

#include <chrono>
#include <cstdio>
#include <thread>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    using namespace rifle;
    EngineOptions options;
    options.headless = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data-dir" && i + 1 < argc) options.dataDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: rifleman [--data-dir DIR]\n");
            return 2;
        }
    }
    Engine engine(options);
    std::string error;
    if (!engine.LoadSceneFileNow(engine.contentDir() + "/scenes/Demo.scene.json", -1, &error)) return 1;
    // Real-time pacing at 60 frames a second; the demo quits itself.
    const auto frameTime = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 60 * 30 && !Application::QuitRequested(); ++frame) {
        engine.Frame(1.0f / 60.0f);
        next += frameTime;
        std::this_thread::sleep_until(next);
    }
    Log::Info("Log file: " + Log::FilePath());
    return 0;
}
