#pragma once
// The OpenGL 3.3 core (and OpenGL ES 3.0) renderer. It draws the current engine's frame from
// the render data (cameras, lights, mesh renderers with their materials,
// RenderSettings, outlines, screen overlays) and the UI canvases, into a
// window's framebuffer or an offscreen one: the window client, the driver's
// screenshot and the golden-image test all see the same picture.
//
// One frame: for each camera by depth (clear as its clearFlags say; the
// sky is a gradient), frustum and distance culling, a shadow map from the
// first directional light, a level's static meshes merged by material,
// opaque batches by mesh and texture drawn
// instanced, outlines, then transparent ones back to front; the 3D view
// (at the quality's resolution scale, multisampled on high) is composited
// to the output through the screen overlays; the UI draws on top at full
// resolution. Nothing outside this folder includes GL headers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rifle {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int objects = 0;  // mesh renderers drawn
    int culled = 0;   // mesh renderers outside the view or the draw distance
    int particles = 0;  // particles drawn
    int programsBuilt = 0;  // shader programs compiled and linked in this frame (a level builds its own when it loads)
};

// What a quality level costs and shows (QualitySettings picks the index).
struct QualityProfile {
    const char* name;
    float resolutionScale;  // of the 3D view; the UI stays sharp
    int shadowMapSize;      // 0: no shadows
    float drawDistance;     // metres; fog closes in before it
    int msaa;               // samples; 0 off
    bool mipmaps;           // trilinear filtering
    float anisotropy;       // 1: off
    int shadowTaps;         // filtered shadow-map lookups a pixel: 1, 4 or 9
    bool fxaa;              // edges smoothed as the view is copied out
    float lowDetailBelow;   // round shapes smaller than this share of the view's height draw in low detail
};
const QualityProfile& QualityProfileFor(int level);

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context (the shader
    // files' version lines follow it). False with the reason.
    bool Init(std::string& error);

    // Draws the frame into framebuffer `target` (0: the window's) of
    // width × height pixels.
    void Render(int width, int height, unsigned target = 0);
    // Draws the frame into a framebuffer of the renderer's own (no window).
    void RenderOffscreen(int width, int height);
    // Draws the frame offscreen and reads it back: RGBA rows, top first.
    void RenderToPixels(int width, int height, std::vector<std::uint8_t>& rgba);

    const RenderStats& stats() const;
    // Waits until the GPU (or Mesa's software rasteriser) is done: frame
    // timing in benchmarks.
    void Finish();

    // The renderer whose context is current on the main thread (the window
    // client's), which screenshots use; null when none.
    static GlRenderer* Active();
    static void SetActive(GlRenderer* r);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rifle
