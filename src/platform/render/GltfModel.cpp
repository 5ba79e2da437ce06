/*
 * Turns the bytes of a binary glTF file into the engine's nodes, meshes, skins and animation
 * clips. Parse lets tinygltf split the file, then works in a fixed order: materials, node poses
 * and parents, skins, meshes, low-detail links, clips; later steps index into what earlier ones
 * have checked. Poses are mirrored into engine space as they are read, so matrices composed from
 * them need no further mirroring, while raw positions, normals, bind matrices and keys are
 * mirrored where they are used. A failed check throws Refused, which Parse turns into an error
 * text and a null result. At the end, a loader for clips named inside a model file is registered
 * with AnimationClip.
 */
#include "platform/render/GltfModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>  // tinygltf names its writers even without a file system
#include <map>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

// Only what is inside the file: no file system; images are kept encoded
// and only the baked light (below) is decoded.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "platform/engine/ImageFile.h"
#include "platform/engine/JsonReader.h"
#include "platform/render/Texture.h"

namespace rifle {
namespace {

// Parse refuses larger skins before it builds a mesh, which also keeps joint numbers small enough
// for the byte that BuildMesh stores them in.
constexpr int kMaxJoints = 64;  // what the renderer's joint palette takes

// Carries a refusal from any depth of the reading code up to Parse. It does not derive from
// std::exception, so Parse has a separate catch for it.
struct Refused {
    std::string what;
};

// Being noreturn, it works as a guard: code after a failed check is not reached, so later lines
// may rely on the condition.
[[noreturn]] void Refuse(const std::string& what) { throw Refused{what}; }

// The engine's world is glTF's with X mirrored.
Vec3 Mirror(const Vec3& v) { return {-v.x, v.y, v.z}; }
// A rotation axis keeps its part along the mirrored axis and turns the other two over. A quarter
// turn about Y, (w 0.707, y 0.707), becomes y -0.707, while a turn about X stays as it is.
Quat Mirror(const Quat& q) { return Quat(q.w, q.x, -q.y, -q.z); }
// Same as multiplying by the X mirror on both sides: entries with exactly one of row and column
// being X change sign. The X translation m[3][0] flips, while m[0][0] would flip twice and so
// stays. GLM indexes the column first.
Mat4 Mirror(Mat4 m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if ((c == 0) != (r == 0)) m[c][r] = -m[c][r];
    return m;
}

// glTF colours are linear; the renderer works with colours as they show
// (scene files' "#rrggbb"), so they are encoded back to sRGB on reading.
float ToDisplay(float c) {
    // Cutting to 0..1 first makes brighter factors saturate. Linear 0.5 comes out as about 0.735,
    // and 0.001 takes the straight part of the curve to about 0.0129.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// One NaN or infinite component makes the whole vector unusable.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One accessor's elements as floats (normalised integers scaled to 0..1 or
// -1..1), `width` components each, with every range checked.
std::vector<float> ReadAccessor(const tinygltf::Model& m, int index, int width, const std::string& what, bool integers = false) {
    // Goes into the messages below, so a refusal names both the accessor and what it was wanted
    // for.
    const std::string where = "accessor " + std::to_string(index) + " (" + what + ")";
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) Refuse(what + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) Refuse(where + ": sparse accessors are not read");
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // The caller states the width it will index by, so a mismatch has to stop here; otherwise its
    // i * width arithmetic would read the wrong elements.
    if (comps != width) Refuse(where + ": expected " + std::to_string(width) + " components, has " + std::to_string(comps));
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (csize <= 0) Refuse(where + ": unknown component type " + std::to_string(a.componentType));
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) Refuse(where + ": no buffer view");
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) Refuse(where + ": its buffer view has no buffer");
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    // The offset is compared first so that the subtraction cannot wrap. With a 100-byte buffer,
    // offset 40 and length 70, 70 is more than the 60 left and is refused.
    if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset) Refuse(where + ": its buffer view is past its buffer");
    const size_t elem = static_cast<size_t>(comps) * static_cast<size_t>(csize);
    // A stride of 0 means the elements are tightly packed.
    const size_t stride = v.byteStride ? v.byteStride : elem;
    // A stride shorter than an element would make elements overlap; 252 is the largest stride glTF
    // allows.
    if (stride < elem || stride > 252) Refuse(where + ": bad byte stride " + std::to_string(v.byteStride));
    if (a.count == 0) Refuse(where + ": no elements");
    // The division bounds the count before anything is multiplied, so a huge count cannot wrap the
    // sum that follows. The last element needs only its own bytes, not a full stride: three
    // 12-byte elements at stride 16 take 2 * 16 + 12 = 44 bytes, not 48.
    if (a.byteOffset > v.byteLength || (a.count - 1) > (v.byteLength - a.byteOffset) / stride ||
        a.byteOffset + (a.count - 1) * stride + elem > v.byteLength)
        Refuse(where + ": reads past its buffer view");
    const unsigned char* base = data.data() + v.byteOffset + a.byteOffset;
    // Joint numbers and indices are wanted as they are stored, so `integers` overrules the
    // accessor's normalized flag.
    const bool norm = a.normalized && !integers;
    std::vector<float> out(a.count * static_cast<size_t>(comps));
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* e = base + i * stride;
        for (int c = 0; c < comps; ++c) {
            const unsigned char* p = e + static_cast<size_t>(c) * static_cast<size_t>(csize);
            float f = 0;
            switch (a.componentType) {
                // Copied with memcpy because an element's address in the byte buffer need not be
                // aligned for its type; the wider integers below do the same.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = norm ? *p / 255.0f : *p; break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    const auto s = static_cast<std::int8_t>(*p);
                    // Signed bytes reach -128, and -128 / 127 is about -1.008, so the low end is
                    // held at -1. Shorts have the same case.
                    f = norm ? std::max(s / 127.0f, -1.0f) : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t u;
                    std::memcpy(&u, p, 2);
                    f = norm ? u / 65535.0f : u;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t s;
                    std::memcpy(&s, p, 2);
                    f = norm ? std::max(s / 32767.0f, -1.0f) : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t u;
                    std::memcpy(&u, p, 4);
                    f = static_cast<float>(u);
                    break;
                }
                default: Refuse(where + ": component type " + std::to_string(a.componentType) + " is not read");
            }
            // Stops NaN, infinity and magnitudes above 1e30 here, so callers get finite numbers
            // and do not test single elements again.
            if (!std::isfinite(f) || std::fabs(f) > 1e30f) Refuse(where + ": element " + std::to_string(i) + " is not finite");
            out[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] = f;
        }
    }
    if (integers && a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        // Indices above 2^24 would lose bits as floats; nothing here has that many vertices.
        for (float f : out)
            if (f > 16777216.0f) Refuse(where + ": index too large");
    }
    return out;
}

std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& m, int index, const std::string& what) {
    // ReadAccessor makes this check too, but the component type is looked at before that call, so
    // the index has to be valid already.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) Refuse(what + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    // Leaves out signed and float types, so the cast back to unsigned below meets no negative or
    // fractional value.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        Refuse("accessor " + std::to_string(index) + " (" + what + "): indices must be unsigned integers");
    // Passing true keeps the values unscaled: as a normalised byte, index 255 would turn into 1.
    std::vector<float> f = ReadAccessor(m, index, 1, what, true);
    std::vector<std::uint32_t> out(f.size());
    for (size_t i = 0; i < f.size(); ++i) out[i] = static_cast<std::uint32_t>(f[i]);
    return out;
}

// Gives a node's pose in engine space, from either its matrix or its separate parts. Parts the
// file leaves out keep the identity values set first.
void NodeTrs(const tinygltf::Node& n, int index, Vec3& t, Quat& r, Vec3& s) {
    const std::string where = "node " + std::to_string(index);
    t = Vec3(0);
    r = QuatIdentity();
    s = Vec3(1);
    // Both glTF and GLM store matrices column by column, so number i goes to column i / 4, row i %
    // 4. Number 12 lands in m[3][0], the X translation.
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        Vec3 skew;
        Vec4 persp;
        // Only scale, rotation and translation are kept; skew and perspective are received because
        // the call needs them and are then dropped.
        if (!glm::decompose(m, s, r, t, skew, persp)) Refuse(where + ": its matrix cannot be split into a pose");
        r = glm::normalize(r);
    } else {
        if (!n.matrix.empty()) Refuse(where + ": a matrix has 16 numbers");
        if (n.translation.size() == 3) t = Vec3(n.translation[0], n.translation[1], n.translation[2]);
        else if (!n.translation.empty()) Refuse(where + ": a translation has 3 numbers");
        if (n.rotation.size() == 4) {
            // glTF stores a rotation as x, y, z, w, while this constructor takes w first.
            r = Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                     static_cast<float>(n.rotation[2]));
            const float len = glm::length(r);
            // Written as a negated comparison so that NaN fails it too. The length is tested
            // before the division that uses it.
            if (!(len > 1e-6f) || !std::isfinite(len)) Refuse(where + ": its rotation has no length");
            r /= len;
        } else if (!n.rotation.empty()) {
            Refuse(where + ": a rotation has 4 numbers");
        }
        if (n.scale.size() == 3) s = Vec3(n.scale[0], n.scale[1], n.scale[2]);
        else if (!n.scale.empty()) Refuse(where + ": a scale has 3 numbers");
    }
    // Besides non-finite numbers this refuses nodes far out: the absolute coordinates may add up
    // to 10 million at most.
    if (!Finite(t) || !Finite(s) || !std::isfinite(r.w) || std::fabs(t.x) + std::fabs(t.y) + std::fabs(t.z) > 1e7f)
        Refuse(where + ": its pose is not finite");
    // Scale is left alone, since sizes along the axes are the same after mirroring. Matrices
    // composed from these values are therefore already in engine space.
    t = Mirror(t);
    r = Mirror(r);
}

// Applied to a point from right to left: scale, then rotation, then translation, which is glTF's
// order for a node.
Mat4 Compose(const Vec3& t, const Quat& r, const Vec3& s) {
    return glm::translate(Mat4(1), t) * glm::mat4_cast(r) * glm::scale(Mat4(1), s);
}

// Takes as many components as the list has and the rest from `fallback`. An emissive factor of
// three numbers therefore keeps the fallback's alpha of 1.
Color ColorOf(const std::vector<double>& v, Color fallback) {
    if (v.size() >= 3) {
        fallback.r = static_cast<float>(v[0]);
        fallback.g = static_cast<float>(v[1]);
        fallback.b = static_cast<float>(v[2]);
    }
    if (v.size() >= 4) fallback.a = static_cast<float>(v[3]);
    // A single non-finite component drops the whole colour for the default one, rather than
    // leaving a mix of file and default values.
    for (float f : {fallback.r, fallback.g, fallback.b, fallback.a})
        if (!std::isfinite(f)) return Color{};
    // Alpha is coverage, not a colour, so it is clamped but not encoded.
    return Color{ToDisplay(fallback.r), ToDisplay(fallback.g), ToDisplay(fallback.b), std::clamp(fallback.a, 0.0f, 1.0f)};
}

// The pictures of a material, each image decoded once: its baked light (the
// occlusion texture when that is read through TEXCOORD_1, all three
// channels the light) and its base colour texture (read through
// TEXCOORD_0); null for a material without one.
class FileImages {
public:
    // Keeps a reference to the model, not a copy, so it must not outlive it; Parse holds both as
    // locals and makes this one later.
    explicit FileImages(const tinygltf::Model& m) : m_(m) {}
    TextureRef LightmapOf(int material) {
        const tinygltf::OcclusionTextureInfo& o = m_.materials[static_cast<size_t>(material)].occlusionTexture;
        if (o.index < 0 || o.texCoord != 1) return nullptr;
        return Decode(material, o.index, "occlusion texture", "the baked light");
    }
    TextureRef BaseColorOf(int material) {
        const tinygltf::TextureInfo& b = m_.materials[static_cast<size_t>(material)].pbrMetallicRoughness.baseColorTexture;
        if (b.index < 0 || b.texCoord != 0) return nullptr;
        return Decode(material, b.index, "base colour texture", "the base colour");
    }

private:
    TextureRef Decode(int material, int index, const char* slot, const char* role) {
        const std::string where = "material " + std::to_string(material) + ": " + slot + " " + std::to_string(index);
        // The callers have already returned null for a negative index, so only the upper end is
        // tested.
        if (index >= static_cast<int>(m_.textures.size())) Refuse(where + ": no such texture");
        const int source = m_.textures[static_cast<size_t>(index)].source;
        if (source < 0 || source >= static_cast<int>(m_.images.size())) Refuse(where + ": no image");
        // Looked up by image, not by texture. Two textures with the same source share one decoded
        // picture, also when one is a light map and the other a base colour.
        auto it = decoded_.find(source);
        if (it != decoded_.end()) return it->second;
        const tinygltf::Image& img = m_.images[static_cast<size_t>(source)];
        ImageRgba rgba;
        std::string error;
        // The bytes are still encoded because Parse's image loader only stored them. A picture
        // that cannot be decoded refuses the whole model.
        if (!DecodeImageBytes(img.image.data(), img.image.size(), rgba, error))
            Refuse("image " + std::to_string(source) + " (" + role + " of material " + std::to_string(material) + "): " + error);
        auto t = Texture::Create(img.name.empty() ? "image" + std::to_string(source) : img.name, rgba.width, rgba.height, std::move(rgba.pixels));
        return decoded_[source] = t;
    }

    const tinygltf::Model& m_;
    std::map<int, TextureRef> decoded_;
};

// Joins a glTF mesh's primitives into one engine mesh, appending their vertices and shifting their
// indices. Material base colours end up multiplied into vertex colours, so primitives with
// different factors can share the mesh. Both meshIndex and the upper end of skinIndex must have
// been checked by the caller, as Parse does.
MeshRef BuildMesh(const tinygltf::Model& m, const GltfModel& model, int meshIndex, int skinIndex, const std::string& nodeName,
                  FileImages& images) {
    const tinygltf::Mesh& gm = m.meshes[static_cast<size_t>(meshIndex)];
    auto mesh = std::make_shared<Mesh>();
    mesh->name = nodeName;
    // Settled over the whole mesh before a vertex is added. The vertex arrays run in parallel, so
    // if one primitive has a second UV set or colours, the others must add filler to keep the
    // lengths equal.
    bool anyColor = false, anyUv2 = false, anySkin = false;
    for (size_t p = 0; p < gm.primitives.size(); ++p)
        for (const auto& [k, _] : gm.primitives[p].attributes) {
            anyColor = anyColor || k == "COLOR_0";
            anyUv2 = anyUv2 || k == "TEXCOORD_1";
            anySkin = anySkin || k == "JOINTS_0";
        }
    // A material needs the colour array even when no primitive has COLOR_0, because its base
    // colour is carried there.
    for (const auto& pr : gm.primitives) anyColor = anyColor || pr.material >= 0;
    int jointCount = 0;
    if (anySkin) {
        if (skinIndex < 0) anySkin = false;  // joints without a skin: drawn unskinned
        else jointCount = static_cast<int>(m.skins[static_cast<size_t>(skinIndex)].joints.size());
    }
    for (size_t p = 0; p < gm.primitives.size(); ++p) {
        const tinygltf::Primitive& pr = gm.primitives[p];
        const std::string where = "mesh " + std::to_string(meshIndex) + " primitive " + std::to_string(p);
        // -1 is the value tinygltf gives a primitive whose mode is unset, and glTF's default mode
        // is triangles.
        if (pr.mode != TINYGLTF_MODE_TRIANGLES && pr.mode != -1) Refuse(where + ": only triangles are read");
        // Gives -1 for an absent attribute, the same as an unset accessor index, so one test
        // covers both.
        auto attr = [&](const char* name) {
            auto it = pr.attributes.find(name);
            return it == pr.attributes.end() ? -1 : it->second;
        };
        if (attr("POSITION") < 0) Refuse(where + ": no POSITION");
        const std::vector<float> pos = ReadAccessor(m, attr("POSITION"), 3, "POSITION of " + where);
        const size_t n = pos.size() / 3;
        // Compares numbers of floats: 100 positions need 200 floats of a two-component attribute.
        // The calls below assign the array and check it in one expression, and the vertex loop
        // then indexes it without further tests.
        auto sameCount = [&](const std::vector<float>& v, int width, const char* name) {
            if (v.size() != n * static_cast<size_t>(width)) Refuse(where + ": " + name + " has another count than POSITION");
        };
        std::vector<float> nor, uv, uv1, col, jnt, wgt;
        if (attr("NORMAL") >= 0) sameCount(nor = ReadAccessor(m, attr("NORMAL"), 3, "NORMAL of " + where), 3, "NORMAL");
        if (attr("TEXCOORD_0") >= 0) sameCount(uv = ReadAccessor(m, attr("TEXCOORD_0"), 2, "TEXCOORD_0 of " + where), 2, "TEXCOORD_0");
        if (attr("TEXCOORD_1") >= 0) sameCount(uv1 = ReadAccessor(m, attr("TEXCOORD_1"), 2, "TEXCOORD_1 of " + where), 2, "TEXCOORD_1");
        int colWidth = 4;
        if (attr("COLOR_0") >= 0) {
            const int ci = attr("COLOR_0");
            // Colours may have three or four components, so the width is looked up before
            // ReadAccessor insists on it. An index past the accessors keeps width 4 and is refused
            // by ReadAccessor.
            if (ci < static_cast<int>(m.accessors.size()) && m.accessors[static_cast<size_t>(ci)].type == TINYGLTF_TYPE_VEC3) colWidth = 3;
            sameCount(col = ReadAccessor(m, ci, colWidth, "COLOR_0 of " + where), colWidth, "COLOR_0");
        }
        if (anySkin) {
            // Bone data has no filler, unlike colours and UVs, so one primitive without it would
            // leave the bone arrays shorter than the vertices.
            if (attr("JOINTS_0") < 0 || attr("WEIGHTS_0") < 0) Refuse(where + ": a skinned mesh needs JOINTS_0 and WEIGHTS_0 on every primitive");
            // Joints are unsigned bytes or shorts: no negative index reaches the skin.
            const int ji = attr("JOINTS_0");
            if (ji < static_cast<int>(m.accessors.size()) && m.accessors[static_cast<size_t>(ji)].componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                m.accessors[static_cast<size_t>(ji)].componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
                Refuse(where + ": JOINTS_0 must hold unsigned bytes or shorts");
            sameCount(jnt = ReadAccessor(m, ji, 4, "JOINTS_0 of " + where, true), 4, "JOINTS_0");
            sameCount(wgt = ReadAccessor(m, attr("WEIGHTS_0"), 4, "WEIGHTS_0 of " + where), 4, "WEIGHTS_0");
        }
        // Keeps Color's default for a primitive without a material.
        Color factor;
        if (pr.material >= 0) {
            if (pr.material >= static_cast<int>(model.materials.size())) Refuse(where + ": no material " + std::to_string(pr.material));
            // The material list was filled in file order, so the primitive's number indexes it
            // directly.
            factor = model.materials[static_cast<size_t>(pr.material)].baseColor;
            // One light map a mesh: the first primitive's that has one.
            if (!mesh->lightmap && anyUv2) mesh->lightmap = images.LightmapOf(pr.material);
            // One base texture a mesh, likewise.
            if (!mesh->baseTexture) mesh->baseTexture = images.BaseColorOf(pr.material);
        }
        // Indices count from the start of their own primitive. After a first primitive of 100
        // vertices, index 5 of the second becomes 105.
        const std::uint32_t first = static_cast<std::uint32_t>(mesh->vertices.size());
        // The limit is on the joined mesh, not the primitive, so first plus an index stays well
        // inside 32 bits.
        if (mesh->vertices.size() + n > (1u << 24)) Refuse(where + ": too many vertices");
        for (size_t i = 0; i < n; ++i) {
            mesh->vertices.push_back(Mirror(Vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2])));
            Vec3 nv = nor.empty() ? Vec3(0) : Mirror(Vec3(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]));
            const float len = glm::length(nv);
            // A missing normal was set to zero above, so it takes the same way out as a
            // zero-length or non-finite one: straight up. This avoids dividing by zero.
            mesh->normals.push_back(len > 1e-12f && std::isfinite(len) ? nv / len : Vec3(0, 1, 0));
            mesh->uv.push_back(uv.empty() ? Vec2(0) : Vec2(uv[i * 2], uv[i * 2 + 1]));
            if (anyUv2) mesh->uv2.push_back(uv1.empty() ? Vec2(0) : Vec2(uv1[i * 2], uv1[i * 2 + 1]));
            if (anyColor) {
                Vec4 c(1);
                if (!col.empty()) {
                    const float* cp = &col[i * static_cast<size_t>(colWidth)];
                    // Encoded before the multiplication because the factor was already encoded by
                    // ColorOf; the two must be in the same space. RGB colours get alpha 1.
                    c = Vec4(ToDisplay(cp[0]), ToDisplay(cp[1]), ToDisplay(cp[2]), colWidth == 4 ? std::clamp(cp[3], 0.0f, 1.0f) : 1.0f);
                }
                mesh->colors.push_back(c * Vec4(factor.r, factor.g, factor.b, factor.a));
            }
            if (anySkin) {
                std::array<std::uint8_t, 4> j{};
                Vec4 w(wgt[i * 4], wgt[i * 4 + 1], wgt[i * 4 + 2], wgt[i * 4 + 3]);
                for (int k = 0; k < 4; ++k) {
                    const float jf = jnt[i * 4 + static_cast<size_t>(k)];
                    if (w[k] < 0) Refuse(where + ": a negative joint weight");
                    // Files may leave any joint number in an unused slot. With 20 joints, joint
                    // 255 at weight 0 is pointed at joint 0 and has no effect, while at weight 0.1
                    // it is refused. What passes is below the joint limit and fits the byte.
                    if (jf >= static_cast<float>(jointCount)) {
                        if (w[k] > 0) Refuse(where + ": vertex " + std::to_string(i) + " names joint " + std::to_string(static_cast<int>(jf)) +
                                             " of a skin with " + std::to_string(jointCount));
                        j[static_cast<size_t>(k)] = 0;
                    } else {
                        j[static_cast<size_t>(k)] = static_cast<std::uint8_t>(jf);
                    }
                }
                const float sum = w.x + w.y + w.z + w.w;
                // Makes the weights add up to 1: 0.5, 0.25, 0.25, 0.25 sum to 1.25 and become 0.4,
                // 0.2, 0.2, 0.2. A vertex with no weight follows its first slot's joint
                // completely, instead of collapsing to nothing.
                w = sum > 1e-6f ? w / sum : Vec4(1, 0, 0, 0);
                mesh->boneIndices.push_back(j);
                mesh->boneWeights.push_back(w);
            }
        }
        std::vector<std::uint32_t> idx;
        if (pr.indices >= 0) {
            idx = ReadIndices(m, pr.indices, "indices of " + where);
        } else {
            // Without an index list the vertices are used in order, three to a triangle, and pass
            // through the same checks and reversal as indexed ones.
            idx.resize(n);
            for (size_t i = 0; i < n; ++i) idx[i] = static_cast<std::uint32_t>(i);
        }
        if (idx.size() % 3 != 0) Refuse(where + ": the index count is not a multiple of 3");
        // Tested against this primitive's own count before the offset is added; afterwards a bad
        // index could land inside another primitive's vertices unnoticed.
        for (std::uint32_t i : idx)
            if (i >= n) Refuse(where + ": index " + std::to_string(i) + " past its " + std::to_string(n) + " vertices");
        // Mirrored, the faces turn.
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            mesh->triangles.insert(mesh->triangles.end(), {first + idx[i], first + idx[i + 2], first + idx[i + 1]});
    }
    // Also catches a mesh with no primitives, for which the loop above did not run.
    if (mesh->triangles.empty()) Refuse("mesh " + std::to_string(meshIndex) + ": no triangles");
    // Done once here, after the last primitive has added its vertices.
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

// Null can mean two things: no node of that name, or a node that has no mesh.
MeshRef GltfModel::MeshOf(const std::string& nodeName) const {
    const int i = FindNode(nodeName);
    return i < 0 ? nullptr : nodes[static_cast<size_t>(i)].mesh;
}

// Searches in file order and returns the first match. Names are not forced to be unique across the
// model, so a later node of the same name is not found here.
int GltfModel::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// As with nodes, the first clip of that name wins. The returned reference shares the clip with the
// model.
AnimationClipRef GltfModel::Clip(const std::string& name) const {
    for (const AnimationClipRef& c : clips)
        if (c->name == name) return c;
    return nullptr;
}

// Nodes without a mesh are left out, and the separator is added only once something precedes it.
std::string GltfModel::MeshNodeNames() const {
    std::string out;
    for (const Node& n : nodes)
        if (n.mesh) out += (out.empty() ? "" : ", ") + n.name;
    return out.empty() ? "none" : out;
}

// ClipFromModel lists these when a clip is missing; "none" keeps that message readable for a model
// without animations.
std::string GltfModel::ClipNames() const {
    std::string out;
    for (const AnimationClipRef& c : clips) out += (out.empty() ? "" : ", ") + c->name;
    return out.empty() ? "none" : out;
}

// Either returns a complete model or null with the reason in `error`. Checks made before the try
// block set the error directly, and the ones inside throw; a half-built model is freed as its
// shared pointer goes out of scope.
std::shared_ptr<GltfModel> GltfModel::Parse(const std::string& bytes, std::string& error) {
    tinygltf::TinyGLTF loader;
    // Images are kept as their encoded bytes; only a baked light map or a
    // base colour texture is decoded, when a mesh uses it.
    loader.SetImageLoader(
        [](tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes, int size, void*) {
            // Returning true tells tinygltf the image is accepted, although nothing has been
            // decoded. A negative size is treated as empty.
            image->image.assign(bytes, bytes + std::max(size, 0));
            return true;
        },
        nullptr);
    loader.SetStoreOriginalJSONForExtrasAndExtensions(false);
    tinygltf::Model m;
    std::string err, warn;
    // A binary file opens with a 12-byte header and its first chunk has an 8-byte header, so
    // anything under 20 bytes cannot be one.
    if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) {
        error = "not a glTF binary file (.glb)";
        return nullptr;
    }
    if (!loader.LoadBinaryFromMemory(&m, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()), "")) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = err.empty() ? "not a readable glTF binary file" : err;
        return nullptr;
    }
    auto model = std::make_shared<GltfModel>();
    try {
        for (size_t i = 0; i < m.materials.size(); ++i) {
            const tinygltf::Material& gmat = m.materials[i];
            MaterialInfo mi;
            mi.name = gmat.name;
            mi.baseColor = ColorOf(gmat.pbrMetallicRoughness.baseColorFactor, Color{});
            // glTF gives emissive colours without alpha, so the 1 of the fallback is used.
            mi.emissive = ColorOf(gmat.emissiveFactor, Color{0, 0, 0, 1});
            mi.alphaMode = gmat.alphaMode.empty() ? "OPAQUE" : gmat.alphaMode;
            model->materials.push_back(mi);
        }
        // The hierarchy: each node has at most one parent and none is its own ancestor.
        const size_t count = m.nodes.size();
        // Sized once, so a node's place here is its number in the file. Children, joints and
        // animation targets refer to nodes by that number.
        model->nodes.resize(count);
        for (size_t i = 0; i < count; ++i) {
            Node& n = model->nodes[i];
            // Nodes are later matched by name as joints, animation tracks and low-detail versions,
            // so an unnamed one gets a name from its number, such as "node7".
            n.name = m.nodes[i].name.empty() ? "node" + std::to_string(i) : m.nodes[i].name;
            NodeTrs(m.nodes[i], static_cast<int>(i), n.position, n.rotation, n.scale);
        }
        for (size_t i = 0; i < count; ++i)
            for (int c : m.nodes[i].children) {
                if (c < 0 || c >= static_cast<int>(count)) Refuse("node " + std::to_string(i) + ": no child node " + std::to_string(c));
                Node& child = model->nodes[static_cast<size_t>(c)];
                // A parent already set means a second claim on this child, also when one list
                // names it twice. A node listing itself is refused by the same test.
                if (child.parent >= 0 || c == static_cast<int>(i))
                    Refuse("node " + std::to_string(c) + ": has more than one parent");
                child.parent = static_cast<int>(i);
            }
        // With single parents, a walk upwards can take more than `count` steps only by going round
        // in a circle. For two nodes that are each other's parent, the third step refuses. This
        // must come before globalOf and the search for joint parents, whose walks would not end on
        // a circle.
        for (size_t i = 0; i < count; ++i) {
            size_t steps = 0;
            for (int p = model->nodes[i].parent; p >= 0; p = model->nodes[static_cast<size_t>(p)].parent)
                if (++steps > count) Refuse("node " + std::to_string(i) + ": is its own ancestor");
        }
        std::vector<Mat4> global(count);
        std::vector<bool> done(count, false);
        // Gives a node's matrix in model space, worked out on first request and kept in `global`.
        // It uses a list instead of recursion, so a deep hierarchy does not use up the stack.
        auto globalOf = [&](size_t i) {
            // Walk up to a node already done, then down.
            std::vector<size_t> chain;
            for (int k = static_cast<int>(i); k >= 0 && !done[static_cast<size_t>(k)]; k = model->nodes[static_cast<size_t>(k)].parent)
                chain.push_back(static_cast<size_t>(k));
            // The list runs from child to ancestor, so it is taken backwards: a parent's matrix
            // has to be ready before its child multiplies onto it.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                const Node& n = model->nodes[*it];
                const Mat4 local = Compose(n.position, n.rotation, n.scale);
                global[*it] = n.parent >= 0 ? global[static_cast<size_t>(n.parent)] * local : local;
                done[*it] = true;
            }
            return global[i];
        };
        // Skins.
        std::vector<std::shared_ptr<MeshSkin>> skins;
        for (size_t s = 0; s < m.skins.size(); ++s) {
            const tinygltf::Skin& gs = m.skins[s];
            const std::string where = "skin " + std::to_string(s);
            if (gs.joints.empty()) Refuse(where + ": no joints");
            if (gs.joints.size() > kMaxJoints) Refuse(where + ": more than " + std::to_string(kMaxJoints) + " joints");
            auto skin = std::make_shared<MeshSkin>();
            for (int j : gs.joints) {
                if (j < 0 || j >= static_cast<int>(count)) Refuse(where + ": no joint node " + std::to_string(j));
                const std::string& name = model->nodes[static_cast<size_t>(j)].name;
                // Joints are kept by name in the skin, and clips name their bones too, so two
                // equal names could not be told apart.
                if (skin->Find(name) >= 0) Refuse(where + ": two joints named " + name);
                // Kept in the file's order, because the vertices' joint numbers are positions in
                // this list.
                skin->joints.push_back(name);
            }
            for (size_t k = 0; k < gs.joints.size(); ++k) {
                const Node& n = model->nodes[static_cast<size_t>(gs.joints[k])];
                int parent = -1;
                // Climbs to the nearest ancestor that is also a joint of this skin. If "knee"
                // hangs under a plain node that hangs under joint 0, its parent is 0; without such
                // an ancestor it stays -1. A parent may stand later in the list than its child,
                // since glTF sets no order.
                for (int p = n.parent; p >= 0 && parent < 0; p = model->nodes[static_cast<size_t>(p)].parent) {
                    auto it = std::find(gs.joints.begin(), gs.joints.end(), p);
                    if (it != gs.joints.end()) parent = static_cast<int>(it - gs.joints.begin());
                }
                skin->parents.push_back(parent);
                Vec3 t = n.position, sc = n.scale;
                Quat r = n.rotation;
                // The node's own pose is relative to its direct parent, so it serves as the rest
                // pose only when that parent is the joint found above.
                if (parent < 0 || gs.joints[static_cast<size_t>(parent)] != n.parent) {
                    // Relative to the joint parent (or the root) through any nodes between.
                    Mat4 rel = globalOf(static_cast<size_t>(gs.joints[k]));
                    // Undoing the parent joint's matrix leaves the pose relative to that joint,
                    // with any nodes between folded in.
                    if (parent >= 0) rel = glm::inverse(globalOf(static_cast<size_t>(gs.joints[static_cast<size_t>(parent)]))) * rel;
                    Vec3 skew;
                    Vec4 persp;
                    // Nodes between with uneven scales can add skew, which is dropped here because
                    // a rest pose holds only position, rotation and scale.
                    if (!glm::decompose(rel, sc, r, t, skew, persp)) Refuse(where + ": joint " + n.name + " has no pose");
                    r = glm::normalize(r);
                }
                skin->restPosition.push_back(t);
                skin->restRotation.push_back(r);
                skin->restScale.push_back(sc);
            }
            if (gs.inverseBindMatrices >= 0) {
                const std::vector<float> ibm = ReadAccessor(m, gs.inverseBindMatrices, 16, "inverse bind matrices of " + where);
                // The matrices are matched to joints by position, so their numbers must be equal.
                if (ibm.size() != gs.joints.size() * 16) Refuse(where + ": one inverse bind matrix a joint");
                for (size_t k = 0; k < gs.joints.size(); ++k) {
                    Mat4 mm;
                    for (int e = 0; e < 16; ++e) mm[e / 4][e % 4] = ibm[k * 16 + static_cast<size_t>(e)];
                    // These come straight from the file and so still need mirroring, unlike the
                    // ones in the other branch, which are built from poses NodeTrs has mirrored.
                    skin->inverseBind.push_back(Mirror(mm));
                }
            } else {
                // Without matrices in the file, the pose the nodes stand in is taken as the one
                // the mesh was bound in.
                for (size_t k = 0; k < gs.joints.size(); ++k) skin->inverseBind.push_back(glm::inverse(globalOf(static_cast<size_t>(gs.joints[k]))));
            }
            skins.push_back(std::move(skin));
        }
        // Meshes, one per node that has one.
        FileImages images(m);
        // A glTF mesh used by two nodes is built twice, because each copy takes its node's name
        // and may have another skin. The decoded pictures are shared through `images`.
        for (size_t i = 0; i < count; ++i) {
            const tinygltf::Node& gn = m.nodes[i];
            if (gn.mesh < 0) continue;
            if (gn.mesh >= static_cast<int>(m.meshes.size())) Refuse("node " + std::to_string(i) + ": no mesh " + std::to_string(gn.mesh));
            // A negative skin number means none and passes; BuildMesh then drops any joint data.
            if (gn.skin >= static_cast<int>(m.skins.size())) Refuse("node " + std::to_string(i) + ": no skin " + std::to_string(gn.skin));
            MeshRef mesh = BuildMesh(m, *model, gn.mesh, gn.skin, model->nodes[i].name, images);
            // A node may name a skin although its mesh has no joint data. The skin is then left
            // off, as there would be no weights to pose it with.
            if (gn.skin >= 0 && !mesh->boneIndices.empty()) mesh->skin = skins[static_cast<size_t>(gn.skin)];
            model->nodes[i].mesh = mesh;
        }
        // Half-detail versions for far away: node "N.LOD1" beside node "N",
        // bound to the same skin (so the same joint matrices pose it).
        for (Node& n : model->nodes) {
            // A pass of its own after the meshes are built, because the low version may stand
            // later in the file than the node it belongs to.
            if (!n.mesh) continue;
            const int lod = model->FindNode(n.name + ".LOD1");
            const MeshRef low = lod >= 0 ? model->nodes[static_cast<size_t>(lod)].mesh : nullptr;
            if (low && low != n.mesh && low->skin == n.mesh->skin) n.mesh->lowDetail = low;
        }
        // Animations.
        for (size_t a = 0; a < m.animations.size(); ++a) {
            const tinygltf::Animation& ga = m.animations[a];
            auto clip = std::make_shared<AnimationClip>();
            clip->name = ga.name.empty() ? "animation" + std::to_string(a) : ga.name;
            // glTF has no flag for looping, so each clip starts out as a looping one.
            clip->loop = true;
            // Maps a node to its track's place in clip->bones. glTF has separate channels for a
            // node's translation, rotation and scale, and these are gathered into one track.
            std::map<int, size_t> trackOf;
            for (size_t c = 0; c < ga.channels.size(); ++c) {
                const tinygltf::AnimationChannel& ch = ga.channels[c];
                const std::string where = "animation " + std::to_string(a) + " channel " + std::to_string(c);
                // Channels that animate morph weights are passed over before their target and
                // sampler are checked, so they cannot refuse the file.
                if (ch.target_path == "weights") continue;
                if (ch.target_node < 0 || ch.target_node >= static_cast<int>(count)) Refuse(where + ": no target node");
                if (ch.sampler < 0 || ch.sampler >= static_cast<int>(ga.samplers.size())) Refuse(where + ": no sampler");
                const tinygltf::AnimationSampler& sm = ga.samplers[static_cast<size_t>(ch.sampler)];
                const int width = ch.target_path == "rotation" ? 4 : 3;
                if (ch.target_path != "translation" && ch.target_path != "rotation" && ch.target_path != "scale")
                    Refuse(where + ": unknown path '" + ch.target_path + "'");
                const std::vector<float> times = ReadAccessor(m, sm.input, 1, "times of " + where);
                const std::vector<float> values = ReadAccessor(m, sm.output, width, "values of " + where);
                const bool cubic = sm.interpolation == "CUBICSPLINE";
                // A cubic spline stores three values a key: the incoming tangent, the value and
                // the outgoing tangent.
                const size_t per = cubic ? 3 : 1;
                // Five cubic translation keys need 5 * 3 * 3 = 45 floats. The loop below points
                // into the array without further tests, so the match must be exact.
                if (values.size() != times.size() * per * static_cast<size_t>(width)) Refuse(where + ": values do not match its times");
                // Equal neighbouring times are let through; only a step backwards or a negative
                // time is refused.
                for (size_t k = 0; k < times.size(); ++k)
                    if (times[k] < 0 || (k > 0 && times[k] < times[k - 1])) Refuse(where + ": key times must rise from 0");
                // Inserts only when the node has no track yet, and the number offered is the one
                // the new track will get.
                auto [it, fresh] = trackOf.emplace(ch.target_node, clip->bones.size());
                if (fresh) {
                    clip->bones.emplace_back();
                    clip->bones.back().bone = model->nodes[static_cast<size_t>(ch.target_node)].name;
                }
                // Taken after any new track has been added, since growing the list could move the
                // tracks and leave this reference dangling.
                BoneTrack& t = clip->bones[it->second];
                t.step = sm.interpolation == "STEP";
                for (size_t k = 0; k < times.size(); ++k) {
                    // Skips the incoming tangent, so of a cubic key only its value is kept. For
                    // key 2 of a translation that is float (2 * 3 + 1) * 3 = 21.
                    const float* v = &values[(k * per + (cubic ? 1 : 0)) * static_cast<size_t>(width)];
                    if (width == 4) {
                        Quat q(v[3], v[0], v[1], v[2]);
                        const float len = glm::length(q);
                        if (!(len > 1e-6f)) Refuse(where + ": a rotation key has no length");
                        // Divided by its length first, so the stored keys are unit rotations.
                        t.rotations.push_back(Mirror(q / len));
                        t.rotationTimes.push_back(times[k]);
                    } else if (ch.target_path == "translation") {
                        t.positions.push_back(Mirror(Vec3(v[0], v[1], v[2])));
                        t.positionTimes.push_back(times[k]);
                    } else {
                        // Not mirrored, for the same reason as a node's scale.
                        t.scales.push_back(Vec3(v[0], v[1], v[2]));
                        t.scaleTimes.push_back(times[k]);
                    }
                }
                // The clip lasts until the latest key of its channels. back() has something to
                // return because ReadAccessor refuses an accessor without elements.
                clip->length = std::max(clip->length, times.back());
            }
            model->clips.push_back(std::move(clip));
        }
    } catch (const Refused& r) {
        // Everything built so far is released and only the text reaches the caller.
        error = r.what;
        return nullptr;
    } catch (const std::exception& e) {
        // Covers what the standard library throws on the way, such as running out of memory, so it
        // is reported like a refusal.
        error = e.what();
        return nullptr;
    }
    return model;
}

// Adds only the reading of the file to Parse; `error` is filled by whichever of the two fails.
std::shared_ptr<GltfModel> GltfModel::LoadAsset(const std::string& fullPath, std::string& error) {
    std::string bytes;
    if (!ReadFileBytes(fullPath, "", bytes, error)) return nullptr;
    return Parse(bytes, error);
}

namespace {

// "models/x.glb#Walk" in a clip field.
std::shared_ptr<AnimationClip> ClipFromModel(const std::string& file, const std::string& name) {
    auto model = Assets::Get<GltfModel>(file);
    AnimationClipRef c = model->Clip(name);
    // The message lists the clips the file does have, so a misspelt name is easy to correct.
    if (!c) throw ValueError(file + ": no animation '" + name + "' (" + model->ClipNames() + ")");
    // The clip object belongs to the model and is shared, so its path is written only while still
    // empty. It has the same form as the text that asked for it, file, "#" and name.
    if (c->path.empty()) c->path = file + "#" + name;
    return c;
}

// Its constructor runs during static initialisation and hands the function over, so no other code
// has to call in here to make clip names with "#" work.
struct RegisterClipLoader {
    RegisterClipLoader() { AnimationClip::SetModelClipLoader(&ClipFromModel); }
} gRegisterClipLoader;

}  // namespace

}  // namespace rifle
