#pragma once
// What the renderer will draw this frame: the enabled cameras, lights and
// renderers on active objects, kept as they enable and disable so that no
// one walks the scene to find them.

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace rifle {

class Camera;
class Light;
class Renderer;

class RenderWorld : public EngineSystem {
public:
    // In the order they were enabled.
    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    const std::vector<Ref<Light>>& lights() const { return lights_; }
    const std::vector<Ref<Renderer>>& renderers() const { return renderers_; }

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(Renderer* r);
    void Remove(Renderer* r);

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Renderer>> renderers_;
};

}  // namespace rifle
