// The owned-guns list: the player's weapons read it every frame, so the
// read (store lookup, Base64 decode, int unpacking) is the cost that counts.

#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "platform/engine/KeyValueStore.h"
#include "state/StoredArrays.h"

namespace {

void BM_GetPurchasedList(benchmark::State& state) {
    rifle::Prefs().OpenInMemory();
    std::vector<int> items(static_cast<std::size_t>(state.range(0)));
    std::iota(items.begin(), items.end(), 0);
    StoredArrays::SetIntArray("PurchasedItem", items);
    for (auto _ : state) benchmark::DoNotOptimize(StoredArrays::GetIntArray("PurchasedItem", 0, 1));
}
BENCHMARK(BM_GetPurchasedList)->Arg(1)->Arg(4)->Arg(12);

void BM_SetPurchasedList(benchmark::State& state) {
    rifle::Prefs().OpenInMemory();
    std::vector<int> items(static_cast<std::size_t>(state.range(0)));
    std::iota(items.begin(), items.end(), 0);
    for (auto _ : state) benchmark::DoNotOptimize(StoredArrays::SetIntArray("PurchasedItem", items));
}
BENCHMARK(BM_SetPurchasedList)->Arg(12);

}  // namespace

BENCHMARK_MAIN();
