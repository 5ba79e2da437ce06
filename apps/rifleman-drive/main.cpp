// rifleman-drive: runs the game headless with a fixed frame time and seed,
// reads JSON-lines commands from stdin or a script file, and answers each
// with one JSON line. See docs/automation.md.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/automation/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/OffscreenContext.h"

namespace {

// A run's settings as Parse leaves them. An empty script means commands come from stdin, an empty
// scene means the first one in the build list, and tempData replaces whatever dataDir held once
// Run has made the folder.
struct Options {
    std::string dataDir;
    std::string scene;
    std::string script;
    std::uint64_t seed = 0;
    float dt = 1.0f / 60.0f;
    bool check = false;
    bool tempData = false;
    bool gles = false;  // screenshots through an OpenGL ES 3.0 context
};

void Usage() {
    std::fprintf(stderr,
                 "usage: rifleman-drive [--data-dir DIR | --temp-data] [--seed N] [--dt SECONDS] [--scene NAME]\n"
                 "                      [--check] [--gles] [SCRIPT.jsonl]\n");
}

// Fills `o` from the arguments. False means the caller should print the usage and exit with 2,
// which covers --help as well as a bad option.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps `i` onto the option's value, so the loop does not read it again as an option. With
        // no argument left it gives null, the `&&` tests below fail, and the option drops through
        // to the "bad option" branch.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        try {
            if (a == "--data-dir" && (v = next())) o.dataDir = v;
            else if (a == "--seed" && (v = next())) o.seed = std::stoull(v);
            else if (a == "--dt" && (v = next())) o.dt = std::stof(v);
            else if (a == "--scene" && (v = next())) o.scene = v;
            else if (a == "--check") o.check = true;
            else if (a == "--temp-data") o.tempData = true;
            else if (a == "--gles") o.gles = true;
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
    // Written as a negated range so that NaN, which std::stof accepts, is refused too: both
    // comparisons are false for it.
    if (!(o.dt > 0 && o.dt <= 1)) {
        std::fprintf(stderr, "rifleman-drive: --dt must be above 0 and at most 1 second\n");
        return false;
    }
    return true;
}

// The temporary data folder goes on every way out: a normal end, an error,
// an exception, or a signal that ends the driver.
class TempDataDir {
public:
    ~TempDataDir() { Remove(); }
    // Creates the folder; false with `error` when there is nowhere to put it.
    bool Create(std::string& error) {
        std::error_code ec;
        std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        if (ec) {
            error = "no temporary folder (" + ec.message() + "; check TMPDIR)";
            return false;
        }
        // mkdtemp overwrites the six X characters in place, so it needs this writable string and
        // not a path's own text.
        std::string pattern = (tmp / "rifleman-drive-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder in " + tmp.string() + ": " + std::strerror(errno);
            return false;
        }
        path_ = pattern;
        // What a signal handler may remove: the files the engine puts there.
        int n = 0;
        // The handler cannot build strings, so the full names are laid out here in static buffers.
        // The list has five names for the five slots of gSignalFiles; a new name needs a larger
        // array.
        for (const char* f : {"/prefs.db-wal", "/prefs.db-shm", "/prefs.db-journal", "/prefs.db", "/rifleman.log"})
            std::snprintf(gSignalFiles[n++], sizeof gSignalFiles[0], "%s%s", path_.c_str(), f);
        // The handler takes a non-empty gSignalDir as the sign that there is something to remove,
        // so it is filled after the file names and before the handlers are installed.
        std::snprintf(gSignalDir, sizeof gSignalDir, "%s", path_.c_str());
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(sig, OnSignal);
        return true;
    }
    const std::string& path() const { return path_; }
    // Can run twice: the first call empties path_, and the destructor's later call then returns at
    // once. Clearing gSignalDir tells a signal that comes afterwards to leave the disk alone.
    void Remove() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        path_.clear();
        gSignalDir[0] = '\0';
    }

private:
    static void OnSignal(int sig) {
        // Only async-signal-safe calls here.
        if (gSignalDir[0]) {
            // The files go first because rmdir refuses a folder that still has something in it.
            for (auto& f : gSignalFiles) unlink(f);
            rmdir(gSignalDir);
        }
        // With the default action back in place, raising the signal again ends the process by that
        // signal, so the parent sees the true cause and not an ordinary exit code.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    static inline char gSignalFiles[5][4096] = {};
    static inline char gSignalDir[4096] = {};
    std::string path_;
};

// Returns the exit code: 0 when no command had a problem, 1 when at least one did, 2 when the
// temporary folder or the script could not be opened.
int Run(Options& opt) {
    using namespace rifle;
    // Declared before the engine, so it is destroyed after it: the folder goes once the engine has
    // shut down.
    TempDataDir temp;
    if (opt.tempData) {
        std::string error;
        if (!temp.Create(error)) {
            std::fprintf(stderr, "rifleman-drive: --temp-data: %s\n", error.c_str());
            return 2;
        }
        opt.dataDir = temp.path();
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
        std::string error = first.empty() ? "the build list in scenes/project.json names no scene" : "";
        // A first scene that fails to load is reported but not counted as a failure, and the
        // command loop still runs.
        if (first.empty() || !engine.LoadSceneFileNow(engine.ScenePath(first), SceneManager::BuildIndexOf(first), &error))
            std::fprintf(stderr, "rifleman-drive: first scene '%s' did not load: %s\n", first.c_str(), error.c_str());

        std::string line;
        long lineNo = 0;
        // The quit flag is tested before reading, so after a quit command the driver does not wait
        // on stdin for one more line.
        while (!Automation::QuitRequested() && std::getline(in, line)) {
            ++lineNo;
            Automation::LineResult r = Automation::RunLine(line, opt.check);
            if (r.skipped) continue;
            // Flushed per reply, because a program driving this through a pipe may wait for the
            // answer before it sends its next command.
            std::cout << r.reply << "\n" << std::flush;
            if (!r.problem.empty()) {
                ++failures;
                std::fprintf(stderr, "%s:%ld: %s\n  command: %s\n  reply:   %s\n", opt.script.empty() ? "stdin" : opt.script.c_str(),
                             lineNo, r.problem.c_str(), Utf8Safe(line).c_str(), r.reply.c_str());
                // With --check the first problem ends the run; without it the remaining lines
                // still run and the exit code becomes 1.
                if (opt.check) break;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage();
        return 2;
    }
    if (opt.gles) rifle::OffscreenContext::SetDefaultApi(rifle::OffscreenContext::Api::Gles30);
    try {
        // An exception leaving Run unwinds its locals first, so a temporary folder is already
        // removed when the message is printed.
        return Run(opt);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rifleman-drive: %s\n", e.what());
        return 2;
    }
}
