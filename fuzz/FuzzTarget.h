#pragma once
// One fuzz target per file under targets/. Each defines its entry point with
// RIFLEMAN_FUZZ_TARGET(name): built with libFuzzer (make fuzz) it is the
// program's LLVMFuzzerTestOneInput; in the normal test build every target
// lands in one replay program that feeds it the files of corpus/<name>/.

#include <cstddef>
#include <cstdint>
#include <string>

namespace rifle::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);
bool Register(const char* name, Entry entry);

// A content folder of the game's own scenes and assets (the source tree).
std::string ContentDir();
// A scratch folder for this process, made on first use.
std::string ScratchDir();

}  // namespace rifle::fuzz

#ifdef RIFLEMAN_LIBFUZZER
#define RIFLEMAN_FUZZ_TARGET(name, fn) \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fn(data, size); }
#else
#define RIFLEMAN_FUZZ_TARGET(name, fn) [[maybe_unused]] static const bool rifleman_fuzz_##name = ::rifle::fuzz::Register(#name, fn);
#endif

namespace rifle {
class Engine;
}

namespace rifle::fuzz {
// One engine for the whole process, on `contentDir` (the game's own when
// empty), with saved data in memory.
Engine& SharedEngine(const std::string& contentDir = "");
// Replaces the active scene with an empty one, ends a frame and drops the
// delayed calls and routines left, so what an input built is freed before
// the next (the fuzzer's leak check runs only
// for inputs that leave more allocations than they free).
void EmptyScene(Engine& engine);
// A content folder in the scratch folder with the game's project file and
// assets, for targets that write scene files of their own.
std::string ScratchContent();
// The world stays finite: traps unless the position and rotation of every
// player, camera and rigid body in the loaded scenes are finite numbers.
void CheckWorldFinite(Engine& engine);
}  // namespace rifle::fuzz
