/*
 * Runs the game: owns the objects, scenes and systems and moves them forward one frame at a time.
 * A frame advances the clock, runs waiting Starts, fixed steps, updates, delayed calls and
 * routines, and at its end applies queued destroys and then a queued scene load. Activation flows
 * through PropagateActive, which wakes and enables components; those that have started join the
 * per-frame lists. Destroying only marks and unlinks; the memory is freed later in Sweep, so a
 * running pass keeps valid pointers. Only one engine may exist at a time.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/ContentDir.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/TimeScale.h"

namespace rifle {
namespace {

// A function-local static is built on first use, so factories added during static initialisation
// of other source files find the vector ready, whatever the link order.
std::vector<Engine::SystemFactory>& SystemFactories() {
    static std::vector<Engine::SystemFactory> f;
    return f;
}

// Runs one engine callback; a throwing behaviour is logged, not fatal.
template <class Fn>
void Guarded(Component* c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c->TypeName() + " on " + ObjectPath(c->gameObject()) + " failed: " + e.what());
    }
}

const std::vector<std::string> kBuiltinTags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};

}  // namespace

// The returned index is the system's slot. The constructor fills bySlot_ in this same factory
// order, which stays fixed although systems_ itself is sorted.
int Engine::AddSystemFactory(SystemFactory f) {
    SystemFactories().push_back(f);
    return static_cast<int>(SystemFactories().size() - 1);
}

Engine& Engine::Get() {
    if (!current_) {
        Log::Error("No engine is running");
        std::abort();
    }
    return *current_;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (current_) {
        Log::Error("A second engine was started while one runs");
        std::abort();
    }
    // Set before the systems are built and configured, because their code calls Engine::Get(),
    // which aborts while this is null.
    current_ = this;
    TimeScale::Reset();
    Random::InitState(options_.seed);
    Application::SetHeadless(options_.headless);
    Application::ResetQuit();

    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    if (options_.useDataDir) {
        std::string dir = Application::ResolveDataDir(options_.dataDir);
        // With an error_code a failed folder creation does not throw; start-up goes on with the
        // same path.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        Application::SetPersistentDataPath(dir);
        Log::OpenFile(dir + "/rifleman.log");
        Prefs().Open(dir + "/prefs.db");
    } else {
        Prefs().OpenInMemory();
    }

    active_ = std::make_unique<Scene>();
    active_->name = "Untitled";
    dontDestroy_ = std::make_unique<Scene>();
    dontDestroy_->name = "DontDestroyOnLoad";
    scheduler_ = std::make_unique<Scheduler>();
    routines_ = std::make_unique<RoutineRunner>();
    LoadProjectFile();

    bySlot_.assign(SystemFactories().size(), nullptr);
    for (std::size_t i = 0; i < SystemFactories().size(); ++i) {
        systems_.push_back(SystemFactories()[i]());
        bySlot_[i] = systems_.back().get();
    }
    // Stable, so systems with equal Order() keep their registration order: orders 10, 0, 10 run as
    // second, first, third. bySlot_ holds pointers to the systems, not positions, so the sort does
    // not upset it.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    for (auto& s : systems_) s->ApplyProjectSettings();
}

// The reset comes first because LoadProjectFile appends to buildList_ and replaces project_ only
// when it reads an object. Without it a reload would list each scene twice, and an unreadable file
// would leave the old settings in force.
void Engine::ReloadProjectSettings() {
    project_ = Json::object();
    buildList_.clear();
    LoadProjectFile();
    for (auto& s : systems_) s->ApplyProjectSettings();
}

Engine::~Engine() {
    for (Scene* s : {active_.get(), dontDestroy_.get()}) {
        // A copy, since MarkDestroyed takes each root out of roots_ while the loop runs. The
        // systems are still alive here, as they are told of each destroyed root.
        std::vector<GameObject*> roots = s->roots_;
        for (GameObject* g : roots) MarkDestroyed(g);
    }
    // Cleared after the destroy callbacks, which may still have queued calls or started routines.
    routines_->Clear();
    scheduler_->Clear();
    needsSweep_ = true;
    Sweep();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) {
        // Systems go in reverse order, and each slot is nulled before its system is freed, so
        // bySlot_ holds no pointer to a dead one during the teardown.
        std::replace(bySlot_.begin(), bySlot_.end(), it->get(), static_cast<EngineSystem*>(nullptr));
        it->reset();
    }
    systems_.clear();
    bySlot_.clear();
    Template::ClearCache();
    Assets::ClearCache();
    if (options_.useDataDir) {
        Prefs().Close();
        Log::CloseFile();
    }
    Prefs().OpenInMemory();
    TimeScale::Set("engine stopped", 1);
    // Cleared after the callbacks and system destructors above, so they can still use
    // Engine::Get().
    current_ = nullptr;
}

void Engine::LoadProjectFile() {
    // The built-in tags and layers are set before the file is read, so a missing or unreadable
    // file still leaves a usable set.
    tags_ = kBuiltinTags;
    layers_.assign(32, "");
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
    std::string path = projectFile();
    Json doc;
    std::string error;
    if (!SceneLoader::ReadJsonFile(path, doc, error)) {
        Log::Error(error);
        return;
    }
    if (doc.is_object()) project_ = doc;
    // A bad entry ends the reading but keeps what came before it: scenes of ["a", 5] leave "a" in
    // the build list, and no tags or layers are taken.
    try {
        const Json scenes = doc.value("scenes", Json::array());
        const Json tags = doc.value("tags", Json::array());
        const Json layers = doc.value("layers", Json::object());
        for (const auto& s : scenes) buildList_.push_back(s.get<std::string>());
        for (const auto& t : tags) {
            std::string tag = t.get<std::string>();
            if (!IsKnownTag(tag)) tags_.push_back(tag);
        }
        for (const auto& [name, index] : layers.items()) {
            // Checked before the conversion because the number indexes the 32-entry layers_
            // vector.
            if (!JsonIsIntegerIn(index, 0, 31))
                throw std::runtime_error("layer " + name + " is outside 0..31");
            const int i = index.get<int>();
            // A project name replaces a built-in one at the same index: {"Ground": 0} takes the
            // place of "Default".
            layers_[static_cast<size_t>(i)] = name;
        }
    } catch (const std::exception& e) {
        Log::Error(path + ": " + e.what());
    }
}

bool Engine::IsKnownTag(const std::string& tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// Unnamed layers hold an empty string, so an empty name is refused here; otherwise it would match
// the first unnamed layer, which is 3 with the built-in set. Gives -1 when nothing matches.
int Engine::LayerFromName(const std::string& name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (!name.empty() && layers_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Engine::LayerName(int layer) const {
    return layer >= 0 && layer < 32 ? layers_[static_cast<size_t>(layer)] : "";
}

std::string Engine::ScenePath(const std::string& sceneName) const {
    return options_.contentDir + "/scenes/" + sceneName + ".scene.json";
}

std::vector<Scene*> Engine::loadedScenes() { return {active_.get(), dontDestroy_.get()}; }

// ---- the frame ----

void Engine::Frame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaledDt;
    Time::unscaledTime += unscaledDt;
    // A negative time scale counts as 0, so game time can stop but not run backwards.
    float scale = std::max(0.0f, Time::timeScale);
    // The cap applies to real time before scaling. With a maximum of 0.1 and a scale of 2, a 0.5 s
    // frame gives min(0.5, 0.1) * 2 = 0.2 s of game time, while unscaledTime still moves by 0.5.
    Time::deltaTime = std::min(unscaledDt, Time::maximumDeltaTime) * scale;
    Time::time += Time::deltaTime;

    for (auto& s : systems_) s->BeginFrame();
    // Comes before the fixed steps and updates so that Start precedes a component's first
    // per-frame callback. A component first enabled later in this frame waits for the next one.
    RunStarts();

    fixedAccumulator_ += Time::deltaTime;
    const float step = Time::fixedDeltaTime;
    // A step of 0 or less would keep the loop below from ending, so no fixed step runs then.
    if (step > 0) {
        float frameDelta = Time::deltaTime;
        // Whole steps are taken out and the rest carries over: with a step of 0.02 and a frame of
        // 0.05, two steps run and 0.01 waits for the next frame. The small tolerance lets a sum
        // that rounding left just short of a step still count.
        while (fixedAccumulator_ >= step - 1e-6f) {
            fixedAccumulator_ -= step;
            Time::inFixedTimeStep = true;
            // During a fixed step deltaTime reads as the step length; the frame's own value is put
            // back after the loop for Update and what follows.
            Time::deltaTime = step;
            Time::fixedTime += step;
            RunList(lists_[1], "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
            for (auto& s : systems_) s->FixedStep(step);
            Time::inFixedTimeStep = false;
        }
        // The tolerance can leave the remainder slightly below zero, which must not be carried
        // along as a debt.
        if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
        Time::deltaTime = frameDelta;
    }

    RunList(lists_[0], "Update", [](Component* c) { c->Update(); });

    scheduler_->RunDue(Time::time);
    routines_->Tick();

    RunList(lists_[2], "LateUpdate", [](Component* c) { c->LateUpdate(); });

    for (auto& s : systems_) s->EndFrame();
    EndOfFrame();
}

// ---- the per-frame lists ----

template <class Fn>
void Engine::RunList(DispatchList& list, const char* what, Fn&& call) {
    // Pending joins and departures are merged now, since the raised passes_ count blocks
    // SettleLists until the pass is over.
    SettleLists();
    ++passes_;
    // Indexes, not iterators: nothing is inserted during the pass, and a
    // component that leaves only has its flag cleared.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        // The flag is read just before each call, so a component disabled or destroyed by an
        // earlier one in this pass is skipped.
        if (c->listed_) Guarded(c, what, [&] { call(c); });
    }
    --passes_;
}

// Puts a component on the lists once it is started and enabled. During a pass it waits in joining_
// until a later settle; outside one it is merged at once. A type that overrides no per-frame
// callback is not listed at all.
void Engine::Enlist(Component* c) {
    if (c->listed_ || c->destroyed_ || (c->callbacks_ & Component::kAllCallbacks) == 0) return;
    c->listed_ = true;
    if (c->onLists_) return;  // left and came back before the lists dropped it
    c->onLists_ = true;
    joining_.push_back(c);
    if (passes_ == 0) SettleLists();
}

// Only clears the flag and notes that the lists are stale, so it may be called in the middle of a
// pass. SettleLists does the actual removal.
void Engine::Delist(Component* c) {
    if (!c->listed_) return;
    c->listed_ = false;
    listsStale_ = true;
}

void Engine::SettleLists() {
    if (passes_ > 0) return;
    if (listsStale_) {
        listsStale_ = false;
        for (DispatchList& l : lists_)
            std::erase_if(l.items, [](Component* c) {
                if (c->listed_) return false;
                c->onLists_ = false;
                return true;
            });
    }
    if (joining_.empty()) return;
    auto bySerial = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
    for (Component* c : joining_) {
        // It left again before being merged. Clearing onLists_ lets a later Enlist queue it anew;
        // left set, that call would return early and the component would get no updates.
        if (!c->listed_) {
            c->onLists_ = false;
            continue;
        }
        // A component goes on each list whose callback bit it has, kept in rising serial order.
        // With serials 3, 5, 9 on a list, a component with serial 7 goes in before 9.
        for (DispatchList& l : lists_) {
            if (!(c->callbacks_ & l.callback)) continue;
            // Mostly in creation order already: the place is usually the end.
            if (l.items.empty() || bySerial(l.items.back(), c))
                l.items.push_back(c);
            else
                l.items.insert(std::lower_bound(l.items.begin(), l.items.end(), c, bySerial), c);
        }
    }
    joining_.clear();
}

void Engine::RunStarts() {
    // Components enabled during a Start also start in this pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // A component disabled before its Start stays queued with pendingStart_ set, and starts in
        // the first pass that finds it enabled.
        if (!c || c->destroyed_ || !c->enableCalled_) continue;
        // The flags change before the call, so being disabled and enabled again inside Start does
        // not queue a second Start.
        c->started_ = true;
        c->pendingStart_ = false;
        pendingStart_[i] = nullptr;
        Guarded(c, "Start", [c] { c->Start(); });
        // Start may have disabled or destroyed the component, so both are checked again before it
        // joins the lists.
        if (c->enableCalled_ && !c->destroyed_) Enlist(c);
    }
    std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->destroyed_ || c->started_; });
}

void Engine::EndOfFrame() {
    // Destroys requested during this frame; a destroy may request more.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        // The queue is moved out first because OnDisable and OnDestroy may queue more destroys,
        // which would upset a loop over the member itself. The outer loop picks those up.
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyImmediate(g);
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyImmediate(c);
    }
    if (pendingLoad_.active) {
        // An async request starts with 1 here: the end of the frame that asked sets progress to
        // 0.9, and the end of the next one loads. A plain request starts with 0 and loads at the
        // end of its own frame.
        if (pendingLoad_.framesToWait > 0) {
            --pendingLoad_.framesToWait;
            if (pendingLoad_.op) pendingLoad_.op->progress = 0.9f;
        } else {
            FinishPendingLoads();
        }
    }
    Sweep();
}

void Engine::FinishPendingLoads() {
    if (!pendingLoad_.active) return;
    // Taken out and reset before loading, so a request made by the new scene's own objects while
    // they wake is kept for later.
    PendingLoad load = std::move(pendingLoad_);
    pendingLoad_ = PendingLoad{};
    std::string path = load.filePath.empty() ? ScenePath(load.sceneName) : load.filePath;
    std::string error;
    bool ok = LoadSceneFileNow(path, load.buildIndex, &error);
    if (load.op) {
        load.op->isDone = true;
        load.op->progress = 1;
        if (!ok) load.op->error = error;
    }
    Sweep();
}

// Only queues the load; the switch happens at the end of a frame. A scene outside the build list
// fails at once and leaves an earlier queued load in place.
void Engine::RequestLoad(const std::string& sceneName, std::shared_ptr<AsyncOperation> op, bool async) {
    const int index = BuildIndexOf(sceneName);
    if (index < 0) {
        std::string msg = "Scene '" + sceneName + "' is not in the build list";
        Log::Error(msg);
        lastLoadError_ = msg;
        if (op) {
            op->isDone = true;
            op->error = msg;
        }
        return;
    }
    // The replaced request is reported done although its scene does not load, so code polling that
    // operation does not wait forever.
    if (pendingLoad_.active && pendingLoad_.op && pendingLoad_.op != op) pendingLoad_.op->isDone = true;
    pendingLoad_ = PendingLoad{sceneName, "", index, std::move(op), async ? 1 : 0, true};
}

bool Engine::LoadSceneFileNow(const std::string& path, int buildIndex, std::string* error) {
    // The new scene is built in full before the old one is touched, so a failed load leaves the
    // current scene running.
    LoadResult r = SceneLoader::LoadSceneFile(path, *this);
    if (!r.ok) {
        lastLoadError_ = r.error;
        Log::Error(r.error);
        if (error) *error = r.error;
        return false;
    }
    lastLoadError_.clear();
    // The newest load wins: one the game queued earlier no longer follows.
    // (Before the new scene wakes, so a load its objects ask for stands.)
    if (pendingLoad_.active) {
        if (pendingLoad_.op) pendingLoad_.op->isDone = true;
        pendingLoad_ = PendingLoad{};
    }
    UnloadScene(*active_);
    active_->name = r.sceneName;
    active_->buildIndex = buildIndex;
    active_->path = path;
    // All objects are adopted and all roots linked before any wakes, so an Awake can find the
    // others through Find. A root must also have its scene by then, or PropagateActive would treat
    // it as inactive.
    for (auto& o : r.objects) Adopt(std::move(o));
    for (GameObject* root : r.roots) AddRoot(root, active_.get());
    Activate(r.roots);
    for (auto& s : systems_) s->OnSceneLoaded(*active_);
    return true;
}

void Engine::UnloadScene(Scene& scene) {
    std::vector<GameObject*> roots = scene.roots_;
    for (GameObject* g : roots) MarkDestroyed(g);
    scene.roots_.clear();
}

// Takes ownership and numbers the components in adoption order, which becomes their order on the
// per-frame lists.
GameObject* Engine::Adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    for (const auto& c : raw->components_) c->serial_ = nextSerial_++;
    return raw;
}

// Lifts the deferral from every tree before waking the first, so an Awake in one root that
// reparents an object of another has its effect at once: OnParentChanged ignores deferred objects.
void Engine::Activate(const std::vector<GameObject*>& roots) {
    std::function<void(GameObject*)> undefer = [&](GameObject* g) {
        g->awakeDeferred_ = false;
        for (Transform* c : g->transform()->children()) undefer(c->gameObject());
    };
    for (GameObject* r : roots) undefer(r);
    for (GameObject* r : roots) PropagateActive(r);
}

// ---- objects ----

GameObject* Engine::CreateObject(const std::string& name) {
    GameObject* go = Adopt(std::make_unique<GameObject>(name));
    // PropagateActive counts an object as inactive while it is deferred or is a root without a
    // scene, so both are settled first.
    go->awakeDeferred_ = false;
    AddRoot(go, active_.get());
    PropagateActive(go);
    return go;
}

GameObject* Engine::Spawn(const Template& t, Transform* parent, const Vec3* position, const Quat* rotation) {
    if (!t.valid()) {
        Log::Error("Instantiate: the template is empty");
        return nullptr;
    }
    LoadResult r = SceneLoader::BuildTemplate(t, *this);
    if (!r.ok) {
        Log::Error(r.error);
        return nullptr;
    }
    GameObject* root = r.roots.front();
    // Parent and pose are set while the copy is still deferred, so Awake already sees them. A null
    // position or rotation keeps what the template gave.
    if (parent) root->transform()->SetParent(parent, false);
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    for (auto& o : r.objects) Adopt(std::move(o));
    if (!parent) AddRoot(root, active_.get());
    Activate({root});
    return root;
}

void Engine::AddRoot(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    scene->roots_.push_back(go);
}

void Engine::RemoveRoot(GameObject* go) {
    if (!go->scene_) return;
    auto& roots = go->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    go->scene_ = nullptr;
}

void Engine::OnParentChanged(GameObject* go, Transform* oldParent) {
    if (go->awakeDeferred_ || go->destroyed_) return;
    // Only roots carry a scene, so an object leaving a parent takes the scene of that parent's
    // root. Read before RemoveRoot, which clears scene_.
    Scene* scene = oldParent ? oldParent->root()->gameObject()->scene_ : go->scene_;
    if (!oldParent) RemoveRoot(go);
    if (!go->transform()->parent()) AddRoot(go, scene ? scene : active_.get());
    PropagateActive(go);
}

// Works out whether an object is active from its parent, its own flag and its state, and goes down
// to the children only if the result changed. Components are woken and enabled one by one: the
// first one's OnEnable runs before the second one's Awake.
void Engine::PropagateActive(GameObject* go) {
    Transform* parent = go->transform()->parent();
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : go->scene_ != nullptr;
    bool now = parentActive && go->activeSelf_ && !go->destroyed_ && !go->awakeDeferred_;
    if (now != go->activeInHierarchy_) {
        // Set before the callbacks, so one that turns the object off again triggers its own nested
        // pass, which the check in the loop then notices.
        go->activeInHierarchy_ = now;
        // An index loop that rereads the size, because a callback may add components and move the
        // vector's storage.
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->destroyed_) continue;
            if (now) {
                if (!go->activeInHierarchy_) break;  // a callback turned it off again
                if (!c->awoken_) {
                    c->awoken_ = true;
                    Guarded(c, "Awake", [c] { c->Awake(); });
                }
                OnComponentEnabledChanged(c);
            } else {
                if (c->enableCalled_) {
                    c->enableCalled_ = false;
                    Delist(c);
                    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
                }
                // Routines stop with the object even on components that were disabled; delayed
                // calls in the scheduler are left alone.
                routines_->StopAll(c);
            }
        }
        // A copy, with the parent checked again for each child, because callbacks may reparent
        // children during the loop.
        std::vector<Transform*> children = go->transform()->children();
        for (Transform* ch : children)
            if (ch->parent() == go->transform()) PropagateActive(ch->gameObject());
    }
}

void Engine::OnComponentAttached(Component* c) {
    // A serial of 0 means not yet numbered; Adopt has already numbered components that came with
    // their object.
    if (c->serial_ == 0) c->serial_ = nextSerial_++;
    GameObject* go = c->gameObject_;
    if (go->activeInHierarchy_) {
        c->awoken_ = true;
        Guarded(c, "Awake", [c] { c->Awake(); });
        OnComponentEnabledChanged(c);
    }
}

// Compares the wanted state with enableCalled_, so repeated calls without a change do nothing and
// OnEnable and OnDisable stay paired. Start is queued on the first enabling; later ones go
// straight to the lists.
void Engine::OnComponentEnabledChanged(Component* c) {
    bool shouldRun = c->enabled_ && !c->destroyed_ && c->awoken_ && c->gameObject_->activeInHierarchy_;
    if (shouldRun && !c->enableCalled_) {
        c->enableCalled_ = true;
        Guarded(c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started_ && !c->pendingStart_) {
            c->pendingStart_ = true;
            pendingStart_.push_back(c);
        }
        if (c->started_ && c->enableCalled_) Enlist(c);
    } else if (!shouldRun && c->enableCalled_) {
        c->enableCalled_ = false;
        Delist(c);
        Guarded(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

void Engine::Destroy(GameObject* go, float delay) {
    if (!go || go->destroyed_) return;
    if (delay > 0) {
        // Holds a Ref rather than a raw pointer, since the object may be destroyed before the
        // delay, counted in game time, runs out.
        Ref<GameObject> ref(go);
        scheduler_->AddAction(Time::time + delay, [this, ref] {
            if (GameObject* g = ref.get()) Destroy(g, 0);
        });
        return;
    }
    // Repeated requests in one frame queue the object once.
    if (go->pendingDestroy_) return;
    go->pendingDestroy_ = true;
    destroyQueue_.emplace_back(go);
}

void Engine::Destroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    if (delay > 0) {
        Ref<Component> ref(c);
        scheduler_->AddAction(Time::time + delay, [this, ref] {
            if (Component* x = ref.get()) Destroy(x, 0);
        });
        return;
    }
    destroyComponentQueue_.emplace_back(c);
}

void Engine::DestroyImmediate(GameObject* go) {
    if (go && !go->destroyed_) MarkDestroyed(go);
}

void Engine::DestroyImmediate(Component* c) {
    if (c && !c->destroyed_) MarkDestroyed(c);
}

// Destroys a whole tree: callbacks run and links are cut now, but the memory stays until Sweep.
// The systems are told first, while the tree is still intact.
void Engine::MarkDestroyed(GameObject* go) {
    if (go->destroyed_) return;
    for (auto& s : systems_) s->OnObjectDestroyed(go);
    std::vector<GameObject*> tree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        tree.push_back(g);
        for (Transform* c : g->transform()->children()) collect(c->gameObject());
    };
    collect(go);
    // Every object is flagged before any callback runs, so a callback that destroys part of the
    // same tree again returns early instead of recursing.
    for (GameObject* g : tree) g->destroyed_ = true;
    // OnDisable for the whole tree, then OnDestroy.
    for (GameObject* g : tree) {
        if (g->activeInHierarchy_) {
            g->activeInHierarchy_ = false;
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->enableCalled_) {
                    c->enableCalled_ = false;
                    Delist(c);
                    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
                }
            }
        }
    }
    for (GameObject* g : tree) {
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->destroyed_) continue;
            routines_->StopAll(c);
            if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            c->destroyed_ = true;
            Delist(c);
            c->Invalidate();
        }
    }
    // Unlinked only after the callbacks, so OnDestroy still sees the parent. Just the top object
    // is cut loose; the links inside the tree stay until it is freed.
    if (Transform* p = go->transform()->parent()) {
        auto& l = p->children_;
        l.erase(std::remove(l.begin(), l.end(), go->transform()), l.end());
        go->transform()->parent_ = nullptr;
    } else {
        RemoveRoot(go);
    }
    for (GameObject* g : tree) g->Invalidate();
    needsSweep_ = true;
}

void Engine::MarkDestroyed(Component* c) {
    if (c->destroyed_) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        Delist(c);
        Guarded(c, "OnDisable", [c] { c->OnDisable(); });
    }
    routines_->StopAll(c);
    if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    // With this set Enlist refuses the component, so it cannot get back on the lists after the
    // Delist below.
    c->destroyed_ = true;
    Delist(c);
    c->Invalidate();
    needsSweep_ = true;
}

void Engine::MarkDontDestroyOnLoad(GameObject* go) {
    if (!go || go->destroyed_) return;
    // Only a root belongs to a scene, so the topmost ancestor moves and takes its whole tree
    // along. A scene load unloads only active_, which is why the tree survives it.
    GameObject* root = go->transform()->root()->gameObject();
    if (root->scene_ == dontDestroy_.get()) return;
    RemoveRoot(root);
    AddRoot(root, dontDestroy_.get());
}

void Engine::Sweep() {
    // Never under a dispatch pass (a scene load finished from an Update):
    // the pass still holds the components; the frame's end sweeps them.
    if (!needsSweep_ || passes_ > 0) return;
    needsSweep_ = false;
    // The lists never hold freed memory: destroyed components left them.
    SettleLists();
    // pendingStart_ holds raw pointers, so destroyed components must leave it before their memory
    // is freed below.
    std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->destroyed_; });
    // Live objects drop their destroyed components one by one; a destroyed object takes all of its
    // own along when it is freed.
    for (auto& o : objects_)
        if (!o->destroyed_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

// ---- lookups ----

namespace {
// Depth first, parent before children; true from visit ends the whole walk. Skipping an inactive
// object with its subtree loses nothing, as nothing below it can be active in the hierarchy.
bool WalkTree(GameObject* g, const std::function<bool(GameObject*)>& visit, bool includeInactive) {
    if (g->IsDestroyed()) return false;
    if (!includeInactive && !g->activeInHierarchy()) return false;
    if (visit(g)) return true;
    for (Transform* c : g->transform()->children())
        if (WalkTree(c->gameObject(), visit, includeInactive)) return true;
    return false;
}
}  // namespace

void Engine::Walk(const std::function<bool(GameObject*)>& visit, bool includeInactive) const {
    for (const Scene* s : {active_.get(), dontDestroy_.get()})
        for (GameObject* g : s->roots_)
            if (WalkTree(g, visit, includeInactive)) return;
}

// For "/Level/Door/Handle" the leading slash goes, "Level" is matched against the roots and
// "Door/Handle" is looked up below it. If a root of that name lacks the rest, the next one with
// the same name is tried.
GameObject* Engine::FindByPath(const std::string& path, bool includeInactive) const {
    std::string p = path;
    if (!p.empty() && p.front() == '/') p.erase(0, 1);
    if (p.empty()) return nullptr;
    size_t slash = p.find('/');
    std::string rootName = p.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    for (const Scene* s : {active_.get(), dontDestroy_.get()})
        for (GameObject* g : s->roots_) {
            if (g->IsDestroyed() || g->name != rootName) continue;
            GameObject* found = rest.empty() ? g : (g->transform()->Find(rest) ? g->transform()->Find(rest)->gameObject() : nullptr);
            if (found && (includeInactive || found->activeInHierarchy())) return found;
        }
    return nullptr;
}

// A plain name matches at any depth, active scene first; any slash makes it a path from a root, so
// "/Level" finds only a root.
GameObject* Engine::Find(const std::string& nameOrPath, bool includeInactive) const {
    if (nameOrPath.find('/') != std::string::npos) return FindByPath(nameOrPath, includeInactive);
    GameObject* found = nullptr;
    Walk([&](GameObject* g) {
        if (g->name == nameOrPath) {
            found = g;
            return true;
        }
        return false;
    }, includeInactive);
    return found;
}

// ---- SceneManager ----

void SceneManager::LoadScene(const std::string& name) { Engine::Get().RequestLoad(name, nullptr, false); }

void SceneManager::LoadScene(int buildIndex) {
    std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        Log::Error("Scene index " + std::to_string(buildIndex) + " is outside the build list");
        return;
    }
    LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::Get().RequestLoad(name, op, true);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = SceneNameAt(buildIndex);
    // A bad index gives a finished operation with an error rather than null, so callers can read
    // the result the same way.
    if (name.empty()) {
        auto op = std::make_shared<AsyncOperation>();
        op->isDone = true;
        op->error = "Scene index " + std::to_string(buildIndex) + " is outside the build list";
        Log::Error(op->error);
        return op;
    }
    return LoadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Get().buildList().size()); }

// An index outside the list gives an empty string, which both index overloads above take as the
// sign of failure.
std::string SceneManager::SceneNameAt(int buildIndex) {
    const auto& list = Engine::Get().buildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return "";
    return list[static_cast<size_t>(buildIndex)];
}

// Gives the first match, so a name listed twice has the lower index; -1 when absent, which
// RequestLoad takes as a refusal.
int Engine::BuildIndexOf(const std::string& sceneName) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), sceneName);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

int SceneManager::BuildIndexOf(const std::string& name) { return Engine::Get().BuildIndexOf(name); }

}  // namespace rifle
