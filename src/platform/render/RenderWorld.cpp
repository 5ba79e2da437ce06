#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace rifle {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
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
void RenderWorld::Add(Renderer* r) { AddOnce(renderers_, r); }
void RenderWorld::Remove(Renderer* r) { RemoveWithGone(renderers_, r); }

}  // namespace rifle
