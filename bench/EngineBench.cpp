// Engine core costs: Update dispatch, a frame with many pending delayed
// calls, and loading a large scene file.

#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeInfo.h"

using namespace rifle;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    int calls = 0;
    void Update() override { angle += 0.5f; }
    void Tick() { ++calls; }
    static void Describe(TypeInfo<Spinner>& t) { t.field("angle", &Spinner::angle).operation("Tick", &Spinner::Tick); }
};
RIFLEMAN_COMPONENT(Spinner);

// Cost of one frame with N updating components, reported per Update call.
void BM_UpdateDispatch(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n / 10; ++i) {
        GameObject* go = engine->CreateObject("S");
        for (int k = 0; k < 10; ++k) go->AddComponent<Spinner>();
    }
    Time::fixedDeltaTime = 1000;  // keep physics steps out of the measure
    engine->Frame(1.0f / 60.0f);
    for (auto _ : state) engine->Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame while 10,000 delayed calls wait (a few fall due each frame).
void BM_FrameWithPendingDelayedCalls(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    Time::fixedDeltaTime = 1000;
    std::vector<Spinner*> spinners;
    GameObject* go = engine->CreateObject("S");
    for (int i = 0; i < 100; ++i) spinners.push_back(go->AddComponent<Spinner>());
    const int pending = static_cast<int>(state.range(0));
    for (int i = 0; i < pending; ++i) spinners[static_cast<size_t>(i % 100)]->InvokeRepeating("Tick", 1.0f + (i % 1000) * 0.01f, 10.0f);
    engine->Frame(1.0f / 60.0f);
    for (auto _ : state) engine->Frame(1.0f / 60.0f);
    state.counters["pending"] = static_cast<double>(engine->scheduler().PendingCount());
}
BENCHMARK(BM_FrameWithPendingDelayedCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Loading a scene file of N objects (each with a component and fields).
void BM_LoadSceneFile(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    const int n = static_cast<int>(state.range(0));
    std::string path = (std::filesystem::temp_directory_path() / "rifleman-bench-scene.json").string();
    {
        Json objects = Json::array();
        for (int i = 0; i < n / 10; ++i) {
            Json parent{{"name", "Group" + std::to_string(i)}, {"position", {i, 0, 0}}, {"children", Json::array()}};
            parent["components"] = Json::array({Json{{"type", "Spinner"}, {"angle", 1.5}}});
            for (int k = 0; k < 9; ++k)
                parent["children"].push_back(Json{{"name", "Item" + std::to_string(k)},
                                                  {"rotation", {0, k * 10, 0}},
                                                  {"components", Json::array({Json{{"type", "Spinner"}, {"angle", k}}})}});
            objects.push_back(parent);
        }
        std::ofstream(path) << Json{{"objects", objects}}.dump(2);
    }
    for (auto _ : state) {
        std::string error;
        if (!engine->LoadSceneFileNow(path, -1, &error)) state.SkipWithError(error.c_str());
        state.PauseTiming();
        engine->Frame(1.0f / 60.0f);  // sweep the scene that was replaced
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(n);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSceneFile)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
