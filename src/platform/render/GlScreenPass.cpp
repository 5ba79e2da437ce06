/*
 * Blits the framebuffer being drawn to into textures that a shader can then sample, because
 * sampling a texture while drawing into it is undefined in OpenGL. CopyColor and CopyDepth both go
 * through Copy, which picks one set of framebuffer, texture and cached size by its flag.
 * DrawFullScreen draws three vertices with whatever program and textures the caller has bound.
 */
#include "platform/render/GlScreenPass.h"

#include <epoxy/gl.h>

namespace rifle {

// Offset plus size, because copies start at pixel 0,0: a viewport at x 100 that is 800 wide gives
// 900.
void GlScreenPass::ViewSize(int& width, int& height) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width = viewport[0] + viewport[2];
    height = viewport[1] + viewport[3];
}

bool GlScreenPass::CopyColor(int width, int height) { return Copy(false, width, height); }
bool GlScreenPass::CopyDepth(int width, int height) { return Copy(true, width, height); }

bool GlScreenPass::Copy(bool depth, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    GLint drawFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    unsigned& fbo = depth ? depthFbo_ : colorFbo_;
    unsigned& tex = depth ? depth_ : color_;
    int& w = depth ? depthW_ : colorW_;
    int& h = depth ? depthH_ : colorH_;
    // Storage is made again only when the size changes; the object names are generated once and
    // kept.
    if (!fbo || w != width || h != height) {
        if (!fbo) glGenFramebuffers(1, &fbo);
        if (!tex) glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        if (depth)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const GLint filter = depth ? GL_NEAREST : GL_LINEAR;
        // With a single level the texture is complete without mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (depth) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        } else {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        }
        w = width;
        h = height;
    }
    // The source is the framebuffer bound for drawing, whatever was bound for reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    if (depth)
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    else
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    return glGetError() == GL_NO_ERROR;
}

void GlScreenPass::DrawFullScreen() {
    // A core profile refuses to draw without a bound vertex array, even one with no attributes.
    if (!vao_) glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace rifle
