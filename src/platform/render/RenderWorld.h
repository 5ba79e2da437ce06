#pragma once
// What the renderer will draw this frame: the enabled cameras, lights and
// renderers on active objects, kept as they enable and disable so that no
// one walks the scene to find them.

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace rifle {

class Camera;
class Light;
class Renderer;
class RenderSettings;
class ScreenOverlay;
class Outline;

class RenderWorld : public EngineSystem {
public:
    // In the order they were enabled.
    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    const std::vector<Ref<Light>>& lights() const { return lights_; }
    const std::vector<Ref<Renderer>>& renderers() const { return renderers_; }
    const std::vector<Ref<ScreenOverlay>>& overlays() const { return overlays_; }
    const std::vector<Ref<Outline>>& outlines() const { return outlines_; }
    // Counts renderers switched on and off: what collects renderers keeps
    // the count it saw and collects again only when it moved.
    std::uint64_t rendererChanges() const { return rendererChanges_; }
    // A number of the last scene load, never the same for two loads in the
    // process (engines come and go in tests and benchmarks): the renderer
    // prepares a level's drawing (its programs, uploads and static batches)
    // at the first frame after one.
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    void OnSceneLoaded(Scene& scene) override;
    // The first enabled RenderSettings, or null.
    RenderSettings* settings() const;

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(RenderSettings* s);
    void Remove(RenderSettings* s);
    void Add(ScreenOverlay* o);
    void Remove(ScreenOverlay* o);
    void Add(Outline* o);
    void Remove(Outline* o);

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<RenderSettings>> settings_;
    std::vector<Ref<ScreenOverlay>> overlays_;
    std::vector<Ref<Outline>> outlines_;
    std::uint64_t rendererChanges_ = 0;
    std::uint64_t sceneLoads_ = 0;
};

}  // namespace rifle
