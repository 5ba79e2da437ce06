// The mission scenes: loading each from its file (with its templates,
// assets and navigation mesh), and a mission frame of each scene's largest
// level (level 5: 15 riflemen, patrols walking; unaware, or alerted with
// every rifleman hunting the player) once the player has started it.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchEngine.h"
#include "MissionFrame.h"
#include "platform/engine/Template.h"
#include "platform/engine/Value.h"
#include "mission/GamePlay.h"
#include "mission/StartMissionObjective.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/AI.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/render/ParticleWorld.h"
#include "platform/engine/GameObject.h"
#include "state/GlobalConstant.h"

using namespace rifle;

namespace {

void LoadOrFail(Engine& engine, const std::string& scene, benchmark::State& state) {
    std::string error;
    if (!engine.LoadSceneFileNow(engine.ScenePath(scene), -1, &error)) state.SkipWithError(error.c_str());
}

// Caches cleared each time: templates and assets read from disk, as on the
// first visit to the scene.
void BM_LoadMissionSceneCold(benchmark::State& state, const char* scene) {
    auto engine = MakeBenchEngine();
    for (auto _ : state) {
        Template::ClearCache();
        Assets::ClearCache();
        LoadOrFail(*engine, scene, state);
    }
}

// A retry or a second mission: templates and assets already cached.
void BM_LoadMissionSceneWarm(benchmark::State& state, const char* scene) {
    auto engine = MakeBenchEngine();
    LoadOrFail(*engine, scene, state);
    for (auto _ : state) LoadOrFail(*engine, scene, state);
}

// alerted: the first shot has been fired and every rifleman hunts the
// player (kept alive, so the fight goes on). effects: besides, the player's
// gun fires all the time (flash, shell, tracer, impacts) and an explosion
// (pool entry 18: fireball, smoke, sparks, debris, dust, light) goes off
// 12 m ahead every second, while the riflemen shoot back with theirs.
void BM_MissionFrameLargestLevel(benchmark::State& state, const char* scene, bool alerted, bool effects = false) {
    auto engine = MakeBenchEngine();
    GlobalConstant::selectedlevel = 5;
    GlobalConstant::currentChapterPlay = std::string(scene) == "JungleMode" ? 1 : 0;
    LoadOrFail(*engine, scene, state);
    engine->Frame(1.0f / 60.0f);
    if (GameObject* panel = GameObject::Find("/MissionUI/Canvas/Objective"))
        if (auto* objective = panel->GetComponent<StartMissionObjective>()) objective->StartMission();
    for (int i = 0; i < 60; ++i) engine->Frame(1.0f / 60.0f);
    // Keep the mission running: no success, no game over.
    GlobalConstant::targetKill = 1 << 30;
    GlobalConstant::isFirstShootFire = alerted;
    if (alerted)
        for (AI* ai : AI::All()) ai->huntPlayer = true;
    FPSPlayer* player = FindObjectOfType<FPSPlayer>();
    GamePlay* mission = FindObjectOfType<GamePlay>();
    if (mission) mission->recoverhealthCount = 1;  // no near-death panel stopping time
    long long frame = 0;
    double live = 0;
    for (auto _ : state) {
        if (player) player->hitPoints = player->maximumHitPoints;
        if (effects && player) missionframe::FireAndExplode(*player, frame);
        engine->Frame(1.0f / 60.0f);
        if (ParticleWorld* pw = GetSystem<ParticleWorld>()) live += pw->liveParticles();
        ++frame;
    }
    state.counters["particles"] = frame > 0 ? live / static_cast<double>(frame) : 0.0;
    const TypeDesc* ai = TypeRegistry::Find("AI");
    state.counters["soldiers"] = ai ? static_cast<double>(FindObjectsOfType(*ai).size()) : 0.0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_LoadMissionSceneCold, DesertMode, "DesertMode")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMissionSceneCold, JungleMode, "JungleMode")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMissionSceneCold, GamePlay, "GamePlay")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMissionSceneWarm, DesertMode, "DesertMode")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMissionSceneWarm, JungleMode, "JungleMode")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMissionSceneWarm, GamePlay, "GamePlay")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MissionFrameLargestLevel, DesertMode_unaware, "DesertMode", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MissionFrameLargestLevel, DesertMode_alerted, "DesertMode", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MissionFrameLargestLevel, JungleMode_alerted, "JungleMode", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MissionFrameLargestLevel, GamePlay_alerted, "GamePlay", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MissionFrameLargestLevel, DesertMode_alerted_effects, "DesertMode", true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MissionFrameLargestLevel, JungleMode_alerted_effects, "JungleMode", true, true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
