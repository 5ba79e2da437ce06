// Engine core costs: Update dispatch, a frame with many pending delayed
// calls, loading a large scene file, world positions in deep hierarchies,
// a frame where few components update, and spawning a template.

#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Template.h"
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


using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Reading the world position of 10,000 objects (2,000 chains 5 deep), with
// a tenth of them moved this frame, against the same reads and writes on a
// flat array of positions. "ratio" is hierarchy time / flat time.
// Arg 0: every tenth object is set (each other chain's root, so half the
// objects' world poses change); arg 1: every tenth chain's root is set, so a
// tenth of the world poses change.
void BM_WorldPositions(benchmark::State& state) {
    const std::size_t stride = state.range(0) == 0 ? 10 : 50;
    auto engine = MakeBenchEngine();
    constexpr int kChains = 2000, kDepth = 5;
    std::vector<Transform*> all;
    for (int c = 0; c < kChains; ++c) {
        Transform* parent = nullptr;
        for (int d = 0; d < kDepth; ++d) {
            Transform* t = engine->CreateObject("T")->transform();
            if (parent) t->SetParent(parent, false);
            t->SetLocalPosition({1, static_cast<float>(d), 0});
            t->SetLocalEulerAngles({0, 10.0f * d, 0});
            all.push_back(t);
            parent = t;
        }
    }
    std::vector<Vec3> flat(all.size(), Vec3(1, 0, 0));
    double ours = 0, base = 0;
    float step = 0;
    for (auto _ : state) {
        step += 0.001f;
        auto t0 = Clock::now();
        for (std::size_t i = 0; i < all.size(); i += stride) all[i]->SetLocalPosition({1, step, 0});
        Vec3 sum(0);
        for (Transform* t : all) sum += t->position();
        benchmark::DoNotOptimize(sum);
        auto t1 = Clock::now();
        for (std::size_t i = 0; i < flat.size(); i += 10) flat[i] = Vec3(1, step, 0);
        Vec3 sum2(0);
        for (const Vec3& p : flat) sum2 += p;
        benchmark::DoNotOptimize(sum2);
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        base += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["ratio"] = ours / base;
    state.counters["ns_per_object"] = ours * 1e9 / (static_cast<double>(state.iterations()) * all.size());
}
BENCHMARK(BM_WorldPositions)->ArgName("tenthOfChains")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Has no per-frame callbacks of its own.
class Idle : public Component {
public:
    int value = 0;
    static void Describe(TypeInfo<Idle>& t) { t.field("value", &Idle::value); }
};
RIFLEMAN_COMPONENT(Idle);

// A frame of 10,000 components of which 1,000 override Update, against a
// frame of those 1,000 alone (the 9,000 others destroyed). "ratio" is
// full / alone: 1 when the idle ones cost nothing.
void BM_FrameFewUpdate(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    Time::fixedDeltaTime = 1000;
    std::vector<Idle*> idle;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = engine->CreateObject("S");
        go->AddComponent<Spinner>();
        for (int k = 0; k < 9; ++k) idle.push_back(go->AddComponent<Idle>());
    }
    engine->Frame(1.0f / 60.0f);
    double full = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engine->Frame(1.0f / 60.0f);
        auto t1 = Clock::now();
        full += Seconds(t0, t1);
        state.SetIterationTime(Seconds(t0, t1));
    }
    for (Idle* c : idle) DestroyImmediate(c);
    engine->Frame(1.0f / 60.0f);
    const auto frames = std::max<benchmark::IterationCount>(state.iterations(), 1);
    auto t0 = Clock::now();
    for (benchmark::IterationCount i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    double alone = Seconds(t0, Clock::now()) * static_cast<double>(state.iterations()) / static_cast<double>(frames);
    state.counters["ratio"] = full / alone;
}
BENCHMARK(BM_FrameFewUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Spawning and destroying a template of 20 objects (a root, four squads of
// four under it, each object with a component and fields), with the frame
// that sweeps it. "us_per_object" is the cost of one object.
void BM_SpawnTemplate(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "rifleman-bench-template";
    std::filesystem::create_directories(dir / "scenes" / "templates");
    std::filesystem::copy_file(std::string(RIFLEMAN_CONTENT_DIR) + "/scenes/project.json", dir / "scenes" / "project.json",
                               std::filesystem::copy_options::overwrite_existing);
    {
        Json squads = Json::array();
        for (int s = 0; s < 4; ++s) {
            Json members = Json::array();
            for (int m = 0; m < 2; ++m)
                members.push_back(Json{{"name", "Man" + std::to_string(m)},
                                       {"position", {m, 0, 1}},
                                       {"components", Json::array({Json{{"type", "Idle"}, {"value", m}}})}});
            members.push_back(Json{{"name", "Gun"}, {"components", Json::array({Json{{"type", "Spinner"}, {"angle", 2}}})}});
            squads.push_back(Json{{"name", "Squad" + std::to_string(s)}, {"position", {s * 4, 0, 0}},
                                  {"rotation", {0, s * 90, 0}},
                                  {"components", Json::array({Json{{"type", "Idle"}, {"value", s}}})},
                                  {"children", members}});
        }
        for (int s = 0; s < 3; ++s)
            squads.push_back(Json{{"name", "Marker" + std::to_string(s)}, {"components", Json::array({Json{{"type", "Idle"}}})}});
        Json root{{"name", "Patrol"}, {"components", Json::array({Json{{"type", "Idle"}}})}, {"children", squads}};
        std::ofstream(dir / "scenes" / "templates" / "Patrol.template.json") << root.dump(2);
    }
    Log::SetEcho(false);
    EngineOptions o;
    o.useDataDir = false;
    o.contentDir = dir.string();
    auto engine = std::make_unique<Engine>(o);
    Time::fixedDeltaTime = 1000;
    Template patrol = Template::Get("Patrol");
    int objects = 0;
    engine->Walk([&](GameObject*) { return false; }, true);
    {
        GameObject* probe = Instantiate(patrol);
        engine->Walk([&](GameObject*) { ++objects; return false; }, true);
        Destroy(probe);
        engine->Frame(1.0f / 60.0f);
    }
    for (auto _ : state) {
        GameObject* go = Instantiate(patrol, Vec3(1, 0, 0), QuatIdentity());
        Destroy(go);
        engine->Frame(1.0f / 60.0f);
    }
    state.counters["objects"] = objects;
    state.counters["us_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * objects * 1e-6,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SpawnTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
