#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeyCount = 1000;  // about what a long campaign save holds

std::string KeyName(int i) { return "mission." + std::to_string(i) + ".bestTime"; }

void Fill(rifle::KeyValueStore& store) {
    for (int i = 0; i < kKeyCount; ++i) {
        store.SetInt(KeyName(i), i);
        store.SetString(KeyName(i) + ".name", "Operation " + std::to_string(i));
    }
}

// A file-backed store in its own temp folder, removed afterwards.
class FileStore {
public:
    FileStore() {
        std::string pattern = (fs::temp_directory_path() / "rifleman-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store.Open((dir_ / "prefs.db").string());
    }
    ~FileStore() {
        store.Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    rifle::KeyValueStore store;

private:
    fs::path dir_;
};

void BM_GetIntHit(benchmark::State& state) {
    FileStore fixture;
    Fill(fixture.store);
    const std::string key = KeyName(kKeyCount / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.store.GetInt(key));
    }
}
BENCHMARK(BM_GetIntHit);

void BM_GetStringHit(benchmark::State& state) {
    FileStore fixture;
    Fill(fixture.store);
    const std::string key = KeyName(kKeyCount / 2) + ".name";
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.store.GetString(key));
    }
}
BENCHMARK(BM_GetStringHit);

void BM_GetIntMiss(benchmark::State& state) {
    FileStore fixture;
    Fill(fixture.store);
    const std::string key = "mission.unknown.bestTime";
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.store.GetInt(key, -1));
    }
}
BENCHMARK(BM_GetIntMiss);

void BM_SetIntFileBacked(benchmark::State& state) {
    FileStore fixture;
    Fill(fixture.store);
    int i = 0;
    for (auto _ : state) {
        fixture.store.SetInt(KeyName(i % kKeyCount), i + 1);  // never the value already stored
        ++i;
    }
}
BENCHMARK(BM_SetIntFileBacked);

void BM_SetStringFileBacked(benchmark::State& state) {
    FileStore fixture;
    Fill(fixture.store);
    // Values must change: SQLite skips the page write when a row is rewritten unchanged.
    const std::string values[] = {"Sergeant Vasquez, 3rd Rifles", "Corporal Hale, 2nd Rifles"};
    int i = 0;
    for (auto _ : state) {
        fixture.store.SetString(KeyName(i % kKeyCount) + ".name", values[(i / kKeyCount) % 2]);
        ++i;
    }
}
BENCHMARK(BM_SetStringFileBacked);

// What a won mission saves: the pay, the unlock and five bests, set one by
// one (a sync each) or in one batch (one sync), as the game does.
void BM_MissionEndSaves(benchmark::State& state) {
    FileStore fixture;
    Fill(fixture.store);
    const bool batched = state.range(0) != 0;
    const char* keys[] = {"Coins", "UnlockLevel", "Best_0_1_Stars", "Best_0_1_Accuracy", "Best_0_1_HeadShots",
                          "Best_0_1_Health", "Best_0_1_Time"};
    int round = 0;
    for (auto _ : state) {
        std::optional<rifle::KeyValueStore::Batch> together;
        if (batched) together.emplace(fixture.store);
        for (const char* key : keys) fixture.store.SetInt(key, ++round);
    }
}
BENCHMARK(BM_MissionEndSaves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening the store at start-up: the full integrity check, the schema and
// journal set-up and the load into the mirror, on a store of 1,000 keys.
void BM_OpenThousandKeys(benchmark::State& state) {
    FileStore fixture;
    for (int i = 0; i < kKeyCount; ++i) fixture.store.SetInt(KeyName(i), i);
    const std::string path = fixture.store.Path();
    fixture.store.Close();
    rifle::KeyValueStore store;
    for (auto _ : state) {
        store.Open(path);
        store.Close();
    }
}
BENCHMARK(BM_OpenThousandKeys)->Unit(benchmark::kMicrosecond);

// The two checks alone on the same 1,000 keys: what the full check costs
// over the quick one.
void BM_Check(benchmark::State& state, const char* pragma) {
    FileStore fixture;
    for (int i = 0; i < kKeyCount; ++i) fixture.store.SetInt(KeyName(i), i);
    const std::string path = fixture.store.Path();
    fixture.store.Close();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
BENCHMARK_CAPTURE(BM_Check, quick_check, "PRAGMA quick_check")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Check, integrity_check, "PRAGMA integrity_check")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rifle::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
