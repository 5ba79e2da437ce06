/*
 * Draws particle systems as instanced four-corner strips, with one record of floats per particle
 * rebuilt on the CPU for each draw. Init comes first, as it stores the shaders and screen copies
 * and creates the vertex layout and fallback texture; Prepare can then link and warm the programs
 * before play. Draw gathers the visible systems, orders them far to near, and draws the ordinary
 * ones before the distorting ones, which read a copy of the finished picture. The vectors in Impl
 * are scratch space kept between frames to save allocations.
 */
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
#include "platform/render/GlScreenPass.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleWorld.h"
#include "platform/render/ShaderLoader.h"

namespace rifle {
namespace {

GLuint LinkParticles(const ShaderLoader& shaders, bool soft, bool distort, std::string& error) {
    // The two switches are compiled in as defines, so each combination is a program of its own
    // with its own uniform locations.
    GLuint p = shaders.Program("particle.vert", "particle.frag", {{"SOFT", soft ? "1" : "0"}, {"DISTORT", distort ? "1" : "0"}}, error);
    if (!p) error = "particle program: " + error;
    return p;
}

// Locations a variant lacks stay at -1, which GL ignores when a uniform is set, so shared code can
// set them without asking which variant it has.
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

// Position and size, colour, velocity and rotation, then sheet frame and streak length: 4 + 4 + 4
// + 2. The attribute sizes in Init and the writes in Draw must keep the same count and order.
constexpr int kFloatsPerParticle = 14;

}  // namespace

struct GlParticles::Impl {
    Program hard, soft;  // soft: high quality's
    Program distort;     // high quality's "Distort" systems
    bool hardTried = false, softTried = false, distortTried = false;
    const ShaderLoader* shaders = nullptr;
    GlScreenPass* screen = nullptr;
    GLuint vao = 0, vbo = 0, dotTex = 0;
    std::vector<float> data;
    // Distance and system, refilled by each Draw; the raw pointers are not to be used after it.
    std::vector<std::pair<float, ParticleSystem*>> order;
    std::vector<std::pair<float, int>> sorted;

    // GL objects go with the context (the renderer may outlive it).

    // Each program is linked once, when a level prepares or first draws it.
    void Link(Program& p, bool& tried, bool softer, bool distorting) {
        // A failed link counts as tried too: the id stays 0, which is what callers test before
        // using the program.
        if (tried) return;
        tried = true;
        std::string error;
        if ((p.id = LinkParticles(*shaders, softer, distorting, error))) p.Locate();
        else Log::Error("Renderer: " + error);
    }
};

GlParticles::GlParticles() : impl_(std::make_unique<Impl>()) {}
GlParticles::~GlParticles() = default;

void GlParticles::Init(const ShaderLoader& shaders, GlScreenPass& screen) {
    Impl& m = *impl_;
    m.shaders = &shaders;
    m.screen = &screen;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const GLsizei stride = kFloatsPerParticle * sizeof(float);
    const GLint sizes[4] = {4, 4, 4, 2};
    size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        // The pointer call records the buffer bound at that moment, so the vertex buffer must be
        // bound first. The offsets come to 0, 16, 32 and 48 bytes in a stride of 56.
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        // Advances once per instance, so all four corners of a quad read the same particle.
        glVertexAttribDivisor(i, 1);
        offset += static_cast<size_t>(sizes[i]);
    }
    glBindVertexArray(0);
    // The texture of particles without one: a soft round dot.
    constexpr int kDot = 64;
    std::vector<std::uint8_t> px(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            // Measured at pixel centres and mapped to -1..1, so the dot is symmetric. Pixel (47,
            // 31) has r of about 0.485, which leaves 0.515, and squared that is an alpha of 68.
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
    // There is only one level, and the default minifying filter expects mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

void GlParticles::Prepare(bool high, unsigned texture) {
    Impl& m = *impl_;
    m.Link(m.hard, m.hardTried, false, false);
    if (high) {
        m.Link(m.soft, m.softTried, true, false);
        m.Link(m.distort, m.distortTried, false, true);
    }
    // One particle of no size, additive and alpha-blended, with the dot
    // texture: what the driver compiles for a program's first draw.
    const float none[kFloatsPerParticle] = {};
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof none, none, GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const Program* p : {&m.hard, &m.soft, &m.distort}) {
        // Skips programs that failed to link, and the high quality ones if they were never asked
        // for.
        if (!p->id) continue;
        glUseProgram(p->id);
        glUniform1i(p->tex, 0);
        // The soft ones read the view's depth, the shimmering ones its colour (copied by the renderer's preparation).
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, p == &m.soft ? m.screen->depth() : p == &m.distort ? m.screen->color() : 0);
        glActiveTexture(GL_TEXTURE0);
        if (p == &m.soft) glUniform1i(p->depth, 1);
        if (p == &m.distort) glUniform1i(p->scene, 1);
        for (GLuint tex : {m.dotTex, static_cast<GLuint>(texture)}) {
            glBindTexture(GL_TEXTURE_2D, tex);
            for (bool additive : {true, false}) {
                if (additive) glBlendFunc(GL_ONE, GL_ONE);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
            }
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlParticles::Draw(const Mat4& view, const Mat4& proj, const Vec3& eye, float nearClip, float farClip, bool high,
                       const std::function<unsigned(const TextureRef&)>& textureFor, RenderStats& stats, int cullingMask) {
    Impl& m = *impl_;
    ParticleWorld* world = GetSystem<ParticleWorld>();
    // Without shaders Init has not run, and there is no vertex array to draw with either.
    if (!world || !m.shaders) return;
    m.order.clear();
    bool anyDistort = false;
    for (const Ref<ParticleSystem>& ref : world->systems()) {
        ParticleSystem* s = ref.get();
        if (!s || !s->isActiveAndEnabled() || s->particleCount() == 0) continue;
        const int layer = s->gameObject()->layer;
        // The range check guards the shift, as in Camera::Draws.
        if (layer < 0 || layer > 31 || !(static_cast<unsigned>(cullingMask) >> layer & 1u)) continue;
        // Shimmering air is drawn on high quality only.
        if (s->blend == ParticleBlend::Distort) {
            if (!high) continue;
            anyDistort = true;
        }
        // Systems are ordered by their object's position, not by their particles, so two that
        // overlap blend as whole systems.
        m.order.emplace_back(glm::length(s->transform()->position() - eye), s);
    }
    if (m.order.empty()) return;
    m.Link(m.hard, m.hardTried, false, false);
    // The plain program is required even when every system is soft, because it is the fallback
    // when the soft one or the depth copy fails.
    if (!m.hard.id) return;
    std::sort(m.order.begin(), m.order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    const bool anySoft = high && std::any_of(m.order.begin(), m.order.end(), [](const auto& o) {
        return o.second->softParticles && o.second->blend != ParticleBlend::Distort;
    });
    if (anySoft) m.Link(m.soft, m.softTried, true, false);
    if (anyDistort) m.Link(m.distort, m.distortTried, false, true);
    int fbW = 0, fbH = 0;
    GlScreenPass::ViewSize(fbW, fbH);
    // The depth copy is made only when a soft system will use it. If it fails, those systems are
    // drawn with hard edges.
    const bool soft = anySoft && m.soft.id && m.screen->CopyDepth(fbW, fbH);

    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Particles do not write depth, or a nearer quad's transparent corners would hide those drawn
    // after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const Program* current = nullptr;
    // Switches program only when it differs from the last one, and sets the uniforms that hold for
    // the whole view. Unit 0 is made active again each time because drawSystem binds the particle
    // texture there.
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
            glBindTexture(GL_TEXTURE_2D, m.screen->depth());
            glActiveTexture(GL_TEXTURE0);
        }
        if (&prog == &m.distort) {
            glUniform1i(prog.scene, 1);
            glUniform2f(prog.screen, static_cast<float>(fbW), static_cast<float>(fbH));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, m.screen->color());
            glActiveTexture(GL_TEXTURE0);
        }
    };
    // Draws with whatever program use() chose last, so use() must be called first: current starts
    // out null.
    auto drawSystem = [&](ParticleSystem* s) {
        const Program& prog = *current;
        if (&prog == &m.soft) glUniform1f(prog.softDistance, std::max(s->softDistance, 1e-3f));
        const bool additive = s->blend == ParticleBlend::Additive;
        glUniform1i(prog.additive, additive ? 1 : 0);
        // Additive light sums to the same result in any order, which is why these systems skip the
        // sort below. The others blend by alpha and need far to near.
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // At least one tile each way, so an unset sheet counts as one whole picture.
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
        // Velocities of local particles are only turned, not scaled, while their positions go
        // through the full matrix.
        const Quat turn = s->transform()->rotation();
        m.sorted.clear();
        for (int i = 0; i < static_cast<int>(ps.size()); ++i) {
            const Vec3 p = local ? Vec3(toWorld * Vec4(ps[static_cast<size_t>(i)].position, 1)) : ps[static_cast<size_t>(i)].position;
            // The squared distance sorts the same as the distance and saves a root.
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
                // The start offset lets particles of one age show different frames. On a 4 by 4
                // sheet, t = 0.5 with one cycle and a start of 0.25 gives 0.75, so frame 12. The
                // minimum below keeps a fraction that rounds up to 1 on the last frame.
                float f = t * s->sheetCycles + p.sheetStart;
                f -= std::floor(f);
                frame = std::min(static_cast<float>(frames - 1), std::floor(f * static_cast<float>(frames)));
            }
            *out++ = pos.x; *out++ = pos.y; *out++ = pos.z; *out++ = size;
            *out++ = p.color.r * over.r * tint.r; *out++ = p.color.g * over.g * tint.g;
            *out++ = p.color.b * over.b * tint.b; *out++ = p.color.a * over.a * tint.a;
            *out++ = vel.x; *out++ = vel.y; *out++ = vel.z; *out++ = p.rotation;
            *out++ = frame;
            // The streak is no longer than the way flown at the present speed, so a new particle
            // does not trail back past its origin. With stretch 0.1 and speed 20 it is 2 long, but
            // only 1 at age 0.05.
            const float speed = glm::length(vel);
            *out++ = std::min(s->stretch * speed, p.age * speed);
        }
        // Specifying the buffer afresh for each system lets draws already queued keep the old
        // contents.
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
    if (anyDistort && m.distort.id && m.screen->CopyColor(fbW, fbH)) {
        // Bound again after the copy, since the uploads and draws below depend on both. The
        // distorting program has not been current until now, so its first use() sets everything it
        // needs.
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
    // Culling is put back as it was found, while blending is left off and depth writing on
    // whatever they were before.
    if (cull) glEnable(GL_CULL_FACE);
}

}  // namespace rifle
