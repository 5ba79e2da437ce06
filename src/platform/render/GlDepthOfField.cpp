#include "platform/render/GlDepthOfField.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ShaderLoader.h"

namespace rifle {
struct GlDepthOfField::Impl {
    bool tried = false;
    const ShaderLoader* shaders = nullptr;
    GLuint prog = 0, vao = 0, fbo = 0, color = 0, depth = 0;
    GLint uColor = -1, uDepth = -1, uNearFar = -1, uFocus = -1, uTexel = -1;
    int w = 0, h = 0;

    bool Link() {
        tried = true;
        std::string error;
        prog = shaders ? shaders->Program("screen.vert", "dof.frag", {}, error) : 0;
        if (!prog) {
            Log::Error("Renderer: depth of field: " + (shaders ? error : std::string("no shaders")));
            return false;
        }
        uColor = glGetUniformLocation(prog, "uColor");
        uDepth = glGetUniformLocation(prog, "uDepth");
        uNearFar = glGetUniformLocation(prog, "uNearFar");
        uFocus = glGetUniformLocation(prog, "uFocus");
        uTexel = glGetUniformLocation(prog, "uTexel");
        glGenVertexArrays(1, &vao);
        return true;
    }

    void Size(int width, int height) {
        if (fbo && w == width && h == height) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenTextures(1, &color);
            glGenTextures(1, &depth);
        }
        w = width;
        h = height;
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    }
};

GlDepthOfField::GlDepthOfField() : impl_(std::make_unique<Impl>()) {}
GlDepthOfField::~GlDepthOfField() = default;  // GL objects go with the context

void GlDepthOfField::Init(const ShaderLoader& shaders) { impl_->shaders = &shaders; }

void GlDepthOfField::Apply(float nearClip, float farClip, float focusDistance, float focusRange, float maxBlur, RenderStats& stats) {
    Impl& m = *impl_;
    if (maxBlur <= 0) return;
    if (!m.tried && !m.Link()) return;
    if (!m.prog) return;
    GLint target = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int w = viewport[0] + viewport[2], h = viewport[1] + viewport[3];
    if (w <= 0 || h <= 0) return;
    m.Size(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(m.prog);
    glUniform1i(m.uColor, 0);
    glUniform1i(m.uDepth, 1);
    glUniform2f(m.uNearFar, nearClip, farClip);
    glUniform3f(m.uFocus, focusDistance, focusRange, maxBlur);
    glUniform2f(m.uTexel, 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
    glActiveTexture(GL_TEXTURE1);
    glBindSampler(1, 0);
    glBindTexture(GL_TEXTURE_2D, m.depth);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, m.color);
    glBindVertexArray(m.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    if (depthTest) glEnable(GL_DEPTH_TEST);
    if (blend) glEnable(GL_BLEND);
}

}  // namespace rifle
