// The driver's command lines: up to 16 lines of any bytes, each answered
// with one reply that is valid JSON, after which the world stays finite. Frame counts are kept small, and the
// screenshot command (it writes files where it is told) is left out.
//
// The driver plays on a content folder of its own: the game's project
// settings, templates and assets, with a build list of light scenes (menus'
// widgets, the HUD, physics, media, bullets, the arena with its player and
// riflemen). A mission scene takes about 350 ms to load under the sanitizers,
// so inputs that loaded one ran the target at a dozen inputs a second; the
// scene and template targets fuzz the loading of the game's own scenes.
//
// One engine serves every input. After each input the engine goes back to
// an empty scene with no saved data, no held input, normal time and a
// fresh audio record, so an
// input plays the same whatever ran before it, and what it built is freed
// (the fuzzer's leak check then only runs when something really stays).

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"
#include "platform/audio/AudioListener.h"
#include "platform/automation/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"

namespace {

// Build-list name and file (from the game's content folder) of each scene.
struct LightScene {
    const char* name;
    const char* file;
};
constexpr LightScene kLightScenes[] = {
    {"Splash", "scenes/Splash.scene.json"},
    {"Demo", "scenes/Demo.scene.json"},
    {"Arena", "scenes/Arena.scene.json"},
    {"hud", "tests/scenarios/hud.scene.json"},
    {"combat_bullet", "tests/scenarios/combat_bullet.scene.json"},
    {"media", "tests/scenarios/media.scene.json"},
    {"physics_raycast", "tests/scenarios/physics_raycast.scene.json"},
};

std::string DriverContent() {
    namespace fs = std::filesystem;
    const fs::path game = rifle::fuzz::ContentDir();
    const fs::path dir = fs::path(rifle::fuzz::ScratchDir()) / "driver-content";
    fs::create_directories(dir / "scenes");
    fs::create_directory_symlink(game / "assets", dir / "assets");
    fs::create_directory_symlink(game / "scenes" / "templates", dir / "scenes" / "templates");
    rifle::Json project;
    std::string error;
    if (!rifle::ReadJsonFile((game / "scenes" / "project.json").string(), "project.json", project, error)) __builtin_trap();
    // A coarser navigation grid: the mesh is still built and queried, at a
    // quarter of Recast's work on each load.
    project["navigation"]["cellSize"] = 0.8;
    project["scenes"] = rifle::Json::array();
    for (const LightScene& s : kLightScenes) {
        fs::copy_file(game / s.file, dir / "scenes" / (std::string(s.name) + ".scene.json"));
        project["scenes"].push_back(s.name);
    }
    std::ofstream(dir / "scenes" / "project.json") << project.dump(2);
    return dir.string();
}

void ResetEngine(rifle::Engine& engine) {
    engine.FinishPendingLoads();
    const std::vector<rifle::GameObject*> kept = engine.dontDestroyScene().rootObjects();
    for (rifle::GameObject* go : kept) engine.DestroyImmediate(go);
    rifle::fuzz::EmptyScene(engine);
    rifle::Prefs().DeleteAll();
    if (auto* input = rifle::GetSystem<rifle::InputSystem>()) input->ReleaseAll();
    rifle::Time::timeScale = 1;
    rifle::Automation::SetFrameTime(1.0f / 60.0f);
    rifle::Automation::TakeLogLines();
    rifle::AudioListener::Reset();
}

int FuzzDriver(const std::uint8_t* data, std::size_t size) {
    static rifle::Engine& engine = [&]() -> rifle::Engine& {
        rifle::Engine& e = rifle::fuzz::SharedEngine(DriverContent());
        rifle::Automation::StartLogCapture();
        rifle::Automation::SetMaxFramesPerCommand(3);
        return e;
    }();
    std::string_view all(reinterpret_cast<const char*>(data), size);
    for (int n = 0; n < 16 && !all.empty(); ++n) {
        const std::size_t end = all.find('\n');
        const std::string_view line = all.substr(0, end);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        rifle::Json cmd;
        std::string error;
        if (rifle::ParseJson(line, cmd, error) && cmd.is_object() && cmd.contains("op") && cmd["op"] == "screenshot") continue;
        rifle::Automation::LineResult r = rifle::Automation::RunLine(line, true);
        if (r.skipped) continue;
        rifle::Json reply;
        if (!rifle::ParseJson(r.reply, reply, error) || !reply.is_object() || !reply.contains("ok")) __builtin_trap();
        rifle::fuzz::CheckWorldFinite(engine);
    }
    ResetEngine(engine);
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(driver, FuzzDriver)
