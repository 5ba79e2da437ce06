#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/ContentDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DepthOfField.h"
#include "platform/render/GlDepthOfField.h"
#include "platform/render/GlParticles.h"
#include "platform/render/GlScreenPass.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MipChain.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/render/ShaderLoader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UiSystem.h"

namespace rifle {
namespace {

// QualityProfileFor picks a row by level and Init makes one texture sampler per row, so the clamps
// to 0..2 and the samplers array must grow with this table.
const QualityProfile kProfiles[3] = {
    {"Low", 0.75f, 0, 120.0f, 0, false, 1.0f, 0, false, 0.04f},
    {"Medium", 1.0f, 1024, 250.0f, 0, true, 1.0f, 9, false, 0.025f},
    {"High", 1.0f, 2048, 500.0f, 0, true, 1.0f, 4, true, 0.015f},
};

// A vertex array over one buffer of vertices laid out as position (2 or 3
// floats), uv and an 8-bit colour: the UI's and the world quads' layout.
template <class Vertex>
void MakePositionUvColourArray(GLuint& vao, GLuint& vbo, GLint positionSize) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound at that moment, so vbo stays bound through all
    // three. offsetof lets the two vertex structs place their fields as they like.
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so a byte of 255 reaches the shader as 1.0 and 128 as about 0.502.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

constexpr int kMaxPointLights = 8;
constexpr int kJointRowTexels = 1024;  // the joint palette's width (skinning.glsl reads it so)
// mat4 model, vec4 colour, vec4 emission + unlit flag, vec4 texture offset and scale, vec4 sway
// ("_WaveAndDistance", foliage): draws differing only in these batch into one instanced call.
constexpr int kInstanceFloats = 32;

Vec3 Rgb(const Color& c) { return Vec3(c.r, c.g, c.b); }

// The six planes of a view-projection, normals pointing in.
struct Frustum {
    // Each plane is (a, b, c, d) with a*x + b*y + c*z + d >= 0 on the inner side. They are not
    // normalised, which is enough for the sign test in Sees but would not do for measuring
    // distances.
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // glm stores columns, so the transpose turns t[i] into row i of the matrix. Clip space
        // keeps -w <= x <= w: row 3 plus row 0 gives the left plane, row 3 minus row 0 the right,
        // then bottom, top, near and far in the same way.
        const Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // Takes a world box by its lowest and highest corner. It may answer true for a box that is
    // outside near a corner of the view but not wholly behind one plane, which costs a needless
    // draw; a box in view is not refused.
    bool Sees(const Vec3& lo, const Vec3& hi) const {
        for (const Vec4& p : planes) {
            // The corner furthest along the plane's normal: if even that lies behind, the whole
            // box does. For the plane x + 10 >= 0 and a box from x = -14 to -12 it takes -12, gets
            // -2, and the box is out.
            Vec3 v(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
            if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
        }
        return true;
    }
};

}  // namespace

// Out-of-range levels take the nearest row: -1 gives Low, 7 gives High.
const QualityProfile& QualityProfileFor(int level) { return kProfiles[std::clamp(level, 0, 2)]; }

namespace {
void UploadMipmapped(int w, int h, const std::uint8_t* pixels);
}

namespace {
// Not owned: whoever sets it keeps the renderer alive, and the renderer's destructor clears it.
GlRenderer* gActive = nullptr;
}
GlRenderer* GlRenderer::Active() { return gActive; }
void GlRenderer::SetActive(GlRenderer* r) { gActive = r; }

struct GlRenderer::Impl {
    struct GpuMesh {
        std::weak_ptr<Mesh> source;
        GLuint vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        Vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
        GpuMesh* lowDetail = nullptr;  // a built-in round shape's or a model's far-away version
        bool modelLowDetail = false;   // lowDetail is a model's half-detail version
        GLuint extraVbo = 0;           // vertex colours, joints and weights, when the mesh has them
        GLuint uv2Vbo = 0;             // the light map's uvs, when the mesh has them
        bool skinned = false;
    };
    struct GpuTexture {
        // Typed as void because textures and sprites share one map.
        std::weak_ptr<const void> source;
        GLuint id = 0;
    };
    struct DrawItem {
        GpuMesh* mesh = nullptr;
        GLuint texture = 0;
        Vec4 st{0, 0, 1, 1};
        float depth = 0;  // distance to the camera (transparent sort)
        bool transparent = false;
        bool seeThrough = false;  // drawn last, over everything ("Unlit/SeeThrough")
        bool textured = false;    // has a texture of its own (else the plain-colour shader)
        bool foliage = false;     // "Foliage" (or "Unlit/Cutout"): cut out where the texture is clear, both sides, swaying by `wave`
        Vec4 wave{0, 0, 0, 0};    // its material's "_WaveAndDistance"
        GLuint lightmap = 0;      // baked light in place of the sun and ambient (static meshes)
        int instance = 0;  // into instanceData
        int jointBase = -1;  // skinned: the first of its joint matrices in jointData
        Vec3 lo{0, 0, 0}, hi{0, 0, 0};  // world box
    };
    // With msaa above 0 the cameras draw into msFbo and Render resolves the result into fbo;
    // otherwise msFbo stays 0 and they draw into fbo directly. Zero names mean that nothing is
    // allocated yet.
    struct Target {
        int w = 0, h = 0, msaa = 0;
        GLuint fbo = 0, color = 0, depth = 0;      // resolved (sampled) colour
        GLuint msFbo = 0, msColor = 0, msDepth = 0;  // multisampled, when msaa
    };

    // Uniform locations of a lit program.
    struct LitProgram {
        GLuint prog = 0;
        bool failed = false;
        GLint viewProj = -1, shadowMatrix = -1, inflate = -1, tex = -1, shadowMap = -1, shadowTexel = -1, lightDir = -1,
              lightColor = -1, ambientSky = -1, ambientGround = -1, pointCount = -1, pointPos = -1, pointColor = -1, cameraPos = -1,
              fog = -1, fogColor = -1, joints = -1, jointBase = -1, lightmap = -1;
    };
    LitProgram litPrograms[32];  // by light map, skinned, shadow taps 0, 1, 4, 9, then textured; linked when first used
    LitProgram foliagePrograms[4];  // by shadow taps
    LitProgram flat;            // outlines
    GLuint depthProg = 0, uiProg = 0, quadProg = 0;
    // The sky: the gradient, or the RenderSettings' cubemap (CUBEMAP 1).
    struct SkyProgram {
        GLuint prog = 0;
        GLint invViewProj = -1, top = -1, horizon = -1, ground = -1, cube = -1, haze = -1;
    };
    SkyProgram skyPrograms[2];
    GLuint skyCube = 0;
    bool skyCubeTried = false;  // its program linked when a scene first has a cubemap
    std::weak_ptr<const Texture> skyCubeSource;  // its +X face, to see a change
    const Texture* skyCubeFace = nullptr;
    GLuint depthSkinProg = 0, jointTex = 0;
    int jointRows = 0;  // of jointTex, kJointRowTexels wide
    GLint depthSkinViewProj = -1, depthSkinJointBase = -1;
    std::vector<Mat4> jointData;  // the joint palette of the camera being drawn
    // The composite by smoothing (0, 1) and overlay mode (0-3); linked when first used.
    struct CompositeProgram {
        GLuint prog = 0;
        bool failed = false;
        GLint scene = -1, overlay = -1, hasTex = -1, color = -1, texel = -1;
    };
    CompositeProgram composites[2][4];
    GLint quadViewProj = -1, quadTex = -1, quadCameraPos = -1, quadFog = -1, quadFogColor = -1;
    GLuint quadVao = 0, quadVbo = 0;
    // Sprites and 3D text of the camera being drawn, far to near by sorting order.
    struct QuadVertex {
        // Already in world space, so quads of different objects fit in one draw. r, g, b and a
        // below must stay adjacent, because one four-byte attribute reads them starting at r.
        float x = 0, y = 0, z = 0, u = 0, v = 0;
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    struct QuadRun {
        int sortingOrder = 0;
        float depth = 0;
        GLuint texture = 0;
        int first = 0, count = 0;  // into quadScratch
    };
    std::vector<QuadVertex> quadScratch, quadVertices;
    std::vector<QuadRun> quadRuns;
    GLint depthViewProj = -1;
    GLint uiScreen = -1, uiTex = -1;
    GLuint uiVao = 0, uiVbo = 0, instanceVbo = 0;
    GLuint whiteTex = 0, glyphTex = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    GLuint samplers[3] = {0, 0, 0};
    GLuint clampSampler = 0;
    Target scene, output;
    // The pictures of the cameras with a target texture, by its name.
    std::map<std::string, Target> cameraTargets;
    std::vector<Camera*> targetCameras;
    float maxAnisotropy = 1.0f;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const void*, GpuTexture> textures;
    std::vector<DrawItem> items;
    std::vector<float> instanceData, sortedInstances;
    std::vector<DrawItem> outlineItems;
    // These point into items, so they are good only until items is next cleared or sorted.
    std::vector<const DrawItem*> casters;  // items inside the shadow map's box
    std::vector<Camera*> cameras;
    GlyphAtlas atlas;
    UiPainter painter{atlas};
    RenderStats stats;
    long long frame = 0;


    bool Init(std::string& error);
    bool LinkLit(LitProgram& p, const char* fragment, const ShaderDefines& defines, std::string& error);
    LitProgram* Lit(int shadowTaps, bool textured, bool skinned, bool lightmapped, bool foliage = false);
    bool LinkSky(SkyProgram& p, bool cube, std::string& error);
    GLuint SkyCubeFor(const RenderSettings& s);
    void FreeMesh(GpuMesh& g);
    CompositeProgram* CompositeFor(bool fxaa, int mode);
    void Render(int width, int height, GLuint target);
    void EnsureTarget(Target& t, int w, int h, int msaa, bool withDepth);
    void FreeTarget(Target& t);
    void DrawTargetCameras(const QualityProfile& q);
    GpuMesh* Upload(const MeshRef& m);
    GLuint TextureFor(const TextureRef& t);
    GLuint SpriteTexture(const std::shared_ptr<const Sprite>& s);
    // What one camera's passes share.
    struct CameraFrame {
        Camera& cam;
        const QualityProfile& quality;
        const RenderSettings& settings;
        Mat4 view, proj;
        Mat4 viewProj{1};
        Frustum frustum{Mat4(1)};
        Vec3 eye{0};
        float drawDistance = 0;
        bool sky = false;  // clears to the sky, drawn after the opaque pass
        Vec3 fog{0};       // start, end, on
        Vec3 fogColor{0};
        Vec3 lightDir{0, -1, 0}, lightColor{0};  // the sun
        int pointCount = 0;
        float pointPos[kMaxPointLights * 4] = {}, pointColor[kMaxPointLights * 4] = {};
        bool shadows = false;
        Mat4 shadowMatrix{1};
        size_t opaqueCount = 0;  // items before the first transparent one
        const LitProgram* current = nullptr;
        bool ready[9] = {};  // lit variants set up, by light map, skinned and textured; then foliage
    };
    void DrawCamera(Camera& cam, const QualityProfile& q, bool first);
    CameraFrame BeginCamera(Camera& cam, const QualityProfile& q);
    void ClearView(const CameraFrame& f, bool first);
    void UploadInstances();
    void GatherLights(CameraFrame& f);
    const LitProgram* UseLit(CameraFrame& f, bool textured, bool skinned, bool lightmapped, bool foliage = false);
    void DrawLit(CameraFrame& f, const DrawItem& a, int count);
    void OpaquePass(CameraFrame& f);
    void OutlinePass(CameraFrame& f);
    void SkyPass(CameraFrame& f);
    void TransparentPass(CameraFrame& f);
    void EffectsPass(CameraFrame& f);
    void Collect(Camera& cam, const Frustum& frustum, const Vec3& eye, float drawDistance);
    void DrawShadows(const Vec3& eye, const Vec3& lightDir, const QualityProfile& q, Mat4& shadowMatrix);
    void Composite(int width, int height, GLuint target, bool fxaa);
    void DrawUi(int width, int height, GLuint target);
    void UploadGlyphs();
    void ForgetUnused();
    void CollectWorldQuads(const Camera& cam, const Frustum& frustum, const Vec3& eye, float farthest);
    void AddTextMesh(const TextMesh& t, const Frustum& frustum, const Vec3& eye, float farthest);
    void DrawWorldQuads(const Mat4& viewProj, const Vec3& eye, const Vec3& fog, const Vec3& fogColor);
    void PointInstanceAttributes(int firstInstance);
    void DrawParticles(const Camera& cam, const Mat4& view, const Mat4& proj, const Vec3& eye, const QualityProfile& q);
    void DrawDepthOfField(const Camera& cam, const QualityProfile& q);

    bool LoadShaders(std::string& error);
    // A level's drawing, set up at its first frame with a 3D view (and
    // again when the quality changes): see PrepareLevel.
    struct Prepared {
        const RenderWorld* world = nullptr;
        std::uint64_t loads = 0;
        int quality = -1;
    } prepared;
    bool viewProgramsTried = false;
    std::uint64_t firstFrameOf = 0;  // the scene load whose first 3D frame has been drawn
    // Static meshes merged by material (see BuildStaticBatches).
    struct StaticBatch {
        struct Member {
            Ref<MeshRenderer> renderer;
            const Mesh* mesh = nullptr;
            const Material* material = nullptr;
            Mat4 pose{1};
        };
        std::vector<Member> members;
        MeshRef mesh;  // the members' triangles in world space
        MaterialRef material;  // the first member's (colour, texture, offset and scale, emission)
        Color color{1, 1, 1, 1};
        Vec4 st{0, 0, 1, 1};
        bool valid = true;
    };
    std::vector<StaticBatch> staticBatches;
    std::unordered_set<const Renderer*> batched;  // members of the valid batches, not drawn one by one
    void BuildStaticBatches(RenderWorld& world);
    bool StaticBatchHolds(const StaticBatch& b) const;
    void CollectStaticBatches(Camera& cam, const Frustum& frustum, const Vec3& eye, float farthest);
    GLuint warmTex = 0;  // a small mipmapped texture the preparation's draws sample
    void PrepareLevel(const QualityProfile& q, GLuint target, int viewW, int viewH, bool view);
    bool BuildViewPrograms(std::string& error);
    void EnsureShadowMap(int size);
    void WarmLit(const LitProgram* lit, bool skinned, bool lightmapped, bool shadows);

    ShaderLoader shaders;
    GlScreenPass screen;
    GlParticles particles;
    GlDepthOfField depthOfField;
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    // Another renderer may be the active one, so only this one's own registration is taken back.
    if (gActive == this) gActive = nullptr;
}

bool GlRenderer::Init(std::string& error) { return impl_->Init(error); }
void GlRenderer::Render(int width, int height, unsigned target) { impl_->Render(width, height, target); }
const RenderStats& GlRenderer::stats() const { return impl_->stats; }
void GlRenderer::Finish() { glFinish(); }

void GlRenderer::RenderOffscreen(int width, int height) {
    Impl& m = *impl_;
    // No depth buffer: the 3D view has its own in scene, and the composite and the UI drawn here
    // do not test depth.
    m.EnsureTarget(m.output, width, height, 0, false);
    m.Render(width, height, m.output.fbo);
}

void GlRenderer::RenderToPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    Impl& m = *impl_;
    RenderOffscreen(width, height);
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.output.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps the outer rows inwards: with 5 rows, 0 with 4 and 1 with 3, while row 2 stays. The
    // caller gets the top row first.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<long>(static_cast<size_t>(y) * row),
                         rgba.begin() + static_cast<long>(static_cast<size_t>(y + 1) * row),
                         rgba.begin() + static_cast<long>(static_cast<size_t>(height - 1 - y) * row));
}

bool GlRenderer::Impl::Init(std::string& error) {
    // Desktop OpenGL 3.3 core or OpenGL ES 3.0: the same calls and shader files.
    const bool desktop = epoxy_is_desktop_gl();
    if (epoxy_gl_version() < (desktop ? 33 : 30)) {
        error = std::string(desktop ? "OpenGL 3.3" : "OpenGL ES 3.0") + " is needed, the context has " +
                std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    Log::Info(std::string("Renderer: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // RIFLEMAN_GL_DEBUG=1 logs what the driver complains about.
    if (std::getenv("RIFLEMAN_GL_DEBUG") && desktop && epoxy_has_gl_extension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback([](GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* msg, const void*) {
            if (type == GL_DEBUG_TYPE_ERROR) Log::Error(std::string("GL: ") + msg);
        }, nullptr);
    }
    // Only the UI's program is built at start, for the first menu frame;
    // what a 3D view draws with is built when a level first draws (PrepareLevel).
    if (!LoadShaders(error)) return false;
    // The joint palette: a float texture (OpenGL ES 3.0 has no buffer
    // textures), four texels a matrix, read by texel, never filtered.
    glGenTextures(1, &jointTex);
    glBindTexture(GL_TEXTURE_2D, jointTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Meshes without vertex colours read white.
    glVertexAttrib4f(11, 1, 1, 1, 1);
    if (!(uiProg = shaders.Program("ui.vert", "ui.frag", {}, error))) return false;
    particles.Init(shaders, screen);
    depthOfField.Init(shaders, screen);
    MakePositionUvColourArray<QuadVertex>(quadVao, quadVbo, 3);
    uiScreen = glGetUniformLocation(uiProg, "uScreen");
    uiTex = glGetUniformLocation(uiProg, "uTex");

    glGenBuffers(1, &instanceVbo);
    MakePositionUvColourArray<UiVertex>(uiVao, uiVbo, 2);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // 2 x 2 with its mipmaps, as the content's textures are uploaded.
    const std::uint8_t grey[16] = {128, 128, 128, 255, 128, 128, 128, 255, 128, 128, 128, 255, 128, 128, 128, 255};
    glGenTextures(1, &warmTex);
    glBindTexture(GL_TEXTURE_2D, warmTex);
    UploadMipmapped(2, 2, grey);

    glGenTextures(1, &glyphTex);
    glBindTexture(GL_TEXTURE_2D, glyphTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels().data());
    atlas.MarkUploaded();
    // Coverage reads as white with that alpha.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);

    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_gl_version() >= 46)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
    glGenSamplers(3, samplers);
    for (int i = 0; i < 3; ++i) {
        const QualityProfile& q = kProfiles[i];
        glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, q.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, GL_REPEAT);
        if (maxAnisotropy > 1 && q.anisotropy > 1)
            glSamplerParameterf(samplers[i], GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(q.anisotropy, maxAnisotropy));
    }
    glGenSamplers(1, &clampSampler);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The default font: the game's content folder, else the one built in.
    std::string fontError;
    for (const std::string& file : AssetCandidates("fonts/DejaVuSans.ttf")) {
        if (auto f = Font::LoadAsset(file, fontError)) {
            painter.SetDefaultFont(f);
            break;
        }
    }
    if (!painter.defaultFont()) Log::Error("Renderer: no default font (assets/fonts/DejaVuSans.ttf): " + fontError);

    items.reserve(4096);
    outlineItems.reserve(256);
    casters.reserve(4096);
    quadScratch.reserve(1024);
    quadVertices.reserve(1024);
    quadRuns.reserve(128);
    instanceData.reserve(4096 * kInstanceFloats);
    sortedInstances.reserve(4096 * kInstanceFloats);
    cameras.reserve(8);
    return true;
}

// The shader files of the game's content folder, else of the source tree.
bool GlRenderer::Impl::LoadShaders(std::string& error) {
    Engine* e = Engine::Current();
    std::string folder;
    for (const std::string& dir : {e ? e->contentDir() : std::string(), std::string(RIFLEMAN_CONTENT_DIR)}) {
        std::error_code ec;
        if (!dir.empty() && std::filesystem::is_directory(dir + "/assets/shaders", ec)) {
            folder = dir + "/assets/shaders";
            break;
        }
    }
    if (folder.empty()) folder = (e && !e->contentDir().empty() ? e->contentDir() : std::string(RIFLEMAN_CONTENT_DIR)) + "/assets/shaders";
    if (!shaders.Load(folder, ShaderLoader::CurrentDialect(), error)) return false;
    // Every file a program is built from, and what it includes, is there
    // now, not only when a level first draws with it.
    std::string text;
    std::vector<std::string> sources;
    for (const char* f : {"lit.vert", "lit.frag", "flat.frag", "depth.vert", "depth.frag", "sky.vert", "sky.frag", "screen.vert", "composite.frag",
                          "worldquad.vert", "worldquad.frag", "ui.vert", "ui.frag", "particle.vert", "particle.frag", "dof.frag"})
        if (!shaders.Source(f, {}, text, sources, error)) return false;
    return true;
}

bool GlRenderer::Impl::LinkLit(LitProgram& p, const char* fragment, const ShaderDefines& defines, std::string& error) {
    if (!(p.prog = shaders.Program("lit.vert", fragment, defines, error))) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(p.prog, n); };
    p.viewProj = loc("uViewProj");
    p.shadowMatrix = loc("uShadowMatrix");
    p.inflate = loc("uInflate");
    p.tex = loc("uTex");
    p.shadowMap = loc("uShadowMap");
    p.shadowTexel = loc("uShadowTexel");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.ambientSky = loc("uAmbientSky");
    p.ambientGround = loc("uAmbientGround");
    p.pointCount = loc("uPointCount");
    p.pointPos = loc("uPointPos");
    p.pointColor = loc("uPointColor");
    p.cameraPos = loc("uCameraPos");
    p.fog = loc("uFog");
    p.fogColor = loc("uFogColor");
    p.joints = loc("uJoints");
    p.jointBase = loc("uJointBase");
    p.lightmap = loc("uLightmap");
    return true;
}

bool GlRenderer::Impl::LinkSky(SkyProgram& p, bool cube, std::string& error) {
    if (!(p.prog = shaders.Program("sky.vert", "sky.frag", {{"CUBEMAP", cube ? "1" : "0"}}, error))) return false;
    p.invViewProj = glGetUniformLocation(p.prog, "uInvViewProj");
    p.top = glGetUniformLocation(p.prog, "uTop");
    p.horizon = glGetUniformLocation(p.prog, "uHorizon");
    p.ground = glGetUniformLocation(p.prog, "uGround");
    p.cube = glGetUniformLocation(p.prog, "uSky");
    p.haze = glGetUniformLocation(p.prog, "uHaze");
    return true;
}

// The RenderSettings' sky faces as a cubemap, made again when they change;
// 0 when the settings name none (or they do not load).
GLuint GlRenderer::Impl::SkyCubeFor(const RenderSettings& s) {
    const std::array<TextureRef, 6>* faces = s.skyFaces();
    if (!faces) return 0;
    const TextureRef& px = (*faces)[0];
    if (skyCube && skyCubeFace == px.get() && !skyCubeSource.expired()) return skyCube;
    if (!skyCube) glGenTextures(1, &skyCube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, skyCube);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows top first, as each face is seen from the inside (docs/rendering.md).
    for (int i = 0; i < 6; ++i) {
        const Texture& t = *(*faces)[static_cast<size_t>(i)];
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels.data());
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    skyCubeFace = px.get();
    skyCubeSource = px;
    return skyCube;
}

GlRenderer::Impl::LitProgram* GlRenderer::Impl::Lit(int shadowTaps, bool textured, bool skinned, bool lightmapped, bool foliage) {
    // Baked light holds its shadows: a light-mapped variant looks nothing up in the shadow map.
    const int taps = lightmapped || shadowTaps <= 0 ? 0 : shadowTaps == 1 ? 1 : shadowTaps <= 4 ? 2 : 3;
    const int index = (lightmapped ? 16 : 0) + (skinned ? 8 : 0) + taps * 2 + (textured ? 1 : 0);
    LitProgram& p = foliage ? foliagePrograms[taps] : litPrograms[index];
    if (p.prog) return &p;
    if (p.failed) return nullptr;
    static const char* const kTaps[4] = {"0", "1", "4", "9"};
    std::string error;
    ShaderDefines defines = {{"SKINNED", skinned ? "1" : "0"}, {"SHADOW_TAPS", kTaps[taps]}, {"TEXTURED", textured ? "1" : "0"},
                             {"LIGHTMAP", lightmapped ? "1" : "0"}};
    if (foliage) defines = {{"SKINNED", "0"}, {"SHADOW_TAPS", kTaps[taps]}, {"TEXTURED", "1"}, {"LIGHTMAP", "0"}, {"FOLIAGE", "1"}};
    if (!LinkLit(p, "lit.frag", defines, error)) {
        Log::Error("Renderer: " + error);
        p.failed = true;
        return nullptr;
    }
    return &p;
}

// The programs every 3D view draws with, whatever it shows: the outline,
// shadow-map, sky-gradient and world-quad ones. Built once, at the first
// level; false with the reason (each later 3D frame then skips what lacks one).
bool GlRenderer::Impl::BuildViewPrograms(std::string& error) {
    if (viewProgramsTried) return flat.prog && depthProg && depthSkinProg && skyPrograms[0].prog && quadProg;
    viewProgramsTried = true;
    if (!LinkLit(flat, "flat.frag", {{"SKINNED", "0"}, {"LIGHTMAP", "0"}}, error)) return false;
    if (!(depthProg = shaders.Program("depth.vert", "depth.frag", {{"SKINNED", "0"}}, error))) return false;
    if (!(depthSkinProg = shaders.Program("depth.vert", "depth.frag", {{"SKINNED", "1"}}, error))) return false;
    depthViewProj = glGetUniformLocation(depthProg, "uViewProj");
    depthSkinViewProj = glGetUniformLocation(depthSkinProg, "uViewProj");
    depthSkinJointBase = glGetUniformLocation(depthSkinProg, "uJointBase");
    glUseProgram(depthSkinProg);
    glUniform1i(glGetUniformLocation(depthSkinProg, "uJoints"), 2);
    glUseProgram(0);
    if (!LinkSky(skyPrograms[0], false, error)) return false;
    if (!(quadProg = shaders.Program("worldquad.vert", "worldquad.frag", {}, error))) return false;
    quadViewProj = glGetUniformLocation(quadProg, "uViewProj");
    quadTex = glGetUniformLocation(quadProg, "uTex");
    quadCameraPos = glGetUniformLocation(quadProg, "uCameraPos");
    quadFog = glGetUniformLocation(quadProg, "uFog");
    quadFogColor = glGetUniformLocation(quadProg, "uFogColor");
    return true;
}

// One instance of nothing (a zero model matrix) drawn with a lit program
// and the kinds of texture its draws bind: Mesa compiles a program's
// machine code at its first draw, for the textures' formats and filters
// and the blending in use, so a level's first real draws find it built.
void GlRenderer::Impl::WarmLit(const LitProgram* lit, bool skinned, bool lightmapped, bool shadows) {
    if (!lit || !lit->prog) return;
    glUseProgram(lit->prog);
    glUniform1i(lit->tex, 0);
    glUniform1i(lit->shadowMap, 1);
    if (skinned) glUniform1i(lit->joints, 2);
    if (lightmapped) glUniform1i(lit->lightmap, 3);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, jointTex);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, warmTex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, warmTex);
    const GpuMesh* cube = Upload(Mesh::Primitive("cube"));
    if (!cube) return;
    glBindVertexArray(cube->vao);
    PointInstanceAttributes(0);
    for (bool blended : {false, true}) {
        if (blended && (skinned || lightmapped)) break;  // transparent meshes are plain ones
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// At a level's first frame with a 3D view, and when the quality changes:
// the GPU copies of what the last level alone used are freed, every
// program this quality can draw a level with is built and drawn once
// (lit variants for plain, textured, skinned and light-mapped meshes with
// and without the shadow map, foliage, the sky, particles, the overlays,
// depth of field on high), and what the level's renderers show is
// uploaded, so that no program is built and nothing of the level is
// uploaded during play (RenderStats::programsBuilt counts what is).
void GlRenderer::Impl::PrepareLevel(const QualityProfile& q, GLuint target, int viewW, int viewH, bool view) {
    RenderWorld* world = GetSystem<RenderWorld>();
    const int level = std::clamp(QualitySettings::GetQualityLevel(), 0, 2);
    if (!world || (world == prepared.world && world->sceneLoads() == prepared.loads && level == prepared.quality)) return;
    const bool newLevel = world != prepared.world || world->sceneLoads() != prepared.loads;
    std::string error;
    if (!BuildViewPrograms(error)) {
        if (!error.empty()) Log::Error("Renderer: " + error);
        return;
    }
    // A level's first frame draws only what it shows (the menu's first
    // frame, the mission's objective panel); the next one prepares.
    if (newLevel && firstFrameOf != world->sceneLoads()) {
        firstFrameOf = world->sceneLoads();
        return;
    }
    prepared = {world, world->sceneLoads(), level};
    if (newLevel) {
        ForgetUnused();
        BuildStaticBatches(*world);
    }
    // Uploads: the meshes, textures and light maps of every renderer.
    for (const auto& ref : world->renderers()) {
        Renderer* r = ref.get();
        if (!r) continue;
        MeshRef mesh;
        if (r->type() == TypeRegistry::Of<MeshRenderer>()) mesh = static_cast<MeshRenderer*>(r)->mesh();
        else if (r->type() == TypeRegistry::Of<SkinnedMeshRenderer>()) mesh = static_cast<SkinnedMeshRenderer*>(r)->mesh;
        if (GpuMesh* g = Upload(mesh); g && mesh->lightmap && g->uv2Vbo) TextureFor(mesh->lightmap);
        if (const Material* mat = r->sharedMaterial().get()) TextureFor(mat->mainTexture());
    }
    const RenderSettings* rs = world->settings();
    if (rs && rs->skyFaces()) SkyCubeFor(*rs);

    // The programs, each drawn once into the view's own target (a small
    // one of the same formats when only cameras with pictures of their own draw).
    EnsureTarget(scene, view ? viewW : 8, view ? viewH : 8, view ? q.msaa : 0, true);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    glViewport(0, 0, 1, 1);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    if (jointRows == 0) {
        jointRows = 1;
        std::vector<Mat4> identity(kJointRowTexels / 4, Mat4(1));
        glBindTexture(GL_TEXTURE_2D, jointTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kJointRowTexels, 1, 0, GL_RGBA, GL_FLOAT, identity.data());
    }
    instanceData.assign(kInstanceFloats, 0.0f);
    UploadInstances();
    const int sampler = level;
    glBindSampler(0, samplers[sampler]);
    glBindSampler(3, samplers[sampler]);
    const bool withShadows = q.shadowMapSize > 0 && q.shadowTaps > 0;
    if (withShadows) EnsureShadowMap(q.shadowMapSize);
    for (const bool shadows : {false, true}) {
        if (shadows && !withShadows) continue;
        const int taps = shadows ? q.shadowTaps : 0;
        for (const bool textured : {false, true})
            for (const bool skinned : {false, true}) WarmLit(Lit(taps, textured, skinned, false), skinned, false, shadows);
        glDisable(GL_CULL_FACE);
        WarmLit(Lit(taps, true, false, false, true), false, false, shadows);
        glEnable(GL_CULL_FACE);
    }
    for (const bool textured : {false, true}) WarmLit(Lit(0, textured, false, true), false, true, false);
    glBindSampler(0, 0);
    glBindSampler(3, 0);
    // The outline, the shadow map's casters, the sky.
    glCullFace(GL_FRONT);
    WarmLit(&flat, false, false, false);
    glCullFace(GL_BACK);
    if (withShadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        for (GLuint prog : {depthProg, depthSkinProg}) {
            glUseProgram(prog);
            glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const GLuint cube = rs && rs->skyFaces() ? SkyCubeFor(*rs) : 0;
    if (cube && !skyCubeTried) {
        skyCubeTried = true;
        if (!LinkSky(skyPrograms[1], true, error)) Log::Error("Renderer: " + error);
    }
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glActiveTexture(GL_TEXTURE0);
    for (const SkyProgram* sky : {&skyPrograms[0], &skyPrograms[1]}) {
        if (!sky->prog || (sky == &skyPrograms[1] && !cube)) continue;
        glUseProgram(sky->prog);
        if (sky == &skyPrograms[1]) glUniform1i(sky->cube, 4);
        screen.DrawFullScreen();
    }
    // Sprites and 3D text (their pictures and the glyphs), blended.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(quadProg);
    glUniform1i(quadTex, 0);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    const QuadVertex none[3] = {};
    glBufferData(GL_ARRAY_BUFFER, sizeof none, none, GL_STREAM_DRAW);
    glBindSampler(0, clampSampler);
    for (GLuint tex : {warmTex, glyphTex}) {
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Particles (and, on high, the copies of the view they and depth of field read).
    const bool high = &q == &QualityProfileFor(2);
    if (high) {
        screen.CopyDepth(scene.w, scene.h);
        screen.CopyColor(scene.w, scene.h);
        depthOfField.Prepare();
    }
    glBindSampler(0, samplers[sampler]);
    particles.Prepare(high, warmTex);
    glBindSampler(0, 0);
    // The overlays' and the smoothing's composites, onto the output.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, warmTex);
    glBindSampler(1, clampSampler);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glBindSampler(0, clampSampler);
    for (int mode = q.fxaa ? 0 : 1; mode < 4; ++mode)
        if (const CompositeProgram* c = CompositeFor(q.fxaa, mode)) {
            glUseProgram(c->prog);
            glUniform1i(c->scene, 0);
            glUniform1i(c->overlay, 1);
            screen.DrawFullScreen();
        }
    glBindSampler(0, 0);
    glBindSampler(1, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    instanceData.clear();
    if (!view) FreeTarget(scene);
}

GlRenderer::Impl::CompositeProgram* GlRenderer::Impl::CompositeFor(bool fxaa, int mode) {
    CompositeProgram& p = composites[fxaa ? 1 : 0][std::clamp(mode, 0, 3)];
    if (p.prog) return &p;
    if (p.failed) return nullptr;
    std::string error;
    if (!(p.prog = shaders.Program("screen.vert", "composite.frag", {{"FXAA", fxaa ? "1" : "0"}, {"MODE", std::to_string(std::clamp(mode, 0, 3))}},
                                   error))) {
        Log::Error("Renderer: " + error);
        p.failed = true;
        return nullptr;
    }
    p.scene = glGetUniformLocation(p.prog, "uScene");
    p.overlay = glGetUniformLocation(p.prog, "uOverlayTex");
    p.hasTex = glGetUniformLocation(p.prog, "uHasTex");
    p.color = glGetUniformLocation(p.prog, "uColor");
    p.texel = glGetUniformLocation(p.prog, "uTexel");
    return &p;
}

// GL ignores the name 0 when deleting, so parts that were not made need no check. The reset to a
// fresh Target makes EnsureTarget build it anew.
void GlRenderer::Impl::FreeTarget(Target& t) {
    GLuint fbos[2] = {t.fbo, t.msFbo};
    glDeleteFramebuffers(2, fbos);
    GLuint texs[2] = {t.color, t.depth};
    glDeleteTextures(2, texs);
    GLuint rbs[2] = {t.msColor, t.msDepth};
    glDeleteRenderbuffers(2, rbs);
    t = Target{};
}

// Reallocates only when the size or sample count differs. withDepth is not compared, so a target
// must be asked for with the same value each time, as scene (true) and output (false) are. It may
// leave a different framebuffer bound, so callers bind theirs after it.
void GlRenderer::Impl::EnsureTarget(Target& t, int w, int h, int msaa, bool withDepth) {
    if (t.fbo && t.w == w && t.h == h && t.msaa == msaa) return;
    FreeTarget(t);
    t.w = w;
    t.h = h;
    t.msaa = msaa;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Declares level 0 to be the whole chain; under the default mipmapping filter the texture
    // would otherwise count as incomplete when read without a sampler object.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        glGenTextures(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    }
    // The multisampled colour has the same format and size as fbo's, which the resolving blit in
    // Render relies on.
    if (msaa > 0) {
        glGenFramebuffers(1, &t.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
        glGenRenderbuffers(1, &t.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
        glGenRenderbuffers(1, &t.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
    }
}

void GlRenderer::Impl::FreeMesh(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    const GLuint bufs[4] = {g.vbo, g.ebo, g.extraVbo, g.uv2Vbo};
    glDeleteBuffers(4, bufs);  // the zeros are skipped
}

GlRenderer::Impl::GpuMesh* GlRenderer::Impl::Upload(const MeshRef& m) {
    if (!m || m->triangles.empty() || m->vertices.empty()) return nullptr;
    auto it = meshes.find(m.get());
    if (it != meshes.end()) {
        if (!it->second.source.expired()) return &it->second;
        FreeMesh(it->second);
        meshes.erase(it);
    }
    GpuMesh g;
    g.source = m;
    const size_t n = m->vertices.size();
    std::vector<float> data(n * 8, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 8];
        d[0] = m->vertices[i].x;
        d[1] = m->vertices[i].y;
        d[2] = m->vertices[i].z;
        if (i < m->normals.size()) {
            d[3] = m->normals[i].x;
            d[4] = m->normals[i].y;
            d[5] = m->normals[i].z;
        }
        if (i < m->uv.size()) {
            d[6] = m->uv[i].x;
            d[7] = m->uv[i].y;
        }
    }
    Vec3 lo = m->boundsMin, hi = m->boundsMax;
    if (lo == hi) {
        lo = hi = m->vertices[0];
        for (const Vec3& v : m->vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    g.boundsMin = lo;
    g.boundsMax = hi;
    if (Mesh::IsPrimitiveName(m->name) && Mesh::Primitive(m->name) == m) {
        const MeshRef low = Mesh::PrimitiveLowDetail(m->name);
        if (low && low != m) g.lowDetail = Upload(low);
    } else if (m->lowDetail && m->lowDetail != m) {
        // A model's half-detail version (its "N.LOD1" node).
        g.lowDetail = Upload(m->lowDetail);
        g.modelLowDetail = g.lowDetail != nullptr;
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    // Vertex colours (8-bit), joints (8-bit) and weights in a second buffer.
    const bool colored = m->colors.size() == n;
    g.skinned = m->skin && m->boneIndices.size() == n && m->boneWeights.size() == n;
    if (colored || g.skinned) {
        struct Extra {
            std::uint8_t color[4];
            std::uint8_t joints[4];
            float weights[4];
        };
        std::vector<Extra> extra(n);
        for (size_t i = 0; i < n; ++i) {
            Extra& e = extra[i];
            const Vec4 c = colored ? glm::clamp(m->colors[i], Vec4(0), Vec4(1)) : Vec4(1);
            for (int k = 0; k < 4; ++k) {
                e.color[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
                e.joints[k] = g.skinned ? m->boneIndices[i][static_cast<size_t>(k)] : 0;
                e.weights[k] = g.skinned ? m->boneWeights[i][k] : 0.0f;
            }
        }
        glGenBuffers(1, &g.extraVbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.extraVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(extra.size() * sizeof(Extra)), extra.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(Extra);
        if (colored) {
            glEnableVertexAttribArray(11);
            glVertexAttribPointer(11, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Extra, color)));
        }
        if (g.skinned) {
            glEnableVertexAttribArray(9);
            glVertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Extra, joints)));
            glEnableVertexAttribArray(10);
            glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Extra, weights)));
        }
    }
    if (m->uv2.size() == n) {
        glGenBuffers(1, &g.uv2Vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.uv2Vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vec2)), m->uv2.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(12);
        glVertexAttribPointer(12, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    }
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->triangles.size() * sizeof(std::uint32_t)), m->triangles.data(),
                 GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(m->triangles.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (GLuint i : {3u, 4u, 5u, 6u, 7u, 8u, 13u, 14u}) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    return &(meshes[m.get()] = g);
}

namespace {

// RGBA8 pixels into the bound texture with every mipmap level, made on the CPU (MipChain.h).
void UploadMipmapped(int w, int h, const std::uint8_t* pixels) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::vector<std::uint8_t> level;
    for (GLint i = 1; w > 1 || h > 1; ++i) {
        int nw = 0, nh = 0;
        std::vector<std::uint8_t> next = HalveRgba8(i == 1 ? pixels : level.data(), w, h, nw, nh);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        level.swap(next);
        w = nw;
        h = nh;
    }
}

}  // namespace

GLuint GlRenderer::Impl::TextureFor(const TextureRef& t) {
    if (!t || t->width <= 0 || t->height <= 0 || t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
        return whiteTex;
    auto it = textures.find(t.get());
    if (it != textures.end() && !it->second.source.expired()) return it->second.id;
    if (it != textures.end()) glDeleteTextures(1, &it->second.id);
    GpuTexture g;
    g.source = std::static_pointer_cast<const void>(t);
    glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Mesh uvs have v = 0 at the bottom: upload the rows bottom first.
    const size_t row = static_cast<size_t>(t->width) * 4;
    std::vector<std::uint8_t> flipped(t->pixels.size());
    for (int y = 0; y < t->height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &t->pixels[static_cast<size_t>(t->height - 1 - y) * row], row);
    UploadMipmapped(t->width, t->height, flipped.data());
    textures[t.get()] = g;
    return g.id;
}

GLuint GlRenderer::Impl::SpriteTexture(const std::shared_ptr<const Sprite>& s) {
    if (!s || s->width <= 0 || s->height <= 0 ||
        s->pixels.size() < static_cast<size_t>(s->width) * static_cast<size_t>(s->height) * 4)
        return whiteTex;
    auto it = textures.find(s.get());
    if (it != textures.end() && !it->second.source.expired()) return it->second.id;
    if (it != textures.end()) glDeleteTextures(1, &it->second.id);
    GpuTexture g;
    g.source = std::static_pointer_cast<const void>(s);
    glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    UploadMipmapped(s->width, s->height, s->pixels.data());
    textures[s.get()] = g;
    return g.id;
}


void GlRenderer::Impl::Render(int width, int height, GLuint target) {
    stats = RenderStats{};
    ++frame;
    if (width <= 0 || height <= 0) return;
    const int builtBefore = shaders.programsBuilt();
    struct Count {
        RenderStats& stats;
        const ShaderLoader& shaders;
        int before;
        ~Count() { stats.programsBuilt = shaders.programsBuilt() - before; }
    } count{stats, shaders, builtBefore};
    const QualityProfile& q = QualityProfileFor(QualitySettings::GetQualityLevel());
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * q.resolutionScale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * q.resolutionScale)));

    // Layout and projections read the screen size.
    const int oldW = Screen::width(), oldH = Screen::height();
    Screen::SetSize(width, height);

    cameras.clear();
    targetCameras.clear();
    bool overlay = false;
    if (RenderWorld* w = GetSystem<RenderWorld>()) {
        for (const auto& c : w->cameras())
            if (c) (c->targetTexture.empty() ? cameras : targetCameras).push_back(c.get());
        for (const auto& o : w->overlays())
            if (o && o->isActiveAndEnabled() && o->material) overlay = true;
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // The UI first: which camera pictures it shows decides which of their cameras draw.
    atlas.TrimIfFull();
    painter.Paint();
    // A level's second frame with a 3D view builds what the level draws with
    // (its first builds only what it shows).
    if (!cameras.empty() || overlay) PrepareLevel(q, target, sw, sh, true);
    DrawTargetCameras(q);
    if (cameras.empty() && !overlay) {
        // Nothing in 3D (the menus): the UI on black, no view to copy.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawUi(width, height, target);
        Screen::SetSize(oldW, oldH);
        if (frame % 600 == 0) ForgetUnused();
        return;
    }
    EnsureTarget(scene, sw, sh, q.msaa, true);

    glBindFramebuffer(GL_FRAMEBUFFER, q.msaa > 0 ? scene.msFbo : scene.fbo);
    glViewport(0, 0, sw, sh);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // A first camera that clears the view itself (a colour, or the sky
    // over everything it leaves) needs no clear before it.
    const Camera* lead = cameras.empty() ? nullptr : cameras.front();
    const bool leadClears = lead && (lead->clearFlags == CameraClearFlags::SolidColor || lead->clearFlags == CameraClearFlags::Skybox);
    if (!leadClears) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    bool first = true;
    for (Camera* c : cameras) {
        DrawCamera(*c, q, first);
        first = false;
    }
    if (q.msaa > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.fbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        ++stats.drawCalls;
    }
    Composite(width, height, target, q.fxaa);
    DrawUi(width, height, target);
    Screen::SetSize(oldW, oldH);

    // Forget GPU copies of assets nobody holds any more, now and then.
    if (frame % 600 == 0) ForgetUnused();
}

// Each camera with a target texture draws into its own picture first, with
// the screen's size set to the picture's while it draws; a picture no camera
// draws into any more is freed.
void GlRenderer::Impl::DrawTargetCameras(const QualityProfile& q) {
    for (auto it = cameraTargets.begin(); it != cameraTargets.end();) {
        const bool used = std::any_of(targetCameras.begin(), targetCameras.end(), [&](const Camera* c) { return c->targetTexture == it->first; });
        if (used) {
            ++it;
        } else {
            FreeTarget(it->second);
            it = cameraTargets.erase(it);
        }
    }
    if (targetCameras.empty()) return;
    std::stable_sort(targetCameras.begin(), targetCameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const int screenW = Screen::width(), screenH = Screen::height();
    for (Camera* c : targetCameras) {
        // A picture no image on screen shows is not drawn (the store's gun while the store is shut).
        const bool shown = std::any_of(painter.batches().begin(), painter.batches().end(), [&](const UiBatch& b) {
            return b.texture == UiTexture::Camera && b.count > 0 && b.cameraTexture == c->targetTexture;
        });
        if (!shown) continue;
        const int w = std::clamp(static_cast<int>(std::lround(c->targetSize.x)), 1, 4096);
        const int h = std::clamp(static_cast<int>(std::lround(c->targetSize.y)), 1, 4096);
        Target& t = cameraTargets[c->targetTexture];
        EnsureTarget(t, w, h, 0, true);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Screen::SetSize(w, h);
        DrawCamera(*c, q, true);
        Screen::SetSize(screenW, screenH);
    }
}

void GlRenderer::Impl::ForgetUnused() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            FreeMesh(it->second);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// What a static batch groups by: everything a lit draw takes from the
// material and the mesh besides the triangles.
struct BatchKey {
    const void* texture;
    const void* lightmap;
    std::array<float, 12> look;  // colour, emission, texture offset and scale
    std::string shader;
    int layer;
    bool colours;
    bool operator<(const BatchKey& o) const {
        return std::tie(texture, lightmap, look, shader, layer, colours) < std::tie(o.texture, o.lightmap, o.look, o.shader, o.layer, o.colours);
    }
};

}  // namespace

// At a new level: the level's static meshes that are drawn once each (a
// model's node, not a shared built-in shape, which draws instanced
// already), opaque, unskinned and without a far version, merged by
// material into one mesh in world space each, so the level's buildings and
// ground draw in a few calls instead of one a piece. A member that moves,
// switches off, goes or changes its material or mesh undoes its batch for
// the rest of the level (its members draw one by one again).
void GlRenderer::Impl::BuildStaticBatches(RenderWorld& world) {
    staticBatches.clear();
    batched.clear();
    static const TypeDesc* const kMeshRenderer = TypeRegistry::Of<MeshRenderer>();
    std::map<BatchKey, std::vector<MeshRenderer*>> groups;
    for (const auto& ref : world.renderers()) {
        Renderer* r = ref.get();
        if (!r || r->type() != kMeshRenderer || !r->isActiveAndEnabled()) continue;
        auto* mr = static_cast<MeshRenderer*>(r);
        const MeshRef mesh = mr->mesh();
        const Material* mat = r->sharedMaterial().get();
        if (!mesh || !mat || mesh->triangles.empty() || mesh->vertices.empty() || mesh->skin || mesh->lowDetail ||
            Mesh::IsPrimitiveName(mesh->name) || mesh->normals.size() != mesh->vertices.size() || mesh->uv.size() != mesh->vertices.size())
            continue;
        const Color c = mat->color();
        if (c.a < 0.999f || mat->shader == "Foliage" || mat->shader == "Unlit/Cutout" || mat->shader == "Unlit/SeeThrough") continue;
        const bool lightmapped = mesh->lightmap && mesh->uv2.size() == mesh->vertices.size();
        Color em = mat->HasProperty("_EmissionColor") ? mat->GetColor("_EmissionColor") : Color{0, 0, 0, 1};
        const Vec2 o = mat->mainTextureOffset(), sc = mat->mainTextureScale();
        BatchKey key{mat->mainTexture().get(), lightmapped ? mesh->lightmap.get() : nullptr,
                     {c.r, c.g, c.b, c.a, em.r, em.g, em.b, em.a, o.x, o.y, sc.x, sc.y}, mat->shader, r->gameObject()->layer,
                     mesh->colors.size() == mesh->vertices.size()};
        groups[key].push_back(mr);
    }
    for (auto& [key, list] : groups) {
        if (list.size() < 2) continue;
        StaticBatch b;
        auto merged = std::make_shared<Mesh>();
        merged->name = "static batch";
        for (MeshRenderer* mr : list) {
            const MeshRef mesh = mr->mesh();
            const Mat4 pose = mr->transform()->localToWorldMatrix();
            const glm::mat3 turn(pose);  // as the lit shader turns a mesh's normals
            const auto base = static_cast<std::uint32_t>(merged->vertices.size());
            for (size_t i = 0; i < mesh->vertices.size(); ++i) {
                merged->vertices.push_back(Vec3(pose * Vec4(mesh->vertices[i], 1)));
                merged->normals.push_back(glm::normalize(turn * mesh->normals[i]));
                merged->uv.push_back(mesh->uv[i]);
                if (key.lightmap) merged->uv2.push_back(mesh->uv2[i]);
                if (key.colours) merged->colors.push_back(mesh->colors[i]);
            }
            for (std::uint32_t t : mesh->triangles) merged->triangles.push_back(base + t);
            b.members.push_back({Ref<MeshRenderer>(mr), mesh.get(), mr->sharedMaterial().get(), pose});
            batched.insert(mr);
        }
        if (key.lightmap) merged->lightmap = list.front()->mesh()->lightmap;
        merged->RecalculateBounds();
        b.mesh = merged;
        b.material = list.front()->sharedMaterial();
        b.color = b.material->color();
        const Vec2 o = b.material->mainTextureOffset(), sc = b.material->mainTextureScale();
        b.st = Vec4(o.x, o.y, sc.x, sc.y);
        staticBatches.push_back(std::move(b));
    }
}

// Whether every member still stands where, and draws what, it did.
bool GlRenderer::Impl::StaticBatchHolds(const StaticBatch& b) const {
    if (!b.material || b.material->color() != b.color || b.material->mainTextureOffset() != Vec2(b.st.x, b.st.y) ||
        b.material->mainTextureScale() != Vec2(b.st.z, b.st.w))
        return false;
    for (const StaticBatch::Member& m : b.members) {
        MeshRenderer* r = m.renderer.get();
        if (!r || !r->isActiveAndEnabled() || r->sharedMaterial().get() != m.material || r->mesh().get() != m.mesh ||
            r->transform()->localToWorldMatrix() != m.pose)
            return false;
    }
    return true;
}

// Each batch that still holds as one draw item; one that no longer does
// hands its members back to the renderers drawn one by one.
void GlRenderer::Impl::CollectStaticBatches(Camera& cam, const Frustum& frustum, const Vec3& eye, float farthest) {
    for (StaticBatch& b : staticBatches) {
        if (!b.valid) continue;
        if (!StaticBatchHolds(b)) {
            b.valid = false;
            for (const StaticBatch::Member& m : b.members) batched.erase(m.renderer.get());
            continue;
        }
        MeshRenderer* first = b.members.front().renderer.get();
        if (!cam.Draws(*first->gameObject())) continue;
        GpuMesh* g = Upload(b.mesh);
        if (!g) continue;
        const Vec3 c = (g->boundsMin + g->boundsMax) * 0.5f, e = (g->boundsMax - g->boundsMin) * 0.5f;
        if (glm::length(c - eye) - glm::length(e) > farthest || !frustum.Sees(c - e, c + e)) {
            stats.culled += static_cast<int>(b.members.size());
            continue;
        }
        const Material* mat = b.material.get();
        DrawItem it;
        it.mesh = g;
        it.texture = TextureFor(mat->mainTexture());
        it.textured = it.texture != whiteTex;
        if (b.mesh->lightmap && g->uv2Vbo) it.lightmap = TextureFor(b.mesh->lightmap);
        it.st = b.st;
        it.depth = glm::length(c - eye);
        it.lo = c - e;
        it.hi = c + e;
        it.instance = static_cast<int>(instanceData.size() / kInstanceFloats);
        const Mat4 identity(1);
        const float* mp = glm::value_ptr(identity);
        instanceData.insert(instanceData.end(), mp, mp + 16);
        const Color em = mat->HasProperty("_EmissionColor") ? mat->GetColor("_EmissionColor") : Color{0, 0, 0, 1};
        const bool unlit = mat->shader == "Unlit" || mat->shader.rfind("Unlit/", 0) == 0;
        const float inst[16] = {b.color.r, b.color.g, b.color.b, b.color.a, em.r, em.g, em.b, unlit ? 1.0f : 0.0f,
                                b.st.x, b.st.y, b.st.z, b.st.w, 0, 0, 0, 0};
        instanceData.insert(instanceData.end(), inst, inst + 16);
        items.push_back(it);
        stats.objects += static_cast<int>(b.members.size());
    }
}

void GlRenderer::Impl::Collect(Camera& cam, const Frustum& frustum, const Vec3& eye, float drawDistance) {
    items.clear();
    outlineItems.clear();
    instanceData.clear();
    RenderWorld* w = GetSystem<RenderWorld>();
    if (!w) return;
    static const TypeDesc* const kMeshRenderer = TypeRegistry::Of<MeshRenderer>();
    static const TypeDesc* const kSkinned = TypeRegistry::Of<SkinnedMeshRenderer>();
    const float farthest = std::min(drawDistance, cam.farClipPlane);
    const float lodScale = cam.projectionMatrix()[1][1] * 0.5f;  // radius / distance to a share of the view's height
    const float lodShare = QualityProfileFor(QualitySettings::GetQualityLevel()).lowDetailBelow;
    jointData.clear();
    CollectStaticBatches(cam, frustum, eye, farthest);
    for (const auto& ref : w->renderers()) {
        Renderer* r = ref.get();
        if (!r || !r->isActiveAndEnabled() || !cam.Draws(*r->gameObject())) continue;
        if (!batched.empty() && batched.count(r)) continue;
        MeshRef mesh;
        SkinnedMeshRenderer* skinned = nullptr;
        if (r->type() == kMeshRenderer) {
            mesh = static_cast<MeshRenderer*>(r)->mesh();
        } else if (r->type() == kSkinned) {
            skinned = static_cast<SkinnedMeshRenderer*>(r);
            mesh = skinned->mesh ? skinned->mesh : Mesh::Primitive("capsule");
        }
        GpuMesh* g = Upload(mesh);
        if (!g) continue;
        const Mat4 model = r->transform()->localToWorldMatrix();
        // World box of the mesh's box; a posed body reaches further than
        // its rest pose (lying dead), so its box is the ball round it.
        Vec3 c = Vec3(model * Vec4((g->boundsMin + g->boundsMax) * 0.5f, 1));
        Vec3 e = (g->boundsMax - g->boundsMin) * 0.5f;
        if (g->skinned && skinned) e = Vec3(glm::length(e) * 1.25f);
        Vec3 we(std::fabs(model[0][0]) * e.x + std::fabs(model[1][0]) * e.y + std::fabs(model[2][0]) * e.z,
                std::fabs(model[0][1]) * e.x + std::fabs(model[1][1]) * e.y + std::fabs(model[2][1]) * e.z,
                std::fabs(model[0][2]) * e.x + std::fabs(model[1][2]) * e.y + std::fabs(model[2][2]) * e.z);
        const float radius = glm::length(we);
        const float distance = glm::length(c - eye);
        if (distance - radius > farthest || !frustum.Sees(c - we, c + we)) {
            ++stats.culled;
            continue;
        }
        // Far round shapes draw with fewer triangles: below the quality's
        // share of the view's height.
        // A model's half-detail version below twice that share (a soldier
        // past about 20 m on medium quality).
        if (g->lowDetail && !cam.orthographic && radius * lodScale < (g->modelLowDetail ? 2.0f : 1.0f) * lodShare * distance)
            g = g->lowDetail;
        const Material* mat = r->sharedMaterial().get();
        Color col = mat ? mat->color() : Color{};
        DrawItem it;
        it.mesh = g;
        it.seeThrough = mat && mat->shader == "Unlit/SeeThrough";
        // The scene material's texture, else the file's own (a character's
        // atlas); the see-through glow is flat and takes neither.
        TextureRef tex = mat ? mat->mainTexture() : nullptr;
        if (!tex && !it.seeThrough) tex = mesh->baseTexture;
        it.texture = tex ? TextureFor(tex) : whiteTex;
        it.textured = it.texture != whiteTex;
        // Static meshes with baked light; moving ones (skinned) keep the sun.
        if (!skinned && mesh->lightmap && g->uv2Vbo) it.lightmap = TextureFor(mesh->lightmap);
        if (mat) {
            Vec2 o = mat->mainTextureOffset(), s = mat->mainTextureScale();
            it.st = Vec4(o.x, o.y, s.x, s.y);
        }
        it.transparent = col.a < 0.999f;
        it.foliage = mat && (mat->shader == "Foliage" || mat->shader == "Unlit/Cutout") && it.textured && !it.transparent && !skinned;
        if (it.foliage) {
            it.wave = mat->GetVector("_WaveAndDistance");
            it.lightmap = 0;
        }
        it.depth = glm::length(c - eye);
        it.lo = c - we;
        it.hi = c + we;
        it.instance = static_cast<int>(instanceData.size() / kInstanceFloats);
        if (g->skinned && skinned) {
            const int base = static_cast<int>(jointData.size());
            if (skinned->JointMatrices(jointData)) it.jointBase = base;
        }
        const float* mp = glm::value_ptr(model);
        instanceData.insert(instanceData.end(), mp, mp + 16);
        Color em = mat ? mat->GetColor("_EmissionColor") : Color{0, 0, 0, 1};
        if (mat && !mat->HasProperty("_EmissionColor")) em = Color{0, 0, 0, 1};
        const bool unlit = mat && (mat->shader == "Unlit" || mat->shader.rfind("Unlit/", 0) == 0);
        // 2: see-through, which also leaves out the vertex colours (a flat glow).
        const float inst[16] = {col.r, col.g, col.b, col.a, em.r, em.g, em.b, it.seeThrough ? 2.0f : unlit ? 1.0f : 0.0f,
                                it.st.x, it.st.y, it.st.z, it.st.w, it.wave.x, it.wave.y, it.wave.z, it.wave.w};
        instanceData.insert(instanceData.end(), inst, inst + 16);
        items.push_back(it);
        ++stats.objects;
    }
    // Outlined objects: their drawn items again, inflated, in the outline colour.
    for (const auto& oref : w->outlines()) {
        Outline* o = oref.get();
        if (!o || !o->isActiveAndEnabled()) continue;
        for (const Ref<Renderer>& rref : o->renderers()) {
            Renderer* r = rref.get();
            if (!r || !r->isActiveAndEnabled()) continue;
            MeshRef mesh;
            if (r->type() == kMeshRenderer) mesh = static_cast<MeshRenderer*>(r)->mesh();
            GpuMesh* g = Upload(mesh);
            if (!g) continue;
            DrawItem it;
            it.mesh = g;
            it.texture = whiteTex;
            it.depth = o->width;  // the inflation, read when drawn
            it.instance = static_cast<int>(instanceData.size() / kInstanceFloats);
            const Mat4 model = r->transform()->localToWorldMatrix();
            const float* mp = glm::value_ptr(model);
            instanceData.insert(instanceData.end(), mp, mp + 16);
            const float inst[16] = {o->color.r, o->color.g, o->color.b, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0};
            instanceData.insert(instanceData.end(), inst, inst + 16);
            outlineItems.push_back(it);
        }
    }
    // Opaque by mesh and texture so that runs draw as one instanced call;
    // transparent far to near.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.seeThrough != b.seeThrough) return !a.seeThrough;
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.transparent || a.seeThrough) return a.depth > b.depth;
        if (a.foliage != b.foliage) return !a.foliage;
        if (a.textured != b.textured) return !a.textured;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.lightmap != b.lightmap) return a.lightmap < b.lightmap;
        if (a.st != b.st) return std::tie(a.st.x, a.st.y, a.st.z, a.st.w) < std::tie(b.st.x, b.st.y, b.st.z, b.st.w);
        return a.instance < b.instance;
    });
    // The instances in drawing order, so that a run of one mesh, texture
    // and light map is one range of the buffer whatever order the renderers
    // were met in (outlines' after them).
    sortedInstances.clear();
    const auto copy = [&](int instance) {
        const auto from = instanceData.begin() + static_cast<long>(instance) * kInstanceFloats;
        sortedInstances.insert(sortedInstances.end(), from, from + kInstanceFloats);
        return static_cast<int>(sortedInstances.size() / kInstanceFloats) - 1;
    };
    for (DrawItem& it : items) it.instance = copy(it.instance);
    for (DrawItem& it : outlineItems) it.instance = copy(it.instance);
    instanceData.swap(sortedInstances);
}

void GlRenderer::Impl::PointInstanceAttributes(int firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const size_t base = static_cast<size_t>(firstInstance) * stride;
    // Locations 3-8: the model matrix, colour and emission; 13 and 14 the texture's offset and scale and the sway.
    static const GLuint kLocations[kInstanceFloats / 4] = {3, 4, 5, 6, 7, 8, 13, 14};
    for (int i = 0; i < kInstanceFloats / 4; ++i)
        glVertexAttribPointer(kLocations[i], 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + static_cast<size_t>(i) * 16));
}

// The sun's shadow map of `size` texels a side, made again when the size changes.
void GlRenderer::Impl::EnsureShadowMap(int size) {
    if (shadowFbo && shadowSize == size) return;
    if (shadowFbo) {
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
    }
    shadowSize = size;
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void GlRenderer::Impl::DrawShadows(const Vec3& eye, const Vec3& lightDir, const QualityProfile& q, Mat4& shadowMatrix) {
    GLint prevFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &prevFbo);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EnsureShadowMap(q.shadowMapSize);
    // A box around the player's surroundings, seen along the light; its
    // centre snaps to whole shadow texels so shadows do not shimmer.
    const float radius = q.shadowMapSize >= 2048 ? 60.0f : 40.0f;
    Vec3 up = std::fabs(lightDir.y) > 0.99f ? kVecForward : kVecUp;
    Mat4 view = glm::lookAt(Vec3(0), lightDir, up);
    Vec4 centre = view * Vec4(eye, 1);
    const float texel = 2 * radius / static_cast<float>(shadowSize);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    Mat4 proj = glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius, -centre.z - 200.0f, -centre.z + 200.0f);
    Mat4 lightViewProj = proj * view;
    const Mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
    shadowMatrix = bias * lightViewProj;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProg);
    glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    // What is drawn casts, when it stands in the shadow map's box; runs of
    // one mesh with neighbouring instances draw in one call.
    const Frustum box(lightViewProj);
    casters.clear();
    for (const DrawItem& d : items)
        if (!d.foliage && box.Sees(d.lo, d.hi)) casters.push_back(&d);  // cut-out cards would shade as whole quads
    size_t i = 0;
    bool skinProgram = false;
    while (i < casters.size()) {
        const DrawItem& a = *casters[i];
        size_t j = i + 1;
        while (a.jointBase < 0 && j < casters.size() && casters[j]->mesh == a.mesh && casters[j]->jointBase < 0 &&
               casters[j]->instance == casters[j - 1]->instance + 1)
            ++j;
        if ((a.jointBase >= 0) != skinProgram) {
            skinProgram = a.jointBase >= 0;
            glUseProgram(skinProgram ? depthSkinProg : depthProg);
            if (skinProgram) glUniformMatrix4fv(depthSkinViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        }
        if (skinProgram) glUniform1i(depthSkinJointBase, a.jointBase);
        glBindVertexArray(a.mesh->vao);
        PointInstanceAttributes(a.instance);
        const GLsizei count = static_cast<GLsizei>(j - i);
        glDrawElementsInstanced(GL_TRIANGLES, a.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        stats.triangles += a.mesh->indexCount / 3 * count;
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    glViewport(vp[0], vp[1], vp[2], vp[3]);
}

void GlRenderer::Impl::DrawParticles(const Camera& cam, const Mat4& view, const Mat4& proj, const Vec3& eye, const QualityProfile& q) {
    // Soft edges where particles meet the scene: high quality only.
    const bool soft = &q == &QualityProfileFor(2);
    particles.Draw(view, proj, eye, cam.nearClipPlane, cam.farClipPlane, soft, [this](const TextureRef& t) { return TextureFor(t); }, stats,
                   cam.cullingMask);
    glBindVertexArray(0);
}

void GlRenderer::Impl::DrawDepthOfField(const Camera& cam, const QualityProfile& q) {
    // Drawn on high only; the focus distance is kept at every level.
    if (&q != &QualityProfileFor(2)) return;
    const DepthOfField* dof = cam.GetComponent<DepthOfField>();
    if (!dof || !dof->isActiveAndEnabled()) return;
    depthOfField.Apply(cam.nearClipPlane, cam.farClipPlane, dof->focusDistance, dof->focusRange, dof->maxBlur, stats);
}

// One camera's passes: the view cleared, what it sees collected, the
// shadow map, the opaque meshes and their outlines, the sky where nothing
// was drawn, the transparent meshes, then particles, sprites and 3D text
// and depth of field. The overlay (Composite) and the UI (DrawUi) come
// once a frame, after every camera.
void GlRenderer::Impl::DrawCamera(Camera& cam, const QualityProfile& q, bool first) {
    CameraFrame f = BeginCamera(cam, q);
    ClearView(f, first);
    Collect(cam, f.frustum, f.eye, f.drawDistance);
    if (!instanceData.empty()) {
        UploadInstances();
        GatherLights(f);
        if (f.shadows) DrawShadows(f.eye, f.lightDir, q, f.shadowMatrix);
        OpaquePass(f);
        OutlinePass(f);
    }
    SkyPass(f);
    if (!instanceData.empty()) TransparentPass(f);
    EffectsPass(f);
    glBindSampler(0, 0);
    glBindSampler(3, 0);
    glBindVertexArray(0);
}

GlRenderer::Impl::CameraFrame GlRenderer::Impl::BeginCamera(Camera& cam, const QualityProfile& q) {
    RenderWorld* world = GetSystem<RenderWorld>();
    const RenderSettings* rs = world ? world->settings() : nullptr;
    static const RenderSettings kDefaults;
    CameraFrame f{cam, q, rs ? *rs : kDefaults, cam.worldToCameraMatrix(), cam.projectionMatrix()};
    const RenderSettings& s = f.settings;
    f.viewProj = f.proj * f.view;
    f.frustum = Frustum(f.viewProj);
    f.eye = cam.transform()->position();
    f.drawDistance = q.drawDistance;
    f.sky = cam.clearFlags == CameraClearFlags::Skybox && s.sky && !cam.orthographic;
    // Fog closes in before the draw distance so nothing pops at its edge.
    const bool fog = s.fog || f.drawDistance < cam.farClipPlane;
    const float fogEnd = s.fog ? std::min(s.fogEndDistance, f.drawDistance) : f.drawDistance;
    const float fogStart = s.fog ? std::min(s.fogStartDistance, fogEnd * 0.9f) : fogEnd * 0.6f;
    f.fog = Vec3(fogStart, fogEnd, fog ? 1.0f : 0.0f);
    f.fogColor = Rgb(s.fog ? s.fogColor : s.skyColorHorizon);
    return f;
}

void GlRenderer::Impl::ClearView(const CameraFrame& f, bool first) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The sky is drawn after the opaque pass, where nothing covers it.
    switch (f.cam.clearFlags) {
        case CameraClearFlags::Skybox:
            if (f.sky) {
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            }
            [[fallthrough]];
        case CameraClearFlags::SolidColor:
            glClearColor(f.cam.backgroundColor.r, f.cam.backgroundColor.g, f.cam.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            if (first) glClear(GL_DEPTH_BUFFER_BIT);
            break;
    }
}

void GlRenderer::Impl::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(), GL_STREAM_DRAW);
    // The joint palette of every skinned mesh in view, once for this camera.
    if (!jointData.empty()) {
        constexpr size_t kMatricesPerRow = kJointRowTexels / 4;
        const int rows = static_cast<int>((jointData.size() + kMatricesPerRow - 1) / kMatricesPerRow);
        jointData.resize(static_cast<size_t>(rows) * kMatricesPerRow, Mat4(0));
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, jointTex);
        if (rows > jointRows) {
            jointRows = rows;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kJointRowTexels, rows, 0, GL_RGBA, GL_FLOAT, jointData.data());
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kJointRowTexels, rows, GL_RGBA, GL_FLOAT, jointData.data());
        }
        glActiveTexture(GL_TEXTURE0);
    }
}

// The first directional light is the sun; points light what they reach.
void GlRenderer::Impl::GatherLights(CameraFrame& f) {
    RenderWorld* world = GetSystem<RenderWorld>();
    Light* sun = nullptr;
    f.pointCount = 0;
    if (world)
        for (const auto& lref : world->lights()) {
            Light* l = lref.get();
            if (!l || !l->isActiveAndEnabled()) continue;
            if (l->type == LightType::Directional) {
                if (!sun) sun = l;
            } else if (f.pointCount < kMaxPointLights) {
                Vec3 p = l->transform()->position();
                if (glm::length(p - f.eye) - l->range > f.drawDistance) continue;
                float* pos = &f.pointPos[f.pointCount * 4];
                float* col = &f.pointColor[f.pointCount * 4];
                pos[0] = p.x;
                pos[1] = p.y;
                pos[2] = p.z;
                pos[3] = std::max(0.01f, l->range);
                col[0] = l->color.r * l->intensity;
                col[1] = l->color.g * l->intensity;
                col[2] = l->color.b * l->intensity;
                col[3] = 1;
                ++f.pointCount;
            }
        }
    if (sun) {
        f.lightDir = glm::normalize(sun->transform()->forward());
        f.lightColor = Rgb(sun->color) * sun->intensity;
    } else {
        f.lightDir = glm::normalize(Vec3(0.3f, -1, 0.4f));
        f.lightColor = Vec3(0);
    }
    // A camera that leaves out the world's layer (Default: the gun in
    // hand's) needs no shadow map of its own.
    f.shadows = sun && f.quality.shadowMapSize > 0 && f.quality.shadowTaps > 0 && (f.cam.cullingMask & 1);
    f.shadowMatrix = Mat4(1);
}

// The plain, textured and skinned lit variants, each set up the first time
// this camera uses it.
const GlRenderer::Impl::LitProgram* GlRenderer::Impl::UseLit(CameraFrame& f, bool textured, bool skinned, bool lightmapped, bool foliage) {
    const LitProgram* lit = Lit(f.shadows ? f.quality.shadowTaps : 0, textured, skinned, lightmapped, foliage);
    if (!lit || lit == f.current) return lit;
    f.current = lit;
    glUseProgram(lit->prog);
    const int slot = foliage ? 8 : (lightmapped ? 4 : 0) + (skinned ? 2 : 0) + (textured ? 1 : 0);
    if (f.ready[slot]) return lit;
    f.ready[slot] = true;
    const RenderSettings& s = f.settings;
    if (skinned) glUniform1i(lit->joints, 2);
    glUniformMatrix4fv(lit->viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniformMatrix4fv(lit->shadowMatrix, 1, GL_FALSE, glm::value_ptr(f.shadowMatrix));
    glUniform1f(lit->inflate, 0);
    glUniform1i(lit->tex, 0);
    glUniform1i(lit->shadowMap, 1);
    if (lightmapped) glUniform1i(lit->lightmap, 3);
    glUniform1f(lit->shadowTexel, f.shadows ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
    glUniform3fv(lit->lightDir, 1, glm::value_ptr(f.lightDir));
    glUniform3fv(lit->lightColor, 1, glm::value_ptr(f.lightColor));
    glUniform3fv(lit->ambientSky, 1, glm::value_ptr(Rgb(s.ambientSkyColor)));
    glUniform3fv(lit->ambientGround, 1, glm::value_ptr(Rgb(s.ambientGroundColor)));
    glUniform1i(lit->pointCount, f.pointCount);
    if (f.pointCount > 0) {
        glUniform4fv(lit->pointPos, f.pointCount, f.pointPos);
        glUniform4fv(lit->pointColor, f.pointCount, f.pointColor);
    }
    glUniform3fv(lit->cameraPos, 1, glm::value_ptr(f.eye));
    glUniform3fv(lit->fog, 1, glm::value_ptr(f.fog));
    glUniform3fv(lit->fogColor, 1, glm::value_ptr(f.fogColor));
    return lit;
}

// One lit draw of `count` instances from item `a` on.
void GlRenderer::Impl::DrawLit(CameraFrame& f, const DrawItem& a, int count) {
    const LitProgram* lit = UseLit(f, a.textured, a.jointBase >= 0, a.lightmap != 0, a.foliage);
    if (!lit) return;
    if (a.lightmap) {
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, a.lightmap);
        glActiveTexture(GL_TEXTURE0);
    }
    if (a.jointBase >= 0) glUniform1i(lit->jointBase, a.jointBase);
    glBindVertexArray(a.mesh->vao);
    PointInstanceAttributes(a.instance);
    if (a.textured) glBindTexture(GL_TEXTURE_2D, a.texture);
    glDrawElementsInstanced(GL_TRIANGLES, a.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    stats.triangles += a.mesh->indexCount / 3 * count;
}

// Opaque items in runs of one mesh, texture and neighbouring instances,
// each run one instanced call; foliage last, from both sides.
void GlRenderer::Impl::OpaquePass(CameraFrame& f) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.shadows ? shadowTex : 0);
    glBindSampler(0, samplers[std::clamp(QualitySettings::GetQualityLevel(), 0, 2)]);
    glBindSampler(3, samplers[std::clamp(QualitySettings::GetQualityLevel(), 0, 2)]);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise on screen (see Mesh.h).
    glFrontFace(GL_CW);
    const auto firstTransparent =
        std::find_if(items.begin(), items.end(), [](const DrawItem& d) { return d.transparent || d.seeThrough; });
    f.opaqueCount = static_cast<size_t>(firstTransparent - items.begin());
    size_t i = 0;
    while (i < f.opaqueCount) {
        size_t j = i + 1;
        while (items[i].jointBase < 0 && j < f.opaqueCount && items[j].mesh == items[i].mesh && items[j].jointBase < 0 &&
               items[j].texture == items[i].texture && items[j].lightmap == items[i].lightmap &&
               items[j].instance == items[j - 1].instance + 1 && items[j].foliage == items[i].foliage)
            ++j;
        if (items[i].foliage) glDisable(GL_CULL_FACE);
        DrawLit(f, items[i], static_cast<int>(j - i));
        i = j;
    }
    glEnable(GL_CULL_FACE);
}

// Outlines: their back faces, pushed out, in one flat colour.
void GlRenderer::Impl::OutlinePass(CameraFrame& f) {
    if (outlineItems.empty()) return;
    f.current = nullptr;
    glUseProgram(flat.prog);
    glUniformMatrix4fv(flat.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glCullFace(GL_FRONT);
    for (const DrawItem& o : outlineItems) {
        glUniform1f(flat.inflate, o.depth);
        glBindVertexArray(o.mesh->vao);
        PointInstanceAttributes(o.instance);
        glDrawElementsInstanced(GL_TRIANGLES, o.mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
        ++stats.drawCalls;
        stats.triangles += o.mesh->indexCount / 3;
    }
    glCullFace(GL_BACK);
}

// At the far plane, so it shades only what nothing covers.
void GlRenderer::Impl::SkyPass(CameraFrame& f) {
    f.current = nullptr;
    if (!f.sky) return;
    const RenderSettings& s = f.settings;
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const GLuint cube = SkyCubeFor(s);
    if (cube && !skyCubeTried) {
        skyCubeTried = true;
        std::string error;
        if (!LinkSky(skyPrograms[1], true, error)) Log::Error("Renderer: " + error);
    }
    const SkyProgram& p = cube && skyPrograms[1].prog ? skyPrograms[1] : skyPrograms[0];
    glUseProgram(p.prog);
    glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(f.viewProj)));
    glUniform3fv(p.top, 1, glm::value_ptr(Rgb(s.skyColorTop)));
    glUniform3fv(p.horizon, 1, glm::value_ptr(Rgb(s.fog ? s.fogColor : s.skyColorHorizon)));
    glUniform3fv(p.ground, 1, glm::value_ptr(Rgb(s.skyColorGround)));
    if (&p == &skyPrograms[1]) {
        glUniform1i(p.cube, 4);
        glUniform1f(p.haze, s.fog ? 1.0f : 0.0f);
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        glActiveTexture(GL_TEXTURE0);
    }
    screen.DrawFullScreen();
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

// Transparent items far to near, blended, writing no depth; see-through
// ones last, over whatever stands in front of them.
void GlRenderer::Impl::TransparentPass(CameraFrame& f) {
    if (f.opaqueCount >= items.size()) return;
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (size_t i = f.opaqueCount; i < items.size(); ++i) {
        if (items[i].seeThrough) glDisable(GL_DEPTH_TEST);
        DrawLit(f, items[i], 1);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Particles, sprites and 3D text, then depth of field over the lot.
void GlRenderer::Impl::EffectsPass(CameraFrame& f) {
    DrawParticles(f.cam, f.view, f.proj, f.eye, f.quality);
    CollectWorldQuads(f.cam, f.frustum, f.eye, std::min(f.drawDistance, f.cam.farClipPlane));
    DrawWorldQuads(f.viewProj, f.eye, f.fog, f.fogColor);
    DrawDepthOfField(f.cam, f.quality);
}

void GlRenderer::Impl::Composite(int width, int height, GLuint target, bool fxaa) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    int mode = 0, hasTex = 0;
    Color color{0, 0, 0, 0};
    GLuint overlayTex = whiteTex;
    // The last enabled overlay decides the look.
    if (RenderWorld* w = GetSystem<RenderWorld>())
        for (const auto& oref : w->overlays()) {
            ScreenOverlay* o = oref.get();
            if (!o || !o->isActiveAndEnabled() || !o->material) continue;
            const Material& m = *o->material;
            mode = m.shader == "Overlay/NightVision" ? 2 : m.shader == "Overlay/Thermal" ? 3 : 1;
            color = m.color();
            hasTex = m.mainTexture() ? 1 : 0;
            if (hasTex) overlayTex = TextureFor(m.mainTexture());
        }
    CompositeProgram* p = mode == 0 && !fxaa ? nullptr : CompositeFor(fxaa, mode);
    if (!p) {
        // No overlay and no smoothing: a plain copy (scaled up when the view is drawn smaller).
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, scene.w, scene.h, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          scene.w == width && scene.h == height ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        ++stats.drawCalls;
        return;
    }
    glUseProgram(p->prog);
    glUniform1i(p->scene, 0);
    glUniform1i(p->overlay, 1);
    glUniform1i(p->hasTex, hasTex);
    glUniform4f(p->color, color.r, color.g, color.b, color.a);
    glUniform2f(p->texel, 1.0f / static_cast<float>(scene.w), 1.0f / static_cast<float>(scene.h));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, overlayTex);
    glBindSampler(1, clampSampler);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glBindSampler(0, clampSampler);
    screen.DrawFullScreen();
    ++stats.drawCalls;
    glBindSampler(0, 0);
    glBindSampler(1, 0);
}

void GlRenderer::Impl::UploadGlyphs() {
    // Has to run after the last glyph lookup of a pass and before its draw, since a lookup may add
    // glyphs to the page.
    if (!atlas.dirty()) return;
    glBindTexture(GL_TEXTURE_2D, glyphTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sends the changed band in whole rows: from 64 to 96 that is 32 rows, read from 64 * kSize
    // bytes into the page. dirtyMaxRow is taken as one past the last row.
    const int y0 = atlas.dirtyMinRow(), rows = atlas.dirtyMaxRow() - atlas.dirtyMinRow();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, GlyphAtlas::kSize, rows, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels().data() + static_cast<size_t>(y0) * GlyphAtlas::kSize);
    atlas.MarkUploaded();
}

namespace {

// Clamps before scaling, since a value over 255 does not fit a byte: 1.2 gives 255, and 0.5 gives
// lround(127.5) = 128.
void ToBytes(const Color& c, std::uint8_t out[4]) {
    out[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
    out[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
    out[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
    out[3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255));
}

}  // namespace

// Sprites: one quad around the pivot, sprite pixels / pixelsPerUnit, then
// the object's transform. Texts: a quad per glyph, laid out in font pixels
// and scaled to characterSize / 10 units each. Both drawn far to near by
// sorting order, blended, depth-tested without writing depth.
void GlRenderer::Impl::CollectWorldQuads(const Camera& cam, const Frustum& frustum, const Vec3& eye, float farthest) {
    quadScratch.clear();
    quadRuns.clear();
    UiSystem* ui = GetSystem<UiSystem>();
    if (!ui) return;
    for (const SpriteRenderer* sr : ui->sprites()) {
        if (!sr->isActiveAndEnabled() || !sr->sprite || sr->sprite->width <= 0 || sr->sprite->height <= 0 || !cam.Draws(*sr->gameObject()))
            continue;
        const Sprite& sp = *sr->sprite;
        if (sp.pixels.size() < static_cast<size_t>(sp.width) * static_cast<size_t>(sp.height) * 4) continue;
        const SpriteRenderer::Bounds b = sr->bounds();
        if (glm::length(b.center - eye) - glm::length(b.size) * 0.5f > farthest || !frustum.Sees(b.min(), b.max())) {
            ++stats.culled;
            continue;
        }
        Vec2 size = sp.unitSize(), pivot = sp.pivot;
        if (sr->flipX) pivot.x = 1 - pivot.x;
        if (sr->flipY) pivot.y = 1 - pivot.y;
        const Vec2 lo = -pivot * size, hi = lo + size;
        // Sprite rows are stored top first: v = 0 is the top.
        float u0 = 0, u1 = 1, v0 = 1, v1 = 0;
        if (sr->flipX) std::swap(u0, u1);
        if (sr->flipY) std::swap(v0, v1);
        std::uint8_t c[4];
        ToBytes(sr->color, c);
        const Mat4& m = sr->transform()->localToWorldMatrix();
        auto vert = [&](float x, float y, float u, float v) {
            const Vec3 w(m * Vec4(x, y, 0, 1));
            return QuadVertex{w.x, w.y, w.z, u, v, c[0], c[1], c[2], c[3]};
        };
        QuadRun run;
        run.sortingOrder = sr->sortingOrder;
        run.depth = glm::length(b.center - eye);
        run.texture = SpriteTexture(sr->sprite);
        run.first = static_cast<int>(quadScratch.size());
        const QuadVertex a = vert(lo.x, lo.y, u0, v0), bq = vert(hi.x, lo.y, u1, v0), d = vert(hi.x, hi.y, u1, v1), e = vert(lo.x, hi.y, u0, v1);
        for (const QuadVertex* q : {&a, &bq, &d, &a, &d, &e}) quadScratch.push_back(*q);
        run.count = 6;
        quadRuns.push_back(run);
        ++stats.objects;
    }
    for (const TextMesh* t : ui->textMeshes())
        if (t->isActiveAndEnabled() && !t->text.empty() && cam.Draws(*t->gameObject())) AddTextMesh(*t, frustum, eye, farthest);
    std::sort(quadRuns.begin(), quadRuns.end(), [](const QuadRun& a, const QuadRun& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
}

// Adds one text as a run of glyph quads, or nothing when it has no font, lies out of view, is
// fully transparent or holds only blanks.
void GlRenderer::Impl::AddTextMesh(const TextMesh& t, const Frustum& frustum, const Vec3& eye, float farthest) {
    const Font* font = t.font ? t.font.get() : painter.defaultFont().get();
    if (!font) return;
    // Glyphs are rasterised at no fewer than 32 pixels so that text seen
    // close stays sharp; layout runs in raster pixels, scaled to units.
    const float size = t.pixelSize();
    // At size 16 glyphs are rasterised at 32 and unit carries the factor 16 / 32, so the text
    // keeps its size in the world.
    const int px = std::max(32, static_cast<int>(std::lround(size)));
    const float raster = static_cast<float>(px);
    const float unit = size / raster * t.characterSize / TextMesh::kPixelsPerUnit;
    const std::string& s = t.text;
    // Line widths first (alignment and the block's size).
    float blockWidth = 0;
    int lines = 1;
    {
        float width = 0;
        char32_t prev = 0;
        // NextCodepoint moves i past the bytes it read, so the loop has no step of its own.
        for (size_t i = 0; i < s.size();) {
            const char32_t cp = NextCodepoint(s, i);
            if (cp == '\n') {
                blockWidth = std::max(blockWidth, width);
                width = 0;
                prev = 0;
                // A text that ends in a line break counts one more, empty line.
                ++lines;
                continue;
            }
            // Kerning needs a pair, so the first glyph of a line (prev is 0) has none. The pass
            // that places the glyphs must add up the same way, or lines would sit off their
            // alignment.
            width += atlas.Get(*font, cp, px).advance + (prev ? font->Kerning(prev, cp, raster) : 0);
            prev = cp;
        }
        blockWidth = std::max(blockWidth, width);
    }
    const float lineHeight = font->LineHeight(raster) * t.lineSpacing;
    const Vec2 block(blockWidth, lineHeight * static_cast<float>(lines));
    const Vec2 origin = -AnchorPoint(t.anchor) * block;  // the block's lower-left corner
    const Mat4& m = t.transform()->localToWorldMatrix();
    // Cull by the block's box.
    {
        const Vec3 c(m * Vec4((origin + block * 0.5f) * unit, 0, 1));
        // The 0 in w leaves out the object's position, so this is the length of the transformed
        // half diagonal.
        const float radius = glm::length(Vec3(m * Vec4(block * 0.5f * unit, 0, 0)));
        if (glm::length(c - eye) - radius > farthest || !frustum.Sees(c - Vec3(radius), c + Vec3(radius))) {
            ++stats.culled;
            return;
        }
    }
    std::uint8_t c[4];
    ToBytes(t.color, c);
    if (c[3] == 0) return;
    const float align = t.alignment == TextAlignment::Center ? 0.5f : t.alignment == TextAlignment::Right ? 1.0f : 0.0f;
    const float inv = 1.0f / static_cast<float>(GlyphAtlas::kSize);
    // sortingOrder keeps its 0, so text is painted after sprites of order -1 and before those of
    // order 1.
    QuadRun run;
    run.depth = glm::length(Vec3(m[3]) - eye);
    run.texture = glyphTex;
    run.first = static_cast<int>(quadScratch.size());
    auto vert = [&](float x, float y, float u, float v) {
        const Vec3 w(m * Vec4(x * unit, y * unit, 0, 1));
        return QuadVertex{w.x, w.y, w.z, u, v, c[0], c[1], c[2], c[3]};
    };
    const float ascent = font->Ascent(raster);
    size_t lineStart = 0;
    for (int line = 0; line < lines; ++line) {
        size_t lineEnd = s.find('\n', lineStart);
        // The last line has no break after it and runs to the end of the string.
        if (lineEnd == std::string::npos) lineEnd = s.size();
        float width = 0;
        char32_t prev = 0;
        for (size_t i = lineStart; i < lineEnd;) {
            const char32_t cp = NextCodepoint(s, i);
            width += atlas.Get(*font, cp, px).advance + (prev ? font->Kerning(prev, cp, raster) : 0);
            prev = cp;
        }
        // In a block 100 wide, a line of 60 starts 0 in from the left for left alignment, 20 for
        // centre and 40 for right.
        float pen = origin.x + (block.x - width) * align;
        // Lines go down from the block's top: the first baseline is one ascent below it, each
        // further one a lineHeight lower.
        const float baseline = origin.y + block.y - ascent - lineHeight * static_cast<float>(line);
        prev = 0;
        for (size_t i = lineStart; i < lineEnd;) {
            const char32_t cp = NextCodepoint(s, i);
            if (prev) pen += font->Kerning(prev, cp, raster);
            const GlyphAtlas::Entry& g = atlas.Get(*font, cp, px);
            // A blank has no picture but still moves the pen.
            if (g.w > 0) {
                // g.origin is the glyph's upper-left corner measured from the pen on the baseline,
                // so the quad hangs down from y1 by the glyph's height.
                const float x0 = pen + g.origin.x, y1 = baseline + g.origin.y, x1 = x0 + static_cast<float>(g.w),
                            y0 = y1 - static_cast<float>(g.h);
                const float u0 = static_cast<float>(g.x) * inv, u1 = static_cast<float>(g.x + g.w) * inv;
                // The page is read top row first, so the top of a glyph has the smaller v.
                const float vTop = static_cast<float>(g.y) * inv, vBottom = static_cast<float>(g.y + g.h) * inv;
                const QuadVertex a = vert(x0, y0, u0, vBottom), b = vert(x1, y0, u1, vBottom), d = vert(x1, y1, u1, vTop),
                                 e = vert(x0, y1, u0, vTop);
                for (const QuadVertex* q : {&a, &b, &d, &a, &d, &e}) quadScratch.push_back(*q);
            }
            pen += g.advance;
            prev = cp;
        }
        // Steps over the line break. After the last line the value lies past the end, but the loop
        // is over by then.
        lineStart = lineEnd + 1;
    }
    run.count = static_cast<int>(quadScratch.size()) - run.first;
    if (run.count == 0) return;
    quadRuns.push_back(run);
    ++stats.objects;
}

void GlRenderer::Impl::DrawWorldQuads(const Mat4& viewProj, const Vec3& eye, const Vec3& fog, const Vec3& fogColor) {
    if (quadRuns.empty()) return;
    // In drawing order, so runs of one texture draw in one call.
    quadVertices.clear();
    // The runs are sorted but their vertices are not, so they are copied in run order;
    // neighbouring runs then lie side by side in the buffer.
    for (const QuadRun& r : quadRuns)
        quadVertices.insert(quadVertices.end(), quadScratch.begin() + r.first, quadScratch.begin() + r.first + r.count);
    UploadGlyphs();
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices.size() * sizeof(QuadVertex)), quadVertices.data(), GL_STREAM_DRAW);
    glUseProgram(quadProg);
    glUniformMatrix4fv(quadViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(quadTex, 0);
    glUniform3fv(quadCameraPos, 1, glm::value_ptr(eye));
    glUniform3fv(quadFog, 1, glm::value_ptr(fog));
    glUniform3fv(quadFogColor, 1, glm::value_ptr(fogColor));
    // Depth test on, writes off: solid objects hide the quads, while overlapping quads blend.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    size_t i = 0;
    int first = 0;
    while (i < quadRuns.size()) {
        size_t j = i + 1;
        // Joins neighbouring runs of one texture: two runs of 6 from one sprite and one of 60 from
        // the glyph page become two draws, of 12 vertices from 0 and 60 from 12.
        int count = quadRuns[i].count;
        while (j < quadRuns.size() && quadRuns[j].texture == quadRuns[i].texture) count += quadRuns[j++].count;
        glBindTexture(GL_TEXTURE_2D, quadRuns[i].texture);
        glDrawArrays(GL_TRIANGLES, first, count);
        ++stats.drawCalls;
        stats.triangles += count / 3;
        first += count;
        i = j;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindSampler(0, 0);
    glBindVertexArray(0);
}

void GlRenderer::Impl::DrawUi(int width, int height, GLuint target) {
    if (painter.vertices().empty()) return;
    UploadGlyphs();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProg);
    glUniform2f(uiScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uiTex, 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(painter.vertices().size() * sizeof(UiVertex)), painter.vertices().data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    for (const UiBatch& b : painter.batches()) {
        if (b.count == 0) continue;
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(b.clipRect.min.x)), static_cast<GLint>(std::floor(b.clipRect.min.y)),
                      static_cast<GLsizei>(std::ceil(b.clipRect.size.x)), static_cast<GLsizei>(std::ceil(b.clipRect.size.y)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        GLuint tex = b.texture == UiTexture::Glyphs ? glyphTex : b.texture == UiTexture::Sprite ? SpriteTexture(b.sprite) : whiteTex;
        if (b.texture == UiTexture::Camera) {
            // A camera's picture; nothing while no camera draws it.
            const auto it = cameraTargets.find(b.cameraTexture);
            if (it == cameraTargets.end() || !it->second.color) continue;
            tex = it->second.color;
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
        stats.triangles += b.count / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindSampler(0, 0);
    glBindVertexArray(0);
}

}  // namespace rifle
