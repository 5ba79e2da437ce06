/*
 * Keeps the process-wide state the fuzz targets share: the table of entry points, a scratch
 * folder, a content folder inside it and one engine. Each is built on first use and then kept, so
 * whatever an input leaves behind has to be undone before the next. A target that loads a scene
 * calls CheckWorldFinite while the world still stands, then EmptyScene to free it.
 */
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "FuzzTarget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/SceneLoader.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace rifle::fuzz {

// A local static is built on the first call, so a Register that runs during another file's static
// initialisation finds the map ready, whatever the order.
std::map<std::string, Entry>& Targets() {
    static std::map<std::string, Entry> t;
    return t;
}

bool Register(const char* name, Entry entry) {
    Targets()[name] = entry;
    return true;
}

std::string ContentDir() { return RIFLEMAN_CONTENT_DIR; }

std::string ScratchDir() {
    // Never destroyed: the exit handler that removes the folder needs it.
    static const std::string* dir = [] {
        Log::SetEcho(false);
        // In memory where the machine has it: the store and file targets
        // write and sync a file for every input.
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0
                ? shm
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "rifleman-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern holds the real path from here on.
        if (!mkdtemp(pattern.data())) std::abort();
        auto* kept = new std::string(pattern);
        // atexit takes a plain function pointer, so the handler can't capture the path and asks
        // ScratchDir again.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return kept;
    }();
    return *dir;
}

Engine& SharedEngine(const std::string& contentDir) {
    // Only the first call's contentDir counts: later calls get the same engine, whatever they
    // pass.
    static Engine* engine = [&] {
        Log::SetEcho(false);
        EngineOptions o;
        o.contentDir = contentDir.empty() ? ContentDir() : contentDir;
        o.useDataDir = false;
        return new Engine(o);  // lives as long as the process
    }();
    return *engine;
}

void EmptyScene(Engine& engine) {
    static const Json empty = Json::parse(R"({"objects": []})");
    SceneLoader::LoadSceneJson(empty, "scenes/FuzzEmpty.scene.json", engine);
    engine.Frame(0);
    // Delayed calls and routines of the objects just freed would otherwise
    // wait for the next input's frames to be dropped.
    engine.scheduler().Clear();
    engine.routines().Clear();
}

std::string ScratchContent() {
    namespace fs = std::filesystem;
    static std::string dir = [] {
        fs::path d = fs::path(ScratchDir()) / "content";
        fs::create_directories(d / "scenes" / "templates");
        // A copy, so a target can overwrite it and leave the game's own alone. The assets are
        // linked, so a write below them would land in the real folder.
        fs::copy_file(fs::path(ContentDir()) / "scenes" / "project.json", d / "scenes" / "project.json");
        fs::create_directory_symlink(fs::path(ContentDir()) / "assets", d / "assets");
        return d.string();
    }();
    return dir;
}

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
bool Finite(const Transform& t) { return Finite(t.position()) && Finite(t.rotation()); }
}  // namespace

void CheckWorldFinite(Engine& engine) {
    engine.Walk([](GameObject* go) {
        const Transform& t = *go->transform();
        if (go->GetComponent<FPSPlayer>() || go->GetComponent<Camera>()) {
            // A trap stops the process even where asserts are compiled out.
            if (!Finite(t)) __builtin_trap();
        }
        if (auto* rb = go->GetComponent<Rigidbody>()) {
            if (!Finite(t) || !Finite(rb->position()) || !Finite(rb->rotation())) __builtin_trap();
        }
        return false;
    }, true);
}

}  // namespace rifle::fuzz
