#pragma once
// The engine: owns the objects of the loaded scenes, runs the frame, loads
// scene files and templates, and hosts the services (physics, audio, UI,
// input...) as systems. There is one Engine at a time; the window client,
// the driver and each test fixture make their own.
//
// A frame, in order:
//   1. time advances (game time by unscaled dt × timeScale)
//   2. systems' BeginFrame (UI pointer events, then input sampling)
//   3. Start for components that have not started and are enabled
//   4. physics steps: FixedUpdate, then systems' FixedStep, as many as game
//      time allows (none at time scale 0)
//   5. Update
//   6. delayed calls that are due, then routines whose wait is over
//   7. LateUpdate
//   8. systems' EndFrame (audio bookkeeping)
//   9. end of frame: destroys, then a requested scene load, then memory of
//      destroyed objects is freed

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Value.h"

namespace rifle {

class GameObject;
class Component;
class Template;
struct OperationInfo;
class Scheduler;
class RoutineRunner;
class SceneLoader;

struct EngineOptions {
    std::string dataDir;       // empty: resolved as Application::ResolveDataDir("")
    std::string contentDir;    // holds scenes/ and assets/; empty: $RIFLEMAN_CONTENT_DIR or the source tree
    std::uint64_t seed = 0;
    bool headless = true;
    bool useDataDir = true;    // false: in-memory saved data, no log file (unit tests)
};

// A service that lives as long as the engine. Register with RIFLEMAN_SYSTEM.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first in each phase.
    virtual int Order() const { return 0; }
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void EndFrame() {}
    // Called for each object about to be destroyed (before its components go).
    virtual void OnObjectDestroyed(GameObject* /*go*/) {}
    // Called after a scene has been loaded and activated.
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    // Called once every service exists, and again on ReloadProjectSettings:
    // a service that reads its own section of scenes/project.json puts what
    // the section sets back to its defaults, then reads the section.
    virtual void ApplyProjectSettings() {}
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; Get() aborts with a log line when none runs.
    static Engine& Get();
    static Engine* Current() { return current_; }

    const EngineOptions& options() const { return options_; }
    const std::string& contentDir() const { return options_.contentDir; }

    // One frame of `unscaledDt` seconds.
    void Frame(float unscaledDt);
    // Carries out a requested scene load now instead of at the frame's end.
    void FinishPendingLoads();

    // Scenes.
    Scene& activeScene() { return *active_; }
    Scene& dontDestroyScene() { return *dontDestroy_; }
    std::vector<Scene*> loadedScenes();
    const std::vector<std::string>& buildList() const { return buildList_; }
    int BuildIndexOf(const std::string& sceneName) const;  // -1 when not in the list
    bool IsKnownTag(const std::string& tag) const;
    int LayerFromName(const std::string& name) const;  // -1 unknown
    // scenes/project.json as read at start-up; services read their own
    // section of it ("physics", ...).
    const Json& projectSettings() const { return project_; }
    std::string projectFile() const { return options_.contentDir + "/scenes/project.json"; }
    // Reads scenes/project.json again, as at start-up: build list, tags,
    // layers, and every service's section (physics, navigation, quality,
    // languages). Objects already loaded keep what they took from the old
    // settings. Tools and the project file's fuzz target use it.
    void ReloadProjectSettings();
    std::string LayerName(int layer) const;
    // Requests (load at the end of the frame).
    void RequestLoad(const std::string& sceneName, std::shared_ptr<AsyncOperation> op, bool async);
    // Loads a scene file at once, replacing the active scene. False (with
    // the one error line, also logged) when the file is bad; the old scene
    // then stays, and so does a requested load. A load that succeeds drops
    // the requested one (its operation reads done), as a newer request does.
    bool LoadSceneFileNow(const std::string& path, int buildIndex, std::string* error);
    std::string ScenePath(const std::string& sceneName) const;
    const std::string& lastLoadError() const { return lastLoadError_; }

    // Objects.
    GameObject* CreateObject(const std::string& name);
    GameObject* Spawn(const Template& t, Transform* parent, const Vec3* position, const Quat* rotation);
    void Destroy(GameObject* go, float delay);
    void Destroy(Component* c, float delay);
    void DestroyImmediate(GameObject* go);
    void DestroyImmediate(Component* c);
    void MarkDontDestroyOnLoad(GameObject* go);

    // Hierarchy-order walk over the loaded scenes (active scene first).
    // The visitor returns true to stop.
    void Walk(const std::function<bool(GameObject*)>& visit, bool includeInactive) const;
    // Finds by name, or by path when it contains '/', across the loaded
    // scenes, in hierarchy order; inactive objects too when asked.
    GameObject* Find(const std::string& nameOrPath, bool includeInactive) const;
    GameObject* FindAny(const std::string& nameOrPath) const { return Find(nameOrPath, true); }
    GameObject* FindByPath(const std::string& path, bool includeInactive) const;

    Scheduler& scheduler() { return *scheduler_; }
    RoutineRunner& routines() { return *routines_; }

    // Systems in phase order (GetSystem<T>() reaches one by type).
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    // Registration of systems (RIFLEMAN_SYSTEM).
    using SystemFactory = std::unique_ptr<EngineSystem> (*)();
    template <class T> static bool RegisterSystem();

private:
    friend class SceneLoader;
    friend class GameObject;
    friend class Component;
    friend class Transform;
    template <class T> friend T* GetSystem();
    template <class T> struct SystemSlot {
        static inline int index = -1;  // registration order; -1: T's module is not linked
    };
    static int AddSystemFactory(SystemFactory f);
    EngineSystem* SystemAt(int slot) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < bySlot_.size() ? bySlot_[static_cast<std::size_t>(slot)] : nullptr;
    }

    // Hooks for GameObject, Component and Transform.
    void OnComponentAttached(Component* c);
    void OnComponentEnabledChanged(Component* c);
    void PropagateActive(GameObject* go);
    void OnParentChanged(GameObject* go, Transform* oldParent);
    void AddRoot(GameObject* go, Scene* scene);
    void RemoveRoot(GameObject* go);

    static inline Engine* current_ = nullptr;
    void LoadProjectFile();
    void RunStarts();
    void EndOfFrame();
    void Sweep();
    void UnloadScene(Scene& scene);
    void Activate(const std::vector<GameObject*>& roots);
    void MarkDestroyed(GameObject* go);
    void MarkDestroyed(Component* c);
    GameObject* Adopt(std::unique_ptr<GameObject> go);

    EngineOptions options_;
    Json project_ = Json::object();
    std::vector<std::string> buildList_;
    std::vector<std::string> tags_;
    std::vector<std::string> layers_;  // 32 names, "" where unnamed
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> dontDestroy_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // The per-frame lists: the components that run each callback, in
    // creation order. Only types that override a callback are on its list;
    // a component is listed while enabled, active and started. Leaving is a
    // flag (the list drops it before its next pass); joining during a pass
    // waits for the pass to end.
    struct DispatchList {
        std::vector<Component*> items;
        std::uint8_t callback;
    };
    std::array<DispatchList, 3> lists_{{{{}, Component::kUpdate}, {{}, Component::kFixedUpdate}, {{}, Component::kLateUpdate}}};
    std::vector<Component*> joining_;
    std::uint64_t nextSerial_ = 1;
    int passes_ = 0;          // dispatch passes under way
    bool listsStale_ = false;  // some listed component left
    void Enlist(Component* c);
    void Delist(Component* c);
    void SettleLists();
    template <class Fn> void RunList(DispatchList& list, const char* what, Fn&& call);
    std::vector<Component*> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    bool needsSweep_ = false;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<RoutineRunner> routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> bySlot_;  // by registration slot; null once destroyed
    float fixedAccumulator_ = 0;
    std::string lastLoadError_;

    struct PendingLoad {
        std::string sceneName;  // or
        std::string filePath;
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> op;
        int framesToWait = 0;
        bool active = false;
    } pendingLoad_;
};

// The running engine's system of type T: the one way to reach a service
// from anywhere. Null when no engine runs, while the engine is being torn
// down past T, or when T's module is not linked into the executable; every
// caller treats null as "the service is absent" and does nothing.
template <class T>
T* GetSystem() {
    Engine* e = Engine::current_;
    return e ? static_cast<T*>(e->SystemAt(Engine::SystemSlot<T>::index)) : nullptr;
}

template <class T>
bool Engine::RegisterSystem() {
    static_assert(std::is_base_of_v<EngineSystem, T>, "RIFLEMAN_SYSTEM needs an EngineSystem");
    if (SystemSlot<T>::index < 0)
        SystemSlot<T>::index = AddSystemFactory([]() -> std::unique_ptr<EngineSystem> { return std::make_unique<T>(); });
    return true;
}

}  // namespace rifle

#ifndef RIFLEMAN_CAT
#define RIFLEMAN_CAT2(a, b) a##b
#define RIFLEMAN_CAT(a, b) RIFLEMAN_CAT2(a, b)
#endif
#define RIFLEMAN_SYSTEM(T) \
    [[maybe_unused]] static const bool RIFLEMAN_CAT(rifleman_system_, __LINE__) = ::rifle::Engine::RegisterSystem<T>()
