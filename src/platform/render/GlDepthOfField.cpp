/*
 * Blurs the current view by drawing copies of its colour and depth back over it through one
 * full-screen shader. Copies are needed because a pass cannot reliably sample the texture it is
 * drawing into. Init must come before Prepare or Apply: linking is tried once, and without shaders
 * that one try is spent.
 */
#include "platform/render/GlDepthOfField.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlScreenPass.h"
#include "platform/render/ShaderLoader.h"

namespace rifle {
struct GlDepthOfField::Impl {
    bool tried = false;
    const ShaderLoader* shaders = nullptr;
    GlScreenPass* screen = nullptr;
    GLuint prog = 0;
    GLint uColor = -1, uDepth = -1, uNearFar = -1, uFocus = -1, uTexel = -1;

    void Link() {
        if (tried) return;
        // Set before the attempt, so a failure is logged once and not compiled again every frame.
        tried = true;
        std::string error;
        prog = shaders ? shaders->Program("screen.vert", "dof.frag", {}, error) : 0;
        if (!prog) {
            Log::Error("Renderer: depth of field: " + (shaders ? error : std::string("no shaders")));
            return;
        }
        uColor = glGetUniformLocation(prog, "uColor");
        uDepth = glGetUniformLocation(prog, "uDepth");
        uNearFar = glGetUniformLocation(prog, "uNearFar");
        uFocus = glGetUniformLocation(prog, "uFocus");
        uTexel = glGetUniformLocation(prog, "uTexel");
    }
};

GlDepthOfField::GlDepthOfField() : impl_(std::make_unique<Impl>()) {}
GlDepthOfField::~GlDepthOfField() = default;  // GL objects go with the context

void GlDepthOfField::Init(const ShaderLoader& shaders, GlScreenPass& screen) {
    impl_->shaders = &shaders;
    impl_->screen = &screen;
}

void GlDepthOfField::Prepare() { impl_->Link(); }

void GlDepthOfField::Apply(float nearClip, float farClip, float focusDistance, float focusRange, float maxBlur, RenderStats& stats) {
    Impl& m = *impl_;
    if (maxBlur <= 0 || !m.screen) return;
    m.Link();
    if (!m.prog) return;
    int w = 0, h = 0;
    GlScreenPass::ViewSize(w, h);
    // Both copies are made before any state is changed below, so giving up here needs no
    // restoring.
    if (!m.screen->CopyColor(w, h) || !m.screen->CopyDepth(w, h)) return;
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Depth writing is not saved like the two switches above: it is simply on again after the
    // pass.
    glDepthMask(GL_FALSE);
    glUseProgram(m.prog);
    glUniform1i(m.uColor, 0);
    glUniform1i(m.uDepth, 1);
    glUniform2f(m.uNearFar, nearClip, farClip);
    glUniform3f(m.uFocus, focusDistance, focusRange, maxBlur);
    glUniform2f(m.uTexel, 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
    glActiveTexture(GL_TEXTURE1);
    // A bound sampler object would override the copy's own filtering and wrapping, so the unit is
    // cleared of it.
    glBindSampler(1, 0);
    glBindTexture(GL_TEXTURE_2D, m.screen->depth());
    glActiveTexture(GL_TEXTURE0);
    // Unit 0 is set up last and so stays the active one for later code.
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, m.screen->color());
    m.screen->DrawFullScreen();
    ++stats.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    if (depthTest) glEnable(GL_DEPTH_TEST);
    if (blend) glEnable(GL_BLEND);
}

}  // namespace rifle
