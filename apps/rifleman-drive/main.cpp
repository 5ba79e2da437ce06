// rifleman-drive: runs the game headless with a fixed frame time and seed,
// reads JSON-lines commands from stdin or a script file, and answers each
// with one JSON line. See docs/automation.md.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/automation/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace {

struct Options {
    std::string dataDir;
    std::string scene;
    std::string script;
    std::uint64_t seed = 0;
    float dt = 1.0f / 60.0f;
    bool check = false;
    bool tempData = false;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: rifleman-drive [--data-dir DIR | --temp-data] [--seed N] [--dt SECONDS] [--scene NAME]\n"
                 "                      [--check] [SCRIPT.jsonl]\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        try {
            if (a == "--data-dir" && (v = next())) o.dataDir = v;
            else if (a == "--seed" && (v = next())) o.seed = std::stoull(v);
            else if (a == "--dt" && (v = next())) o.dt = std::stof(v);
            else if (a == "--scene" && (v = next())) o.scene = v;
            else if (a == "--check") o.check = true;
            else if (a == "--temp-data") o.tempData = true;
            else if (a == "--help" || a == "-h") return false;
            else if (!a.empty() && a[0] != '-' && o.script.empty()) o.script = a;
            else {
                std::fprintf(stderr, "rifleman-drive: bad option '%s'\n", a.c_str());
                return false;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "rifleman-drive: bad value for %s\n", a.c_str());
            return false;
        }
    }
    if (!(o.dt > 0)) {
        std::fprintf(stderr, "rifleman-drive: --dt must be above 0\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace rifle;
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage();
        return 2;
    }
    std::string tempDir;
    if (opt.tempData) {
        std::string pattern = (std::filesystem::temp_directory_path() / "rifleman-drive-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("rifleman-drive: mkdtemp");
            return 2;
        }
        tempDir = opt.dataDir = pattern;
    }

    std::ifstream file;
    if (!opt.script.empty()) {
        file.open(opt.script);
        if (!file) {
            std::fprintf(stderr, "rifleman-drive: cannot read %s\n", opt.script.c_str());
            return 2;
        }
    }
    std::istream& in = opt.script.empty() ? std::cin : file;

    Log::SetEcho(false);
    Automation::StartLogCapture();
    Automation::SetFrameTime(opt.dt);
    int failures = 0;
    {
        Engine engine(EngineOptions{opt.dataDir, "", opt.seed, true, true});
        std::string first = opt.scene.empty() ? SceneManager::SceneNameAt(0) : opt.scene;
        std::string error;
        if (first.empty() || !engine.LoadSceneFileNow(engine.ScenePath(first), SceneManager::BuildIndexOf(first), &error))
            std::fprintf(stderr, "rifleman-drive: first scene '%s' did not load: %s\n", first.c_str(), error.c_str());

        std::string line;
        long lineNo = 0;
        while (!Automation::QuitRequested() && std::getline(in, line)) {
            ++lineNo;
            if (line.find_first_not_of(" \t\r") == std::string::npos || line.rfind("//", 0) == 0) continue;
            Json cmd;
            Json reply;
            Json expect, expectError, expectContains;
            try {
                cmd = Json::parse(line);
            } catch (const Json::parse_error& e) {
                reply = Json{{"ok", false}, {"error", std::string("malformed command: ") + e.what()}};
            }
            if (reply.is_null()) {
                // Scenario expectations are checked here, never passed on.
                if (cmd.is_object()) {
                    for (const char* k : {"expect", "expect_error", "expect_contains"}) {
                        if (!cmd.contains(k)) continue;
                        (std::string(k) == "expect" ? expect : std::string(k) == "expect_error" ? expectError : expectContains) = cmd[k];
                        cmd.erase(k);
                    }
                }
                reply = Automation::Execute(cmd);
            }
            std::cout << reply.dump() << "\n" << std::flush;

            std::string problem;
            bool ok = reply.value("ok", false);
            if (!expectError.is_null()) {
                if (ok) problem = "expected an error";
                else if (expectError.is_string() && reply["error"].get<std::string>().find(expectError.get<std::string>()) == std::string::npos)
                    problem = "error does not mention " + expectError.dump();
            } else if (!ok && (!expect.is_null() || !expectContains.is_null() || opt.check)) {
                problem = "command failed";
            } else if (!expect.is_null() && !Automation::Matches(reply["value"], expect)) {
                problem = "expected " + expect.dump();
            } else if (expectContains.is_string() && reply["value"].dump().find(expectContains.get<std::string>()) == std::string::npos) {
                problem = "value does not contain " + expectContains.dump();
            }
            if (!problem.empty()) {
                ++failures;
                std::fprintf(stderr, "%s:%ld: %s\n  command: %s\n  reply:   %s\n", opt.script.empty() ? "stdin" : opt.script.c_str(),
                             lineNo, problem.c_str(), line.c_str(), reply.dump().c_str());
                if (opt.check) break;
            }
        }
    }
    if (!tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    }
    return failures == 0 ? 0 : 1;
}
