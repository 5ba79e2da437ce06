// A frame of the arena with the player and N active enemies: sight checks,
// navigation, shooting, with the game's hooks installed and the enemies
// alerted (run in Release, one core). The cost per enemy is the slope
// between N = 0 and N = 50.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchEngine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/framework/AI.h"
#include "platform/framework/FPSPlayer.h"
#include "state/GlobalConstant.h"

using namespace rifle;

static void BM_ArenaFrame(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    std::string error;
    if (!engine->LoadSceneFileNow(engine->contentDir() + "/scenes/Arena.scene.json", -1, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (const char* g : {"Guard1", "Guard2", "Guard3", "Guard4"}) DestroyImmediate(engine->FindAny(g));
    GlobalConstant::isObjectivePannel = false;
    GlobalConstant::isGameOver = GlobalConstant::isSuccess = GlobalConstant::isLastBullet = false;
    const int n = static_cast<int>(state.range(0));
    Template rifleman = Template::Get("Rifleman");
    for (int i = 0; i < n; ++i) {
        // Five ranks of ten across the far half, facing the player.
        Vec3 at{-22.5f + 5.0f * (i % 10), 0, 2.0f + 5.0f * (i / 10)};
        GameObject* e = Instantiate(rifleman, at, QuatFromEuler({0, 180, 0}));
        e->name = "Enemy" + std::to_string(i);
        if (i % 2 == 0) e->GetComponent<AI>()->huntPlayer = true;
    }
    engine->Frame(1.0f / 60);
    if (FPSPlayer* p = FPSPlayer::Find()) p->invulnerable = true;
    GlobalConstant::isFirstShootFire = true;  // the fight is on: everyone may see
    for (int i = 0; i < 180; ++i) engine->Frame(1.0f / 60);
    GlobalConstant::isFirstShootFire = true;
    for (auto _ : state) engine->Frame(1.0f / 60);
    state.counters["enemies"] = n;
}
BENCHMARK(BM_ArenaFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
