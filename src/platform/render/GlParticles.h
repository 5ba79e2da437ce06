#pragma once
// Draws the particle systems for the OpenGL renderer: each system that has
// live particles is one instanced draw of camera-facing quads (stretched
// along their velocity when the system says so), its texture-sheet frame
// per particle, additive or alpha-blended, systems far to near and an
// alpha system's particles far to near. On high quality particles fade
// where they meet the scene behind them (a copy of the view's depth), and
// "Distort" systems shimmer last over a copy of the view's colour (on
// other qualities they are not drawn).
// GL state it changes (blending, depth writes) is put back.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace rifle {

struct RenderStats;
class GlScreenPass;
class ShaderLoader;

class GlParticles {
public:
    GlParticles();
    ~GlParticles();

    // Needs the current context; keeps `shaders` (its programs link at a
    // level's preparation, or when first wanted) and `screen` (the copies
    // of the view soft and shimmering particles read).
    void Init(const ShaderLoader& shaders, GlScreenPass& screen);
    // Links the programs a quality draws with (`high`: the soft and the
    // shimmering ones too) and draws each once with nothing to show, for
    // each blending, with its dot and with `texture` (as a system's own
    // pictures are uploaded, under the sampler bound to unit 0), so the
    // driver has compiled them before play; each program is tried once, a
    // failure logged.
    void Prepare(bool high, unsigned texture);
    // Into the bound framebuffer and viewport (its depth attached); `high`
    // on high quality (soft particles, shimmering air); the systems on the
    // layers of `cullingMask`.
    void Draw(const Mat4& view, const Mat4& proj, const Vec3& eye, float nearClip, float farClip, bool high,
              const std::function<unsigned(const TextureRef&)>& textureFor, RenderStats& stats, int cullingMask = -1);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rifle
