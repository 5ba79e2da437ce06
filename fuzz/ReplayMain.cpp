// Replays a target's corpus as a regression test: fuzz_replay NAME DIR...
// feeds every file under each DIR to the target, in name order.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace rifle::fuzz {
// Maps each target's name to its callable entry; main looks up the first argument here.
std::map<std::string, Entry>& Targets();
}

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET DIR...\n");
        return 2;
    }
    auto& targets = rifle::fuzz::Targets();
    auto it = targets.find(argv[1]);
    if (it == targets.end()) {
        std::fprintf(stderr, "fuzz_replay: no target '%s'\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i)
        for (const auto& e : fs::recursive_directory_iterator(argv[i]))
            if (e.is_regular_file()) files.push_back(e.path());
    // Directory iteration has no specified order, so sorting by full path makes runs repeatable
    // and a failure easier to place.
    std::sort(files.begin(), files.end());
    // An empty corpus exits with 1, so a wrong or empty folder cannot pass as a good run.
    if (files.empty()) {
        std::fprintf(stderr, "fuzz_replay: no corpus files for '%s'\n", argv[1]);
        return 1;
    }
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The result is ignored: a target reports failure by trapping, which ends the process
        // before the summary prints.
        it->second(bytes.data(), bytes.size());
    }
    std::printf("fuzz_replay %s: %zu inputs\n", argv[1], files.size());
    return 0;
}
