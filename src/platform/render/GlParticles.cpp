#include "platform/render/GlParticles.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleWorld.h"
#include "platform/render/ShaderLoader.h"

namespace rifle {
namespace {

GLuint LinkParticles(const ShaderLoader& shaders, bool soft, bool distort, std::string& error) {
    GLuint p = shaders.Program("particle.vert", "particle.frag", {{"SOFT", soft ? "1" : "0"}, {"DISTORT", distort ? "1" : "0"}}, error);
    if (!p) error = "particle program: " + error;
    return p;
}

struct Program {
    GLuint id = 0;
    GLint view = -1, proj = -1, stretch = -1, tiles = -1, tex = -1, depth = -1, nearFar = -1, softDistance = -1, additive = -1,
          scene = -1, screen = -1;
    void Locate() {
        scene = glGetUniformLocation(id, "uScene");
        screen = glGetUniformLocation(id, "uScreen");
        view = glGetUniformLocation(id, "uView");
        proj = glGetUniformLocation(id, "uProj");
        stretch = glGetUniformLocation(id, "uStretch");
        tiles = glGetUniformLocation(id, "uTiles");
        tex = glGetUniformLocation(id, "uTex");
        depth = glGetUniformLocation(id, "uDepth");
        nearFar = glGetUniformLocation(id, "uNearFar");
        softDistance = glGetUniformLocation(id, "uSoftDistance");
        additive = glGetUniformLocation(id, "uAdditive");
    }
};

constexpr int kFloatsPerParticle = 14;

}  // namespace

struct GlParticles::Impl {
    Program hard, soft;  // soft linked the first time high quality draws particles
    Program distort;     // linked the first time high quality draws a "Distort" system
    bool softTried = false, distortTried = false;
    GLuint colorFbo = 0, colorCopy = 0;
    int colorW = 0, colorH = 0;
    const ShaderLoader* shaders = nullptr;
    GLuint vao = 0, vbo = 0, dotTex = 0;
    GLuint depthFbo = 0, depthCopy = 0;
    int depthW = 0, depthH = 0;
    std::vector<float> data;
    std::vector<std::pair<float, ParticleSystem*>> order;
    std::vector<std::pair<float, int>> sorted;

    // GL objects go with the context (the renderer may outlive it).

    bool CopyDepth(int w, int h) {
        GLint drawFbo = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
        if (!depthFbo || depthW != w || depthH != h) {
            if (!depthFbo) glGenFramebuffers(1, &depthFbo);
            if (!depthCopy) glGenTextures(1, &depthCopy);
            glBindTexture(GL_TEXTURE_2D, depthCopy);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, depthFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthCopy, 0);
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
            depthW = w;
            depthH = h;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthFbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
        return glGetError() == GL_NO_ERROR;
    }

    // The view as drawn so far, for the systems that shimmer.
    bool CopyColor(int w, int h) {
        GLint drawFbo = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
        if (!colorFbo || colorW != w || colorH != h) {
            if (!colorFbo) glGenFramebuffers(1, &colorFbo);
            if (!colorCopy) glGenTextures(1, &colorCopy);
            glBindTexture(GL_TEXTURE_2D, colorCopy);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindFramebuffer(GL_FRAMEBUFFER, colorFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorCopy, 0);
            colorW = w;
            colorH = h;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, colorFbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
        return glGetError() == GL_NO_ERROR;
    }
};

GlParticles::GlParticles() : impl_(std::make_unique<Impl>()) {}
GlParticles::~GlParticles() = default;

bool GlParticles::Init(const ShaderLoader& shaders, std::string& error) {
    Impl& m = *impl_;
    m.shaders = &shaders;
    if (!(m.hard.id = LinkParticles(shaders, false, false, error))) return false;
    m.hard.Locate();
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const GLsizei stride = kFloatsPerParticle * sizeof(float);
    const GLint sizes[4] = {4, 4, 4, 2};
    size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        glVertexAttribDivisor(i, 1);
        offset += static_cast<size_t>(sizes[i]);
    }
    glBindVertexArray(0);
    // The texture of particles without one: a soft round dot.
    constexpr int kDot = 64;
    std::vector<std::uint8_t> px(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::uint8_t* p = &px[static_cast<size_t>((y * kDot + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * a * 255.0f));
        }
    glGenTextures(1, &m.dotTex);
    glBindTexture(GL_TEXTURE_2D, m.dotTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDot, kDot, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return true;
}

void GlParticles::Draw(const Mat4& view, const Mat4& proj, const Vec3& eye, float nearClip, float farClip, bool high,
                       const std::function<unsigned(const TextureRef&)>& textureFor, RenderStats& stats, int cullingMask) {
    Impl& m = *impl_;
    ParticleWorld* world = GetSystem<ParticleWorld>();
    if (!world || !m.hard.id) return;
    m.order.clear();
    bool anyDistort = false;
    for (const Ref<ParticleSystem>& ref : world->systems()) {
        ParticleSystem* s = ref.get();
        if (!s || !s->isActiveAndEnabled() || s->particleCount() == 0) continue;
        const int layer = s->gameObject()->layer;
        if (layer < 0 || layer > 31 || !(static_cast<unsigned>(cullingMask) >> layer & 1u)) continue;
        // Shimmering air is drawn on high quality only.
        if (s->blend == ParticleBlend::Distort) {
            if (!high) continue;
            anyDistort = true;
        }
        m.order.emplace_back(glm::length(s->transform()->position() - eye), s);
    }
    if (m.order.empty()) return;
    std::sort(m.order.begin(), m.order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    const bool anySoft = high && std::any_of(m.order.begin(), m.order.end(), [](const auto& o) {
        return o.second->softParticles && o.second->blend != ParticleBlend::Distort;
    });
    if (anySoft && !m.softTried) {
        m.softTried = true;
        std::string error;
        if ((m.soft.id = LinkParticles(*m.shaders, true, false, error))) m.soft.Locate();
        else Log::Error("Renderer: " + error);
    }
    if (anyDistort && !m.distortTried) {
        m.distortTried = true;
        std::string error;
        if ((m.distort.id = LinkParticles(*m.shaders, false, true, error))) m.distort.Locate();
        else Log::Error("Renderer: " + error);
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int fbW = viewport[0] + viewport[2], fbH = viewport[1] + viewport[3];
    const bool soft = anySoft && m.soft.id && m.CopyDepth(fbW, fbH);

    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const Program* current = nullptr;
    auto use = [&](const Program& prog) {
        if (current == &prog) return;
        current = &prog;
        glUseProgram(prog.id);
        glUniformMatrix4fv(prog.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(prog.proj, 1, GL_FALSE, glm::value_ptr(proj));
        glUniform1i(prog.tex, 0);
        if (&prog == &m.soft) {
            glUniform1i(prog.depth, 1);
            glUniform2f(prog.nearFar, nearClip, farClip);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, m.depthCopy);
            glActiveTexture(GL_TEXTURE0);
        }
        if (&prog == &m.distort) {
            glUniform1i(prog.scene, 1);
            glUniform2f(prog.screen, static_cast<float>(fbW), static_cast<float>(fbH));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, m.colorCopy);
            glActiveTexture(GL_TEXTURE0);
        }
    };
    auto drawSystem = [&](ParticleSystem* s) {
        const Program& prog = *current;
        if (&prog == &m.soft) glUniform1f(prog.softDistance, std::max(s->softDistance, 1e-3f));
        const bool additive = s->blend == ParticleBlend::Additive;
        glUniform1i(prog.additive, additive ? 1 : 0);
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const int tx = std::max(1, s->sheetTilesX), ty = std::max(1, s->sheetTilesY);
        glUniform1f(prog.stretch, std::max(0.0f, s->stretch));
        glUniform2f(prog.tiles, static_cast<float>(tx), static_cast<float>(ty));
        GLuint tex = m.dotTex;
        Color tint{1, 1, 1, 1};
        if (s->material) {
            tint = s->material->color();
            if (TextureRef t = s->material->mainTexture()) tex = textureFor(t);
        }
        glBindTexture(GL_TEXTURE_2D, tex);

        const auto& ps = s->particles();
        const bool local = s->simulationSpace == ParticleSpace::Local;
        const Mat4& toWorld = s->transform()->localToWorldMatrix();
        const Quat turn = s->transform()->rotation();
        m.sorted.clear();
        for (int i = 0; i < static_cast<int>(ps.size()); ++i) {
            const Vec3 p = local ? Vec3(toWorld * Vec4(ps[static_cast<size_t>(i)].position, 1)) : ps[static_cast<size_t>(i)].position;
            m.sorted.emplace_back(additive ? 0.0f : glm::dot(p - eye, p - eye), i);
        }
        if (!additive) std::sort(m.sorted.begin(), m.sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        m.data.resize(ps.size() * kFloatsPerParticle);
        const int frames = tx * ty;
        float* out = m.data.data();
        for (const auto& [key, i] : m.sorted) {
            const ParticleSystem::Particle& p = ps[static_cast<size_t>(i)];
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const Vec3 pos = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
            const Vec3 vel = local ? turn * p.velocity : p.velocity;
            const Color over = s->ColorFactor(t);
            const float size = p.size * s->SizeFactor(t);
            float frame = 0;
            if (frames > 1) {
                float f = t * s->sheetCycles + p.sheetStart;
                f -= std::floor(f);
                frame = std::min(static_cast<float>(frames - 1), std::floor(f * static_cast<float>(frames)));
            }
            *out++ = pos.x; *out++ = pos.y; *out++ = pos.z; *out++ = size;
            *out++ = p.color.r * over.r * tint.r; *out++ = p.color.g * over.g * tint.g;
            *out++ = p.color.b * over.b * tint.b; *out++ = p.color.a * over.a * tint.a;
            *out++ = vel.x; *out++ = vel.y; *out++ = vel.z; *out++ = p.rotation;
            *out++ = frame;
            const float speed = glm::length(vel);
            *out++ = std::min(s->stretch * speed, p.age * speed);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.data.size() * sizeof(float)), m.data.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(ps.size()));
        ++stats.drawCalls;
        stats.triangles += 2 * static_cast<int>(ps.size());
        stats.particles += static_cast<int>(ps.size());
    };
    for (const auto& [distance, s] : m.order) {
        if (s->blend == ParticleBlend::Distort) continue;
        use(soft && s->softParticles ? m.soft : m.hard);
        drawSystem(s);
    }
    // The shimmering systems last, over one copy of everything else.
    if (anyDistort && m.distort.id && m.CopyColor(fbW, fbH)) {
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        for (const auto& [distance, s] : m.order) {
            if (s->blend != ParticleBlend::Distort) continue;
            use(m.distort);
            drawSystem(s);
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (cull) glEnable(GL_CULL_FACE);
}

}  // namespace rifle
