#pragma once
// The depth-of-field pass of the OpenGL renderer (high quality): the bound
// framebuffer's colour and depth are copied, then drawn back blurred by each
// pixel's distance from the focus (a disc of eight taps, `maxBlur` pixels
// wide at `focusRange` metres or more from `focusDistance`).

#include <memory>
#include <string>

namespace rifle {

struct RenderStats;
class GlScreenPass;
class ShaderLoader;

class GlDepthOfField {
public:
    GlDepthOfField();
    ~GlDepthOfField();
    // The files its program is built from and the copies it blurs from (both kept).
    void Init(const ShaderLoader& shaders, GlScreenPass& screen);
    // Links its program (a level's preparation); once, a failure logged.
    void Prepare();
    // Linked on first use if not prepared; no pass when that fails.
    void Apply(float nearClip, float farClip, float focusDistance, float focusRange, float maxBlur, RenderStats& stats);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rifle
