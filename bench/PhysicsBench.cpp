// A physics frame of a busy level: 200 dynamic bodies on a floor, 50
// trigger volumes among them and 100 ray casts from game code, one fixed
// step per frame. And what a level's static scenery costs a step.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace rifle;

namespace {

// Game code that looks around: 100 rays a frame, down onto the bodies and
// across the level.
class RayCaster : public Component {
public:
    int hits = 0;
    void Update() override {
        RaycastHit hit;
        for (int i = 0; i < 100; ++i) {
            float x = static_cast<float>(i % 10) * 3 - 14;
            float z = static_cast<float>(i / 10) * 3 - 14;
            Vec3 origin = i % 2 ? Vec3(x, 10, z) : Vec3(-30, 0.5f, z);
            Vec3 dir = i % 2 ? Vec3(0, -1, 0) : Vec3(1, 0, 0.05f);
            hits += Physics::Raycast(origin, dir, hit, 100);
        }
    }
    static void Describe(TypeInfo<RayCaster>&) {}
};
RIFLEMAN_COMPONENT(RayCaster);

struct Level {
    std::unique_ptr<Engine> engine;
    RayCaster* caster = nullptr;
};

// 200 bodies in two layers of 10 × 10 (boxes and balls), 50 trigger boxes
// over the same ground. sleeping: whether resting bodies may fall asleep.
Level MakeLevel(bool sleeping) {
    Log::SetEcho(false);
    EngineOptions o;
    o.useDataDir = false;
    Level level;
    level.engine = std::make_unique<Engine>(o);
    Engine& e = *level.engine;

    GameObject* floor = e.CreateObject("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    for (int i = 0; i < 200; ++i) {
        GameObject* go = e.CreateObject("Body");
        int layer = i / 100, k = i % 100;
        go->transform()->SetPosition({static_cast<float>(k % 10) * 3 - 14 + 0.1f * layer, 0.5f + 1.2f * layer,
                                      static_cast<float>(k / 10) * 3 - 14});
        if (i % 2) go->AddComponent<SphereCollider>();
        else go->AddComponent<BoxCollider>();
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        if (!sleeping) rb->SetSleepThreshold(0);
    }
    for (int i = 0; i < 50; ++i) {
        GameObject* go = e.CreateObject("Zone");
        go->transform()->SetPosition({static_cast<float>(i % 10) * 3 - 14.5f, 1, static_cast<float>(i / 10) * 6 - 14});
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize({2, 2, 2});
        c->SetTrigger(true);
    }
    level.caster = e.CreateObject("Eyes")->AddComponent<RayCaster>();
    // Let the stacks settle (and, when allowed, fall asleep).
    for (int i = 0; i < 300; ++i) e.Frame(Time::fixedDeltaTime);
    return level;
}

void BM_PhysicsFrame(benchmark::State& state) {
    Level level = MakeLevel(state.range(0) != 0);
    for (auto _ : state) level.engine->Frame(Time::fixedDeltaTime);
    benchmark::DoNotOptimize(level.caster->hits);
}
// Arg 0: bodies never sleep (every body simulated every step); 1: settled.
BENCHMARK(BM_PhysicsFrame)->ArgName("sleeping")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Only the 100 rays, outside the step.
void BM_Raycasts(benchmark::State& state) {
    Level level = MakeLevel(true);
    for (auto _ : state) level.caster->Update();
    benchmark::DoNotOptimize(level.caster->hits);
}
BENCHMARK(BM_Raycasts)->Unit(benchmark::kMicrosecond);


// Keeps its body moving: a new velocity each physics step.
class Mover : public Component {
public:
    Rigidbody* body = nullptr;
    float phase = 0;
    void FixedUpdate() override {
        phase += Time::fixedDeltaTime;
        body->SetVelocity({std::cos(phase) * 3, 0, std::sin(phase) * 3});
    }
    static void Describe(TypeInfo<Mover>&) {}
};
RIFLEMAN_COMPONENT(Mover);

// One physics step of 500 static colliders (crates and walls in a yard of
// their own, 5 deep under level groups) and 50 moving bodies on a floor,
// against the same step once the 500 are gone. "ratio" is with / without:
// 1 when static scenery costs nothing after the first step.
void BM_StaticSceneryStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Log::SetEcho(false);
    EngineOptions o;
    o.useDataDir = false;
    auto engine = std::make_unique<Engine>(o);
    Engine& e = *engine;
    Time::fixedDeltaTime = 1.0f / 50.0f;
    GameObject* floor = e.CreateObject("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    GameObject* scenery = e.CreateObject("Scenery");
    scenery->transform()->SetPosition({100, 0, 0});
    for (int g = 0; g < 100; ++g) {
        Transform* parent = scenery->transform();
        for (int d = 0; d < 5; ++d) {
            GameObject* go = e.CreateObject("Crate");
            go->transform()->SetParent(parent, false);
            go->transform()->SetLocalPosition(d == 0 ? Vec3(static_cast<float>(g % 10) * 6, 0.5f, static_cast<float>(g / 10) * 6) : Vec3(0, 1.1f, 0));
            go->AddComponent<BoxCollider>();
            parent = go->transform();
        }
    }
    for (int i = 0; i < 50; ++i) {
        GameObject* go = e.CreateObject("Ball");
        go->transform()->SetPosition({static_cast<float>(i % 10) * 3 - 14, 0.5f, static_cast<float>(i / 10) * 3 - 7});
        go->AddComponent<SphereCollider>();
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->SetSleepThreshold(0);
        Mover* m = go->AddComponent<Mover>();
        m->body = rb;
        m->phase = static_cast<float>(i);
    }
    for (int i = 0; i < 10; ++i) e.Frame(Time::fixedDeltaTime);
    double with = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        e.Frame(Time::fixedDeltaTime);
        auto t1 = Clock::now();
        with += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    DestroyImmediate(scenery);
    for (int i = 0; i < 10; ++i) e.Frame(Time::fixedDeltaTime);
    auto t0 = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) e.Frame(Time::fixedDeltaTime);
    double without = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["ratio"] = with / without;
}
BENCHMARK(BM_StaticSceneryStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
