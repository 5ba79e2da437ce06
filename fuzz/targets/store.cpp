// The saved-data file: any bytes as prefs.db. Opening never crashes, and a
// store that opened keeps what is written to it across a restart.

#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

namespace {

int FuzzStore(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    rifle::Log::SetEcho(false);
    const fs::path dir = fs::path(rifle::fuzz::ScratchDir()) / "store";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    bool kept = false;
    {
        rifle::KeyValueStore store;
        kept = store.Open(path) && !store.ReadOnly();
        store.GetInt("coins");
        store.GetString("PurchasedItem");
        store.SetInt("coins", 600);
        store.SetString("fuzz", "x");
    }
    if (kept) {
        rifle::KeyValueStore again;
        if (!again.Open(path) || again.GetInt("coins") != 600 || again.GetString("fuzz") != "x") __builtin_trap();
    }
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(store, FuzzStore)
