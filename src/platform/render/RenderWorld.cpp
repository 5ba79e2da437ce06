/*
 * Keeps one list per kind of component the renderer needs, in order of enabling; components are
 * added and removed as they switch on and off. Entries are references that may outlive their
 * object, so readers must expect empty ones until the next removal from that list sweeps them out.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <atomic>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenOverlay.h"

namespace rifle {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    // Adding an item again keeps its first place, which matters to settings(), where the earliest
    // wins.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}

template <class T>
void RemoveWithGone(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == item; });
}

}  // namespace

RIFLEMAN_SYSTEM(RenderWorld);

void RenderWorld::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderWorld::Remove(Camera* c) { RemoveWithGone(cameras_, c); }
void RenderWorld::Add(Light* l) { AddOnce(lights_, l); }
void RenderWorld::Remove(Light* l) { RemoveWithGone(lights_, l); }
void RenderWorld::Add(Renderer* r) {
    AddOnce(renderers_, r);
    ++rendererChanges_;
}
void RenderWorld::Remove(Renderer* r) {
    RemoveWithGone(renderers_, r);
    ++rendererChanges_;
}
void RenderWorld::Add(RenderSettings* s) { AddOnce(settings_, s); }
void RenderWorld::Remove(RenderSettings* s) { RemoveWithGone(settings_, s); }
void RenderWorld::Add(ScreenOverlay* o) { AddOnce(overlays_, o); }
void RenderWorld::Remove(ScreenOverlay* o) { RemoveWithGone(overlays_, o); }
void RenderWorld::Add(Outline* o) { AddOnce(outlines_, o); }
void RenderWorld::Remove(Outline* o) { RemoveWithGone(outlines_, o); }

void RenderWorld::OnSceneLoaded(Scene&) {
    // Shared by every RenderWorld in the process, and atomic so that loads on different threads
    // get different numbers; the first is 1, leaving 0 for no load yet.
    static std::atomic<std::uint64_t> loads{0};
    sceneLoads_ = ++loads;
}

RenderSettings* RenderWorld::settings() const {
    for (const auto& s : settings_)
        if (s) return s.get();
    return nullptr;
}

}  // namespace rifle
