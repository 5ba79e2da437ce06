// The renderer on the largest mission level (JungleMode, level 6: the
// biggest environment with the most enemies) at 1280x720, offscreen on
// Mesa's llvmpipe, per quality level: a whole frame (game logic, drawing,
// and waiting for the rasteriser), with the 1%-low frame rate, draw calls,
// triangles and the process's peak resident memory. Also the first menu
// frame after launch. Run in Release: make bench.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MissionFrame.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/framework/AI.h"
#include "platform/framework/NPCAttack.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Screenshot.h"

namespace {

using namespace rifle;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;

// CPU time of every thread of the process (the rasteriser's too): on a
// shared machine it moves much less with the load than the frame rate.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

GlRenderer* Renderer() {
    std::string error;
    GlRenderer* r = Screenshot::Renderer(error);
    if (!r) Log::Error(error);
    return r;
}

// Launch to the first drawn frame of the menu: engine, Splash, its switch
// to the menu scene, one frame drawn and finished. Once per process: the
// first one is what a player waits for.
void BM_FirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        auto engine = missionframe::MakeHeadlessEngine();
        std::string error;
        const std::string menu = SceneManager::SceneNameAt(1).empty() ? SceneManager::SceneNameAt(0) : SceneManager::SceneNameAt(1);
        engine->LoadSceneFileNow(engine->ScenePath(menu), SceneManager::BuildIndexOf(menu), &error);
        engine->Frame(1.0f / 60.0f);
        GlRenderer* r = Renderer();
        if (!r) {
            state.SkipWithError("no OpenGL");
            return;
        }
        Screen::SetSize(kWidth, kHeight);
        std::vector<std::uint8_t> rgba;
        r->RenderToPixels(kWidth, kHeight, rgba);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["drawCalls"] = r->stats().drawCalls;
    }
}
BENCHMARK(BM_FirstMenuFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MissionFrame(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    // 1: an explosion 12 m ahead every second and four guns firing (the
    // player's, and three riflemen's flashes and tracers at their rate).
    const bool effects = state.range(1) != 0;
    auto engine = missionframe::MakeHeadlessEngine();
    if (const std::string error = missionframe::StartLargestLevel(30); !error.empty()) {
        state.SkipWithError(("mission set-up: " + error).c_str());
        return;
    }
    GlRenderer* r = Renderer();
    if (!r) {
        state.SkipWithError("no OpenGL");
        return;
    }
    const int oldQuality = QualitySettings::GetQualityLevel();
    QualitySettings::SetQualityLevel(quality);
    std::vector<std::uint8_t> warm;
    r->RenderToPixels(kWidth, kHeight, warm);  // uploads and target sizes
    std::vector<double> times;
    times.reserve(4096);
    const double cpu0 = ProcessCpuSeconds();
    long long frame = 0;
    std::vector<Transform*> shooters;
    for (AI* ai : AI::All())
        if (shooters.size() < 3 && ai->GetComponent<NPCAttack>()) shooters.push_back(ai->transform());
    const Template flash = Template::Get("MuzzleFlashEnemy"), tracer = Template::Get("Tracer");
    FPSPlayer* player = FindObjectOfType<FPSPlayer>();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (effects && player) {
            missionframe::FireAndExplode(*player, frame);
            const Transform* t = player->transform();
            if (frame % 8 == 0)
                for (Transform* s : shooters) {
                    const Vec3 from = s->position() + Vec3(0, 1.4f, 0);
                    Instantiate(flash, from, s->rotation());
                    Instantiate(tracer, from, QuatLookRotation(t->position() - from));
                }
        }
        ++frame;
        engine->Frame(1.0f / 60.0f);
        r->RenderOffscreen(kWidth, kHeight);
        r->Finish();
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const double cpuPerFrame = (ProcessCpuSeconds() - cpu0) / static_cast<double>(std::max<size_t>(1, times.size()));
    std::sort(times.begin(), times.end());
    const double mean = [&] {
        double s = 0;
        for (double t : times) s += t;
        return s / static_cast<double>(times.size());
    }();
    // The 1% low: the frame rate of the slowest 1% of frames.
    const size_t worst = std::max<size_t>(1, times.size() / 100);
    double slow = 0;
    for (size_t i = times.size() - worst; i < times.size(); ++i) slow += times[i];
    slow /= static_cast<double>(worst);
    state.counters["fps"] = 1.0 / mean;
    state.counters["fps1%low"] = 1.0 / slow;
    state.counters["cpuMsPerFrame"] = cpuPerFrame * 1000.0;
    state.counters["drawCalls"] = r->stats().drawCalls;
    state.counters["triangles"] = r->stats().triangles;
    state.counters["objects"] = r->stats().objects;
    state.counters["particles"] = r->stats().particles;
    state.counters["peakMB"] = PeakMegabytes();
    state.SetLabel(QualityProfileFor(quality).name);
    // RIFLEMAN_BENCH_PICTURES=DIR: the last frame measured, as a PNG, to see what was drawn.
    if (const char* dir = std::getenv("RIFLEMAN_BENCH_PICTURES")) {
        std::vector<std::uint8_t> rgba;
        r->RenderToPixels(kWidth, kHeight, rgba);
        std::string error;
        const std::string file = std::string(dir) + "/mission_frame_q" + std::to_string(quality) + (effects ? "_busy" : "") + ".png";
        if (!Screenshot::WritePng(file, kWidth, kHeight, rgba, error)) state.SkipWithError(error.c_str());
    }
    QualitySettings::SetQualityLevel(oldQuality);
}
// No window: render into an offscreen framebuffer of the same size.
BENCHMARK(BM_MissionFrame)->ArgsProduct({{0, 1, 2}, {0, 1}})->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
