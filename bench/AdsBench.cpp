// The sandbox ad networks' share of a frame: the pump with nothing waiting,
// and with loads waiting their delay (the menu's AppLovin retries keep one
// or two in flight); and a pause panel's whole priority walk with nothing
// loaded (run in Release).

#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "ads/AdsCaller.h"
#include "platform/adnetworks/AdMob.h"
#include "platform/adnetworks/AdSandbox.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/adnetworks/VideoAdNetwork.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

using namespace rifle;

namespace {

void BM_PumpWithLoadsWaiting(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    for (int i = 0; i < state.range(0); ++i) AdSandbox::Later(1e9, [] {});
    for (auto _ : state) AdSandbox::Pump(1.0 / 60.0);
}
BENCHMARK(BM_PumpWithLoadsWaiting)->Arg(0)->Arg(2)->Arg(16);

// One activation of a pause caller on the default priorities: AdMob asked
// (and a load started), the video network asked, AppLovin asked and
// preloaded. The loads it starts are dropped between iterations.
void BM_PauseWalkNothingLoaded(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    Application::OverrideReachability([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
    GameObject* go = engine->CreateObject("Pause");
    go->SetActive(false);
    auto* caller = go->AddComponent<AdsCaller>();
    caller->adLocation = AdLocation::Pause;
    for (auto _ : state) {
        caller->count = 0;
        go->SetActive(true);
        go->SetActive(false);
        state.PauseTiming();
        AdSandbox::Reset();
        state.ResumeTiming();
    }
    Application::OverrideReachability({});
}
BENCHMARK(BM_PauseWalkNothingLoaded);

}  // namespace

BENCHMARK_MAIN();
