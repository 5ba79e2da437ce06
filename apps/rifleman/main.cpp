// rifleman: the game in a window (SDL2, OpenGL 3.3 core). Without a
// display it says so and plays a scripted mission through the driver's
// commands instead, printing how it went.

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/automation/Automation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/ControlSet.h"
#include "platform/input/DesktopControls.h"
#include "platform/input/DesktopSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchInput.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePacing.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Screenshot.h"
#include "effects/FPSDisplay.h"
#include "platform/engine/GameObject.h"
#include "AdOverlay.h"
#include "EventScript.h"
#include "ScriptedFight.h"
#include "Timedemo.h"
#include "platform/adnetworks/AdSandbox.h"
#include "platform/adnetworks/RemoteSettings.h"

namespace {

using namespace rifle;

struct Options {
    std::string dataDir;
    std::string scene;
    std::string screenshot;
    double after = 3.0;
    std::string script;  // headless: the driver script to play
    int width = 1280, height = 720;
    int quality = -1;
    std::string windowMode;  // overrides the saved setting
    bool headless = false;
    std::string play;  // timed input events and driver checks (tests)
    float dt = 0;      // a fixed frame time instead of the clock's (tests)
    bool gles = false;  // an OpenGL ES 3.0 context (the phone build's path) instead of OpenGL 3.3 core
    std::string timedemo;   // SCENE:LEVEL: replay its recorded path as fast as it draws, then print the frame rate
    int timedemoFrames = 0; // stop the timedemo after this many timed frames (0: the whole path)
    std::string record;     // write the player's path to this file (a timedemo's path)
};

void Usage() {
    std::fprintf(stderr,
                 "usage: rifleman [--data-dir DIR] [--scene NAME] [--size WxH] [--windowed | --borderless | --fullscreen]\n"
                 "                [--quality 0|1|2] [--screenshot FILE [--after SECONDS]] [--headless [SCRIPT.jsonl]]\n"
                 "                [--play EVENTS.jsonl] [--dt SECONDS] [--gles] [--record-timedemo FILE]\n"
                 "       rifleman --timedemo SCENE:LEVEL [--timedemo-frames N] [--size WxH] [--quality 0|1|2] [--gles]\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--data-dir" && (v = next())) o.dataDir = v;
        else if (a == "--scene" && (v = next())) o.scene = v;
        else if (a == "--screenshot" && (v = next())) o.screenshot = v;
        else if (a == "--after" && (v = next())) o.after = std::atof(v);
        else if (a == "--quality" && (v = next())) o.quality = std::atoi(v);
        else if (a == "--play" && (v = next())) o.play = v;
        else if (a == "--dt" && (v = next())) o.dt = static_cast<float>(std::atof(v));
        else if (a == "--timedemo" && (v = next())) o.timedemo = v;
        else if (a == "--timedemo-frames" && (v = next())) o.timedemoFrames = std::atoi(v);
        else if (a == "--record-timedemo" && (v = next())) o.record = v;
        else if (a == "--size" && (v = next())) {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) return false;
        } else if (a == "--windowed" || a == "--borderless" || a == "--fullscreen") o.windowMode = a.substr(2);
        else if (a == "--gles") o.gles = true;
        else if (a == "--headless") {
            o.headless = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') o.script = argv[++i];
        } else return false;
    }
    return !(o.after < 0) && o.timedemoFrames >= 0;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A variable that is set but empty counts as no display.
bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// ---- headless: a scripted mission through the driver's commands ----

// The scripted player's hands without devices: the driver turns the view
// and presses the on-screen fire and reload buttons.
struct DriverHands : ScriptedFight::Hands {
    bool reloadHeld = false;
    // Call after the frame that follows Step. The reload button then stays down for that frame and
    // goes up before the next Step.
    void Tick() {
        if (reloadHeld) Automation::Execute({{"op", "pointer"}, {"path", "/MissionUI/Canvas/TouchControls/btnReload"}, {"event", "up"}});
        reloadHeld = false;
    }
    // The angles go unused: the driver is given the final direction, so there is no gradual turn
    // as with the devices.
    void Turn(float, float, Vec3 d) override { Automation::Execute({{"op", "aimdir"}, {"dir", Json::array({d.x, d.y, d.z})}}); }
    void Trigger(bool down) override {
        Automation::Execute({{"op", "pointer"}, {"path", "/MissionUI/Canvas/TouchControls/btnFire"}, {"event", down ? "down" : "up"}});
    }
    void Reload() override {
        Automation::Execute({{"op", "pointer"}, {"path", "/MissionUI/Canvas/TouchControls/btnReload"}, {"event", "down"}});
        reloadHeld = true;
    }
};

const char* OutcomeName(ScriptedFight::Outcome o) {
    switch (o) {
        case ScriptedFight::Outcome::Won: return "won";
        case ScriptedFight::Outcome::Lost: return "lost";
        case ScriptedFight::Outcome::OutOfTime: return "out of time";
        default: return "fighting";
    }
}

// Runs a driver script line by line against an engine without a window and counts the lines whose
// result differs from what they expect. Returns 0 when none differ, 1 when some do or the first
// scene fails to load, and 2 when the script cannot be read. It is also where PlayWindowed and
// main end up when no window can be had.
int PlayHeadless(const Options& o) {
    std::string script = o.script;
    if (script.empty()) {
        const std::string content = RIFLEMAN_CONTENT_DIR;
        // The first candidate that exists wins. With neither present the name stays empty and
        // opening it below fails.
        for (const char* candidate : {"/scripts/headless-mission.jsonl", "/tests/scenarios/demo_scene.jsonl"})
            if (std::filesystem::exists(content + candidate)) {
                script = content + candidate;
                break;
            }
    }
    std::ifstream in(script);
    if (!in) {
        std::fprintf(stderr, "rifleman: cannot read %s\n", script.c_str());
        return 2;
    }
    Log::SetEcho(false);
    Automation::StartLogCapture();
    Automation::SetFrameTime(1.0f / 60.0f);
    // Set only when the folder is made here, so the clean-up at the end cannot delete a folder
    // that came from --data-dir.
    std::string tempDir;
    std::string dataDir = o.dataDir;
    if (dataDir.empty()) {
        // A scripted run never touches the player's saved game.
        std::string pattern = (std::filesystem::temp_directory_path() / "rifleman-run-XXXXXX").string();
        if (mkdtemp(pattern.data())) tempDir = dataDir = pattern;
    }
    int failures = 0;
    {
        // The block around the engine ends before the temporary folder is removed, so the engine
        // is gone before its data is.
        Engine engine(EngineOptions{dataDir, "", 0, true, true});
        std::string first = SceneManager::SceneNameAt(0), error;
        if (!engine.LoadSceneFileNow(engine.ScenePath(first), 0, &error)) {
            std::fprintf(stderr, "rifleman: %s\n", error.c_str());
            return 1;
        }
        std::string line;
        while (std::getline(in, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos || line.rfind("//", 0) == 0) continue;
            // With exceptions turned off, bad JSON comes back as a discarded value instead of a
            // throw.
            Json cmd = Json::parse(line, nullptr, false);
            if (cmd.is_discarded() || !cmd.is_object()) continue;
            Json expect = cmd.contains("expect") ? cmd["expect"] : Json();
            const bool wantsError = cmd.contains("expect_error");
            const std::string say = cmd.value("say", "");
            // These keys are notes to this runner and are taken off before the driver gets the
            // command, after the values needed here have been copied.
            for (const char* k : {"expect", "expect_error", "expect_contains", "say"}) cmd.erase(k);
            if (cmd.contains("fight")) {
                // {"fight": true, "within": S}: the scripted player fights the mission to its end.
                DriverHands hands;
                ScriptedFight fight(hands, cmd.value("within", 120.0));
                ScriptedFight::Outcome outcome = ScriptedFight::Outcome::Fighting;
                // Step looks at the game and acts, one frame runs, then Tick lets go of a held
                // reload. Unscaled time is passed so that slow motion does not stretch the fight's
                // time limit.
                while ((outcome = fight.Step(Time::unscaledTime)) == ScriptedFight::Outcome::Fighting) {
                    Automation::Execute({{"op", "frames"}, {"n", 1}});
                    hands.Tick();
                }
                const std::string result = OutcomeName(outcome);
                // A fight is judged by its outcome's name, so "expect" here is a string such as
                // "won"; without it any outcome passes.
                if (!expect.is_null() && expect != result) {
                    ++failures;
                    std::fprintf(stderr, "rifleman: a step went differently: %s -> %s\n", line.c_str(), result.c_str());
                }
                if (!say.empty()) std::printf("%s: %s (%s)\n", say.c_str(), result.c_str(), fight.Summary().c_str());
                continue;
            }
            Json reply = Automation::Execute(cmd);
            const bool ok = reply.value("ok", false);
            // The first test catches both mismatches: a success where an error was wanted (true,
            // true) and an error where success was wanted (false, false). The value is compared
            // only when the command succeeded and something was expected.
            if (ok == wantsError || (ok && !expect.is_null() && !Automation::Matches(reply["value"], expect))) {
                ++failures;
                std::fprintf(stderr, "rifleman: a step went differently: %s -> %s\n", line.c_str(), reply.dump().c_str());
            }
            // Lines marked "say" print what they found: the mission's outcome.
            if (!say.empty()) std::printf("%s: %s\n", say.c_str(), ok ? reply["value"].dump().c_str() : reply["error"].dump().c_str());
            // Leaves the loop rather than the function, so the engine's teardown, the clean-up and
            // the summary still happen.
            if (Automation::QuitRequested()) break;
        }
    }
    if (!tempDir.empty()) std::filesystem::remove_all(tempDir);
    std::printf("rifleman: the scripted run %s (%s)\n", failures == 0 ? "went as planned" : "went differently", script.c_str());
    return failures == 0 ? 0 : 1;
}

// ---- the window ----

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    int drawW = 0, drawH = 0;
    float pixelRatio = 1;  // drawable pixels per window point (high DPI)

    void UpdateSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &drawW, &drawH);
        // A window 1280 points wide with a drawable of 2560 pixels gives 2. The width test avoids
        // a division by zero.
        pixelRatio = w > 0 ? static_cast<float>(drawW) / static_cast<float>(w) : 1.0f;
        Screen::SetSize(drawW, drawH);
    }
    Vec2 ToScreen(int x, int y) const {
        // SDL counts y down from the top, the game up from the bottom. With drawH 1440 and a ratio
        // of 2, a click at y = 100 lands at 1440 - 200 = 1240.
        return Vec2(static_cast<float>(x) * pixelRatio, static_cast<float>(drawH) - static_cast<float>(y) * pixelRatio);
    }
};

// Serves both window creation and later changes, since 0 means windowed in both calls. An unknown
// mode also ends up windowed.
Uint32 ModeFlags(const std::string& mode) {
    if (mode == "fullscreen") return SDL_WINDOW_FULLSCREEN;
    if (mode == "borderless") return SDL_WINDOW_FULLSCREEN_DESKTOP;
    return 0;
}

// What the window really does now, read back from SDL, for the log (and
// the tests that check a change from the settings panel took effect).
void LogSettingsInForce(const DesktopSettings& s, SDL_Window* window) {
    // The borderless flag contains the plain fullscreen bit, so it is compared as a whole mask and
    // tested first; otherwise borderless would be reported as fullscreen.
    const Uint32 flags = SDL_GetWindowFlags(window);
    const char* mode = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP ? "borderless"
                       : (flags & SDL_WINDOW_FULLSCREEN) ? "fullscreen" : "windowed";
    char line[256];
    std::snprintf(line, sizeof line,
                  "Desktop settings in force: field of view x%.3f, mouse %.2f, invert Y %s, window %s, V-Sync %s, frame cap %d, keys rebound %zu",
                  static_cast<double>(Camera::fieldOfViewScale), static_cast<double>(s.mouseSensitivity), s.invertY ? "on" : "off", mode,
                  SDL_GL_GetSwapInterval() != 0 ? "on" : "off", s.frameCap, s.bindings.size());
    Log::Info(line);
}

int PlayWindowed(const Options& o) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::printf("rifleman: no display could be opened (%s); playing a scripted mission headless instead\n", SDL_GetError());
        return PlayHeadless(o);
    }
    const auto start = std::chrono::steady_clock::now();
    Engine engine(EngineOptions{o.dataDir, "", 0, false, true});
    // Where the time to the first frame goes: the engine, the window and its context, the renderer, the first scene.
    const auto engineUp = std::chrono::steady_clock::now();
    DesktopSettings& settings = DesktopSettings::Current();  // the saved ones
    Ref<GameObject> frameTime;  // the frame-time display's object while it is on
    if (!o.windowMode.empty()) settings.windowMode = o.windowMode;
    if (o.quality >= 0) QualitySettings::SetQualityLevel(o.quality);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    // Screenshots taken without the window's renderer draw the same way.
    if (o.gles) OffscreenContext::SetDefaultApi(OffscreenContext::Api::Gles30);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the 3D view has a framebuffer of its own
    const auto beforeWindow = std::chrono::steady_clock::now();
    Window win;
    win.window = SDL_CreateWindow("Rifleman", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | ModeFlags(settings.windowMode));
    if (!win.window || !(win.gl = SDL_GL_CreateContext(win.window))) {
        std::printf("rifleman: no %s window (%s); playing a scripted mission headless instead\n", o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3",
                    SDL_GetError());
        if (win.window) SDL_DestroyWindow(win.window);
        SDL_Quit();
        return PlayHeadless(o);
    }
    FramePacing pacing;
    // A timedemo draws as fast as it can: no V-Sync, no frame cap.
    const bool vsync = settings.vsync && o.timedemo.empty();
    pacing.SetVsync(vsync && SDL_GL_SetSwapInterval(1) == 0);
    if (!vsync) SDL_GL_SetSwapInterval(0);
    const auto windowUp = std::chrono::steady_clock::now();
    GlRenderer renderer;
    std::string error;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "rifleman: %s\n", error.c_str());
        return 1;
    }
    GlRenderer::SetActive(&renderer);
    const auto rendererUp = std::chrono::steady_clock::now();
    win.UpdateSize();

    // The sandbox ad networks: fill rates and ad lengths for a desktop run.
    {
        const char* env = std::getenv("RIFLEMAN_ADS_SANDBOX");
        const std::string path = env && *env ? env : Assets::FullPath("ads/sandbox.json");
        std::string adError;
        if (!AdSandbox::LoadSettingsFile(path, adError)) Log::Error("Ads: " + adError);
    }
    AdOverlay adOverlay;
    // The remote settings arrive a few frames in (the splash takes two
    // seconds), in time for the menu's ad configuration.
    RemoteSettings::Fetch();

    InputSystem* input = GetSystem<InputSystem>();
    DesktopControls controls;
    if (!controls.LoadFile(Assets::FullPath(DesktopControls::kPath), error)) Log::Error("Input: " + error);
    TouchInput::SetCombineWithDevices(true);
    settings.Apply();
    controls.ApplyPadBindings(settings.padBindings);
    Camera::fieldOfViewScale = settings.FieldOfViewScale();

    // --timedemo SCENE:LEVEL: the path recorded on that level.
    std::unique_ptr<TimedemoReplay> demo;
    float fixedDt = o.dt;
    if (!o.timedemo.empty()) {
        std::string demoScene;
        int demoLevel = 0;
        TimedemoPath path;
        if (!TimedemoPath::ParseTarget(o.timedemo, demoScene, demoLevel, error) ||
            !path.Load(Assets::FullPath(TimedemoPath::FileOf(demoScene, demoLevel)), error)) {
            std::fprintf(stderr, "rifleman: %s\n", error.c_str());
            return 2;
        }
        fixedDt = static_cast<float>(path.dt);
        demo = std::make_unique<TimedemoReplay>(std::move(path), o.timedemoFrames);
        demo->SelectLevel();
    }
    std::unique_ptr<TimedemoRecorder> recorder;
    if (!o.record.empty()) recorder = std::make_unique<TimedemoRecorder>();

    // --scene takes a build-list name or a scene file.
    std::string first = demo ? demo->path().scene : o.scene.empty() ? SceneManager::SceneNameAt(0) : o.scene;
    const bool isFile = first.size() > 5 && first.ends_with(".json");
    const auto beforeScene = std::chrono::steady_clock::now();
    if (!engine.LoadSceneFileNow(isFile ? first : engine.ScenePath(first), isFile ? -1 : SceneManager::BuildIndexOf(first), &error)) {
        std::fprintf(stderr, "rifleman: %s\n", error.c_str());
        return 1;
    }
    const auto sceneUp = std::chrono::steady_clock::now();

    EventScript events;
    if (!o.play.empty()) {
        if (!events.Load(o.play, error)) {
            std::fprintf(stderr, "rifleman: %s\n", error.c_str());
            return 2;
        }
        if (events.NeedsPad()) events.AttachPad();
        Automation::StartLogCapture();  // the script's "log" checks
        Automation::SetFrameTime(o.dt > 0 ? o.dt : 1.0f / 60.0f);
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto lastSwap = last;
    bool firstFrame = true, captured = false, altHeld = false;
    Clock::time_point updated{};  // the first frame's game update done
    // The player let the mouse go (a key or button that opened a screen, focus
    // loss): a capture the mission's own panels would keep ends.
    bool releaseAsked = false;
    bool skipMotion = false;  // the first relative motion after a capture is the warp
    // SDL's finger ids to the input system's touch slots.
    struct Fingers {
        std::array<SDL_FingerID, InputSystem::kMaxTouches> ids{};
        std::array<bool, InputSystem::kMaxTouches> used{};
        int Slot(SDL_FingerID id, bool take) {
            for (int i = 0; i < InputSystem::kMaxTouches; ++i)
                if (used[static_cast<size_t>(i)] && ids[static_cast<size_t>(i)] == id) return i;
            if (!take) return -1;
            for (int i = 0; i < InputSystem::kMaxTouches; ++i)
                if (!used[static_cast<size_t>(i)]) {
                    used[static_cast<size_t>(i)] = true;
                    ids[static_cast<size_t>(i)] = id;
                    return i;
                }
            return -1;
        }
        void Free(SDL_FingerID id) {
            for (int i = 0; i < InputSystem::kMaxTouches; ++i)
                if (used[static_cast<size_t>(i)] && ids[static_cast<size_t>(i)] == id) used[static_cast<size_t>(i)] = false;
        }
    } fingers;
    if (input) {
        input->SetMouseCaptured(false);
        input->SetTouchInUse(false);  // a desktop starts on its keyboard and mouse
    }
    double smoothDt = 1.0 / 60.0;
    SDL_GameController* pad = nullptr;
    while (!Application::QuitRequested()) {
        if (!o.play.empty()) events.Run(Time::unscaledTime);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Touch is the device in use from a finger on, the rest from a
            // key, a mouse or a controller on: the on-screen controls show
            // only for touch. SDL's mouse copies of touches are dropped.
            const bool touchCopy = (e.type == SDL_MOUSEMOTION && e.motion.which == SDL_TOUCH_MOUSEID) ||
                                   ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.which == SDL_TOUCH_MOUSEID);
            if (touchCopy) continue;
            if (input) {
                if (e.type == SDL_FINGERDOWN) input->SetTouchInUse(true);
                else if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL || e.type == SDL_CONTROLLERBUTTONDOWN ||
                         (e.type == SDL_MOUSEMOTION && (std::abs(e.motion.xrel) + std::abs(e.motion.yrel) > 2)) ||
                         (e.type == SDL_CONTROLLERAXISMOTION && std::abs(e.caxis.value) > 8000))
                    input->SetTouchInUse(false);
            }
            switch (e.type) {
                case SDL_QUIT: Application::Quit(); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) win.UpdateSize();
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        controls.FocusLost();
                        releaseAsked = true;
                        if (input) input->ReleaseAll();
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    const bool down = e.type == SDL_KEYDOWN;
                    // An ad on screen takes the keys: Escape presses its button.
                    if (AdSandbox::OnScreen()) {
                        if (down && e.key.keysym.sym == SDLK_ESCAPE) AdSandbox::PressButton();
                        break;
                    }
                    if (e.key.keysym.sym == SDLK_LALT) altHeld = down;
                    if (e.key.repeat) break;
                    // The binding table spells keys as SDL names them, without case.
                    std::string name = e.key.keysym.sym == SDLK_KP_ENTER ? "enter" : SDL_GetKeyName(e.key.keysym.sym);
                    if (input) settings.FeedKey(*input, name, down);
                    // A key that pressed a screen button is that button's alone.
                    const bool movesFocus = controls.MovesFocus(DesktopSettings::Lower(name));
                    if (down && !controls.KeyPressed(DesktopSettings::Lower(name)).empty() && !movesFocus) {
                        if (input) input->SwallowKey(DesktopSettings::Lower(name));
                        releaseAsked = true;
                    }
                    // F3 switches the frame-time display (saved with the desktop settings).
                    if (down && e.key.keysym.sym == SDLK_F3) settings.SetShowFrameTime(!settings.showFrameTime);
                    break;
                }
                case SDL_MOUSEMOTION:
                    if (!input) break;
                    if (captured && skipMotion)
                        skipMotion = false;
                    else if (captured)
                        input->AddMouseMotion(settings.MouseMotion(Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel))));
                    else
                        input->SetMousePosition(win.ToScreen(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (AdSandbox::OnScreen()) {
                        if (e.type == SDL_MOUSEBUTTONDOWN) adOverlay.Click(win.ToScreen(e.button.x, e.button.y));
                        break;
                    }
                    if (!input) break;
                    const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                    if (!captured) input->SetMousePosition(win.ToScreen(e.button.x, e.button.y));
                    if (b >= 0) input->SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION:
                    if (input) {
                        const int slot = fingers.Slot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                        if (slot >= 0)
                            input->SetTouch(slot, Vec2(e.tfinger.x * static_cast<float>(win.drawW), (1.0f - e.tfinger.y) * static_cast<float>(win.drawH)),
                                            e.type != SDL_FINGERUP);
                        if (e.type == SDL_FINGERUP) fingers.Free(e.tfinger.fingerId);
                    }
                    break;
                case SDL_MOUSEWHEEL:
                    if (!input) break;
                    input->AddMouseScroll(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
                    if (e.wheel.y != 0 && input->HasButton("NextWeapon")) input->RepressButton("NextWeapon");
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    if (!pad) pad = SDL_GameControllerOpen(e.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
                        SDL_GameControllerClose(pad);
                        pad = nullptr;
                        if (input) input->ReleaseAll();
                    }
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    if (input &&
                        !controls.PadButton(*input, SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)),
                                            e.type == SDL_CONTROLLERBUTTONDOWN)
                             .empty())
                        releaseAsked = true;
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    if (input)
                        controls.PadAxis(*input, SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis)),
                                         std::fmax(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f));
                    break;
                default: break;
            }
        }

        // The mouse looks around while the mission's controls are up and
        // the game runs; holding Alt frees it to click the on-screen
        // controls. A panel that opens by itself during play (an offer, the
        // end of the mission) keeps it captured, so the fight's clicks never
        // press the panel's buttons: Alt frees it there, and a screen the
        // player opened (Esc, Start, focus loss) frees it at once.
        bool playing = false;
        if (input && Time::timeScale > 0)
            for (ControlSet* s : input->controlSets())
                if (s->IsActive()) playing = true;
        if (playing) releaseAsked = false;
        // The sandbox's test ad on screen takes the mouse too.
        const bool wantCapture = input && !altHeld && !AdSandbox::OnScreen() && (playing || (captured && !releaseAsked));
        if (wantCapture != captured) {
            captured = wantCapture;
            SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
            if (captured) {
                // Whatever the free cursor did, and SDL's warp into the
                // window, is no look.
                SDL_FlushEvent(SDL_MOUSEMOTION);
                skipMotion = true;
            }
            input->SetMouseCaptured(captured);
        }

        // Frame pacing: the measured frame time, smoothed so that one late
        // frame does not jerk the game, and capped so a stall is no leap.
        const auto now = Clock::now();
        double dt = firstFrame ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
        last = now;
        smoothDt += (std::fmin(dt, 0.1) - smoothDt) * 0.2;
        if (fixedDt > 0) smoothDt = fixedDt;
        if (input) {
            Vec2 look = controls.LookMotion(static_cast<float>(smoothDt));
            if (look != Vec2(0, 0)) input->AddMouseMotion(settings.MouseMotion(look));
        }
        if (AdSandbox::OnScreen()) {
            // The game stands still under an ad; the ad runs on real time,
            // and its results and events arrive on the client's later frames.
            const double real = std::fmin(dt, 0.1);
            AdSandbox::AdvanceScreen(real);
            AdSandbox::Pump(real);
        } else {
            // The frame-time display lives across scene loads while it is switched on.
            if (settings.showFrameTime && !frameTime) {
                GameObject* go = engine.CreateObject("FrameTime");
                DontDestroyOnLoad(go);
                go->AddComponent<FPSDisplay>();
                frameTime = go;
            } else if (!settings.showFrameTime && frameTime) {
                Destroy(frameTime.get());
                frameTime.reset();
            }
            if (demo) demo->BeforeFrame(playing, Time::unscaledTime);
            engine.Frame(static_cast<float>(smoothDt));
            if (firstFrame) updated = Clock::now();
            if (recorder) recorder->FrameDone(playing, Time::unscaledTime);
            // --quality pins the level for the run: the settings panel's start
            // still applies and saves the saved level as it does, and the
            // client puts its own back before the frame is drawn.
            if (o.quality >= 0 && QualitySettings::GetQualityLevel() != std::clamp(o.quality, 0, QualitySettings::kLevelCount - 1))
                QualitySettings::SetQualityLevel(o.quality);
        }
        adOverlay.Update();
        renderer.Render(win.drawW, win.drawH, 0);
        if (firstFrame) {
            const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
            const auto drawn = Clock::now();
            std::printf("rifleman: first frame %.3f s after start (engine %.3f, window %.3f, renderer %.3f, scene %.3f, its first update %.3f, "
                        "drawing %.3f)\n",
                        seconds(start, drawn), seconds(start, engineUp), seconds(beforeWindow, windowUp), seconds(windowUp, rendererUp),
                        seconds(beforeScene, sceneUp), seconds(sceneUp, updated), seconds(updated, drawn));
            firstFrame = false;
        }
        if (!o.screenshot.empty() && std::chrono::duration<double>(Clock::now() - start).count() >= o.after) {
            std::vector<std::uint8_t> rgba;
            renderer.RenderToPixels(win.drawW, win.drawH, rgba);
            if (Screenshot::WritePng(o.screenshot, win.drawW, win.drawH, rgba, error))
                std::printf("rifleman: wrote %s (%dx%d)\n", o.screenshot.c_str(), win.drawW, win.drawH);
            else
                std::fprintf(stderr, "rifleman: %s\n", error.c_str());
            Application::Quit();
        }
        SDL_GL_SwapWindow(win.window);
        if (demo) {
            const auto swapped = Clock::now();
            demo->FrameDrawn(std::chrono::duration<double>(swapped - lastSwap).count(), Time::unscaledTime, renderer.stats().programsBuilt);
            lastSwap = swapped;
            if (demo->done()) Application::Quit();
        }
        SDL_DisplayMode mode{};
        const double refresh = SDL_GetWindowDisplayMode(win.window, &mode) == 0 ? mode.refresh_rate : 0;
        pacing.Frame(std::chrono::duration<double>(Clock::now() - now).count(), refresh);
        if (const int cap = demo ? 0 : pacing.Cap(settings.frameCap); cap > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / cap);
            const auto spent = Clock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
        if (settings.TakeChanges()) {
            // The settings panel saved them; they take effect from the next frame.
            settings.Apply();
            controls.ApplyPadBindings(settings.padBindings);
            Camera::fieldOfViewScale = settings.FieldOfViewScale();
            pacing.SetVsync(settings.vsync && SDL_GL_SetSwapInterval(1) == 0);
            if (!settings.vsync) SDL_GL_SetSwapInterval(0);
            SDL_SetWindowFullscreen(win.window, ModeFlags(settings.windowMode));
            win.UpdateSize();
            LogSettingsInForce(settings, win.window);
        }
    }
    GlRenderer::SetActive(nullptr);
    if (pad) SDL_GameControllerClose(pad);
    int status = 0;
    if (recorder) {
        if (recorder->Save(o.record, error)) {
            std::printf("rifleman: recorded %zu samples of the player's path to %s\n", recorder->samples(), o.record.c_str());
        } else {
            std::fprintf(stderr, "rifleman: %s\n", error.c_str());
            status = 1;
        }
    }
    if (demo) {
        if (!demo->error().empty()) {
            std::fprintf(stderr, "rifleman: timedemo %s: %s\n", o.timedemo.c_str(), demo->error().c_str());
            status = 1;
        } else {
            std::printf("rifleman: timedemo %s at %dx%d, %s quality: %s; peak memory %.0f MB; %d shader programs built in play\n", o.timedemo.c_str(),
                        win.drawW, win.drawH, QualityProfileFor(QualitySettings::GetQualityLevel()).name, demo->times().Report().c_str(),
                        PeakMegabytes(), demo->programsBuiltInPlay());
        }
        std::fflush(stdout);
    }
    if (!o.play.empty()) {
        std::printf("rifleman: --play %s: %d check(s) failed%s\n", o.play.c_str(), events.failures(), events.done() ? "" : ", not every line ran");
        if (events.failures() > 0 || !events.done()) return 1;
    }
    SDL_GL_DeleteContext(win.gl);
    SDL_DestroyWindow(win.window);
    SDL_Quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage();
        return 2;
    }
    // An explicit --headless comes before the display test, so it works the same on a machine that
    // has a display.
    if (o.headless) return PlayHeadless(o);
    if (!HaveDisplay()) {
        std::printf("rifleman: no display (DISPLAY and WAYLAND_DISPLAY unset); playing a scripted mission headless instead\n");
        return PlayHeadless(o);
    }
    return PlayWindowed(o);
}
