#include "platform/render/Mesh.h"

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>
#include <utility>

#include "platform/engine/JsonReader.h"
#include "platform/render/GltfModel.h"

namespace rifle {
namespace {

constexpr float kPi = 3.14159265358979f;
// Round shapes: segments around and rings pole to pole, in full detail or
// in low detail (far away, where the renderer picks the low one).
struct Detail {
    int segments, rings;
};
constexpr Detail kFullDetail{24, 16};
constexpr Detail kLowDetail{10, 6};

// Collects one mesh. Add pushes to the three vertex arrays together, so a single index serves
// position, normal and uv; adding to one array alone would break that.
struct Builder {
    std::shared_ptr<Mesh> m = std::make_shared<Mesh>();
    std::uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& t) {
        m->vertices.push_back(p);
        m->normals.push_back(n);
        m->uv.push_back(t);
        return static_cast<std::uint32_t>(m->vertices.size() - 1);
    }
    // Clockwise seen from the side the normal points to.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { m->triangles.insert(m->triangles.end(), {a, b, c}); }
    // A grid of (cols+1) × (rows+1) vertices from `first`, row-major.
    // `flip` turns the winding for grids laid out the other way round.
    void Grid(std::uint32_t first, int cols, int rows, bool flip) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Each row holds cols + 1 vertices. With cols 10 and first 0, the cell at row 2,
                // column 3 has i0 = 25, i1 = 26, i2 = 36 and i3 = 37, giving (25, 36, 26) and (26,
                // 36, 37) unflipped.
                std::uint32_t i0 = first + static_cast<std::uint32_t>(r * (cols + 1) + c);
                std::uint32_t i1 = i0 + 1, i2 = i0 + static_cast<std::uint32_t>(cols + 1), i3 = i2 + 1;
                if (flip) {
                    Tri(i0, i1, i2);
                    Tri(i1, i3, i2);
                } else {
                    Tri(i0, i2, i1);
                    Tri(i1, i2, i3);
                }
            }
    }
    // Call this last: the bounds cover only the vertices added so far.
    std::shared_ptr<Mesh> Done(const std::string& name) {
        m->name = name;
        m->RecalculateBounds();
        return m;
    }
};

// Faces do not share corners, because each needs its own flat normal and full 0 to 1 uv range.
// That makes 24 vertices and 12 triangles. The detail is ignored; the parameter is there to match
// Maker.
std::shared_ptr<Mesh> MakeCube(const Detail&) {
    Builder b;
    // Each face: normal, and the two axes across it (u right, v up as seen from outside).
    const Vec3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        const Vec3 c = n * 0.5f;
        std::uint32_t bl = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        std::uint32_t br = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        std::uint32_t tl = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        std::uint32_t tr = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        b.Tri(bl, tl, tr);
        b.Tri(bl, tr, br);
    }
    return b.Done("cube");
}

// Centred on the origin: an upright sheet facing -Z when quad is set, otherwise a floor facing +Y.
// Size 10 with 10 cells spans -5 to 5 and has 11 × 11 = 121 vertices. cells must be at least 1, as
// u and v divide by it.
std::shared_ptr<Mesh> MakePlane(const std::string& name, float size, int cells, bool quad) {
    Builder b;
    for (int r = 0; r <= cells; ++r)
        for (int c = 0; c <= cells; ++c) {
            float u = static_cast<float>(c) / static_cast<float>(cells), v = static_cast<float>(r) / static_cast<float>(cells);
            float x = (u - 0.5f) * size, y = (v - 0.5f) * size;
            if (quad) b.Add({x, y, 0}, {0, 0, -1}, {u, v});
            else b.Add({x, 0, y}, {0, 1, 0}, {u, v});
        }
    b.Grid(0, cells, cells, false);
    return b.Done(name);
}

// Foliage cards: three upright 1 × 1 quads crossed at 60 degrees about Y,
// standing on the origin (y from 0 to 1, v from 0 at the foot to 1 at the
// top), each facing -z turned by its angle; drawn from both sides.
std::shared_ptr<Mesh> MakeCards(const Detail&) {
    Builder b;
    for (int k = 0; k < 3; ++k) {
        const float a = static_cast<float>(k) * kPi / 3.0f, c = std::cos(a), s = std::sin(a);
        const Vec3 normal(s * 1.0f, 0.0f, -c * 1.0f);
        const std::uint32_t first = static_cast<std::uint32_t>(b.m->vertices.size());
        for (int r = 0; r <= 1; ++r)
            for (int q = 0; q <= 1; ++q) {
                const float x = static_cast<float>(q) - 0.5f;
                b.Add({x * c, static_cast<float>(r), x * s}, normal, {static_cast<float>(q), static_cast<float>(r)});
            }
        b.Grid(first, 1, 1, false);
    }
    return b.Done("cards");
}

// A surface of revolution about Y: profile points (radius, height, normal
// radial part, normal y part, v).
struct ProfilePoint {
    float radius = 0, y = 0, nr = 0, ny = 0, v = 0;
};

// Sweeps the profile around Y, one ring of vertices for each profile point. Points must run from
// bottom to top, or the winding turns inside out, and nr and ny must not both be zero, since the
// normal is normalised from them.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, const Detail& d) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.m->vertices.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        // The last vertex of a ring repeats the first one's position with u = 1. Sharing a single
        // vertex there would squeeze the whole texture backwards into the last segment.
        for (int s = 0; s <= d.segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / d.segments;
            Vec3 dir(std::sin(a), 0, std::cos(a));
            Vec3 n = glm::normalize(dir * p.nr + Vec3(0, p.ny, 0));
            b.Add(dir * p.radius + Vec3(0, p.y, 0), n, {static_cast<float>(s) / d.segments, p.v});
        }
    }
    // Profiles go bottom to top; the angle grows from +Z towards +X, which
    // seen from outside runs right to left.
    b.Grid(first, d.segments, static_cast<int>(profile.size()) - 1, true);
}

// A flat disc at height y facing up (ny = 1) or down (ny = -1).
void Cap(Builder& b, float radius, float y, float ny, const Detail& d) {
    // The cap has its own rim vertices rather than reusing the side's, whose normals point
    // outwards instead of along Y.
    const std::uint32_t centre = b.Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(b.m->vertices.size());
    for (int s = 0; s <= d.segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / d.segments;
        b.Add({std::sin(a) * radius, y, std::cos(a) * radius}, {0, ny, 0}, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < d.segments; ++s) {
        std::uint32_t i = first + static_cast<std::uint32_t>(s);
        // Seen from above, the growing angle runs clockwise, so the upper cap takes the rim in
        // order and the lower one in reverse.
        if (ny > 0) b.Tri(centre, i, i + 1);
        else b.Tri(centre, i + 1, i);
    }
}

// Profile points for half a sphere, bottom to top: phi goes from 0 to 90 degrees for the top half
// and from -90 to 0 for the bottom half. Both halves include the equator ring. d.rings is split
// between them, so it should be even; 16 gives 8 steps and 9 points for each half.
std::vector<ProfilePoint> Hemisphere(float radius, float centreY, bool top, float v0, float v1, const Detail& d) {
    std::vector<ProfilePoint> out;
    const int rings = d.rings / 2;
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / rings;  // 0 .. 1 from the bottom of this part
        float phi = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
        out.push_back({radius * std::cos(phi), centreY + radius * std::sin(phi), std::cos(phi), std::sin(phi), v0 + (v1 - v0) * t});
    }
    return out;
}

std::shared_ptr<Mesh> MakeSphere(const Detail& d) {
    Builder b;
    std::vector<ProfilePoint> profile = Hemisphere(0.5f, 0, false, 0, 0.5f, d);
    std::vector<ProfilePoint> upper = Hemisphere(0.5f, 0, true, 0.5f, 1, d);
    // Skips the upper half's equator, which the lower half already ends on. In full detail that
    // leaves 9 + 8 = 17 rings of 25 vertices, 425 in all.
    profile.insert(profile.end(), upper.begin() + 1, upper.end());
    Revolve(b, profile, d);
    return b.Done("sphere");
}

std::shared_ptr<Mesh> MakeCapsule(const Detail& d) {
    Builder b;
    // The half-sphere centres lie at y -0.5 and 0.5, so the capsule reaches from -1 to 1. Here
    // both equators are kept: they are different rings, and v runs from 0.25 to 0.75 between them.
    std::vector<ProfilePoint> profile = Hemisphere(0.5f, -0.5f, false, 0, 0.25f, d);
    std::vector<ProfilePoint> upper = Hemisphere(0.5f, 0.5f, true, 0.75f, 1, d);
    profile.insert(profile.end(), upper.begin(), upper.end());  // the seam rings make the straight part
    Revolve(b, profile, d);
    return b.Done("capsule");
}

std::shared_ptr<Mesh> MakeCylinder(const Detail& d) {
    Builder b;
    // Two profile points are enough for a straight side: radius 0.5 from y -1 to 1, with normals
    // pointing straight out.
    Revolve(b, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}, d);
    Cap(b, 0.5f, 1, 1, d);
    Cap(b, 0.5f, -1, -1, d);
    return b.Done("cylinder");
}

using Maker = std::shared_ptr<Mesh> (*)(const Detail&);
const std::map<std::string, Maker>& Makers() {
    static const std::map<std::string, Maker> m = {
        {"cube", &MakeCube},
        {"sphere", &MakeSphere},
        {"plane", [](const Detail&) { return MakePlane("plane", 10, 10, false); }},
        {"quad", [](const Detail&) { return MakePlane("quad", 1, 1, true); }},
        {"cards", &MakeCards},
        {"capsule", &MakeCapsule},
        {"cylinder", &MakeCylinder},
    };
    return m;
}

}  // namespace

int MeshSkin::Find(const std::string& n) const {
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i] == n) return static_cast<int>(i);
    return -1;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    // Starts from a real vertex rather than zero, which would stretch the box to the origin: x
    // values from 5 to 7 must give a minimum of 5.
    boundsMin = boundsMax = vertices.front();
    for (const Vec3& v : vertices) {
        boundsMin = glm::min(boundsMin, v);
        boundsMax = glm::max(boundsMax, v);
    }
}

bool Mesh::IsPrimitiveName(const std::string& n) { return Makers().count(n) > 0; }

namespace {

// Each primitive is made once for each detail and shared.
std::shared_ptr<Mesh> Made(const std::string& n, bool low) {
    static std::mutex lock;
    static std::map<std::pair<std::string, bool>, std::shared_ptr<Mesh>> made;
    auto maker = Makers().find(n);
    // Unknown names leave before the table is indexed, since made[...] would add an empty slot for
    // them.
    if (maker == Makers().end()) return nullptr;
    // Held while the mesh is built, so two threads asking for the same one get a single mesh.
    // Callers share that mesh, and a change made through one pointer shows everywhere.
    std::lock_guard<std::mutex> g(lock);
    auto& slot = made[{n, low}];
    if (!slot) slot = maker->second(low ? kLowDetail : kFullDetail);
    return slot;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Primitive(const std::string& n) { return Made(n, false); }

std::shared_ptr<Mesh> Mesh::PrimitiveLowDetail(const std::string& n) {
    // Only the round shapes have a low detail; the others are the same mesh.
    return Made(n, n == "sphere" || n == "capsule" || n == "cylinder");
}

namespace {

// A unit normal, or nothing (zero) when `n` has no direction to give: a
// zero-length "vn" in a file, or a degenerate or overflowing face.
Vec3 UnitOrZero(const Vec3& n) {
    const float len = glm::length(n);
    if (!std::isfinite(len) || len < 1e-12f) return Vec3(0);
    return n / len;
}

}  // namespace

// Reads line by line, collecting positions, uvs and normals, and emits an output vertex the first
// time a face uses a given combination of the three. On failure it returns null and sets error,
// with the line number when a particular line is at fault.
std::shared_ptr<Mesh> Mesh::ParseObj(const std::string& text, std::string& error) {
    std::vector<Vec3> pos, nor;
    std::vector<Vec2> tex;
    std::map<std::tuple<int, int, int>, std::uint32_t> seen;
    auto m = std::make_shared<Mesh>();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    // 1-based, or negative from the end; 0 when absent.
    auto resolve = [](int i, size_t count) -> int { return i > 0 ? i - 1 : (i < 0 ? static_cast<int>(count) + i : -1); };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        if (!(ls >> tag) || tag[0] == '#') continue;
        if (tag == "v" || tag == "vn") {
            Vec3 v;
            if (!(ls >> v.x >> v.y >> v.z)) return fail("expected three numbers after " + tag);
            v.x = -v.x;  // right-handed file, left-handed world
            (tag == "v" ? pos : nor).push_back(v);
        } else if (tag == "vt") {
            Vec2 t;
            if (!(ls >> t.x >> t.y)) return fail("expected two numbers after vt");
            tex.push_back(t);
        } else if (tag == "f") {
            std::vector<std::uint32_t> face;
            std::string corner;
            while (ls >> corner) {
                int idx[3] = {0, 0, 0};
                size_t start = 0;
                // Splits "position/uv/normal" at the slashes; empty parts stay 0. "3//7" gives 3,
                // 0, 7 and plain "3" gives 3, 0, 0. A trailing slash leaves start equal to the
                // size, where substr still returns an empty string.
                for (int k = 0; k < 3 && start <= corner.size(); ++k) {
                    size_t slash = corner.find('/', start);
                    std::string part = corner.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                    if (!part.empty()) {
                        try {
                            idx[k] = std::stoi(part);
                        } catch (const std::exception&) {
                            return fail("bad face corner '" + corner + "'");
                        }
                    }
                    if (slash == std::string::npos) break;
                    start = slash + 1;
                }
                int p = resolve(idx[0], pos.size()), t = resolve(idx[1], tex.size()), n = resolve(idx[2], nor.size());
                // An absent uv or normal also resolves to -1, so a negative t or n is an error
                // only when the file gave a nonzero index. A position is required.
                if (p < 0 || p >= static_cast<int>(pos.size()) || t >= static_cast<int>(tex.size()) || n >= static_cast<int>(nor.size()) ||
                    (idx[1] != 0 && t < 0) || (idx[2] != 0 && n < 0))
                    return fail("face corner '" + corner + "' points past the vertices read so far");
                // OBJ indexes the three attributes separately, but the mesh has one index for all.
                // Corners with the same triple share a vertex; a corner that differs only in uv
                // gets its own.
                auto key = std::make_tuple(p, t, n);
                auto it = seen.find(key);
                if (it == seen.end()) {
                    m->vertices.push_back(pos[static_cast<size_t>(p)]);
                    m->uv.push_back(t >= 0 ? tex[static_cast<size_t>(t)] : Vec2(0));
                    m->normals.push_back(n >= 0 ? UnitOrZero(nor[static_cast<size_t>(n)]) : Vec3(0));
                    it = seen.emplace(key, static_cast<std::uint32_t>(m->vertices.size() - 1)).first;
                }
                face.push_back(it->second);
            }
            // The polygon becomes a fan around its first corner: corners 0, 1, 2, 3 give (0, 2, 1)
            // and (0, 3, 2). A fan like this suits convex faces.
            if (face.size() < 3) return fail("a face needs at least three corners");
            // The file's faces wind counter-clockwise; mirrored, they must turn.
            for (size_t i = 1; i + 1 < face.size(); ++i) m->triangles.insert(m->triangles.end(), {face[0], face[i + 1], face[i]});
        }
        // o, g, s, usemtl, mtllib: nothing to keep
    }
    if (m->triangles.empty()) {
        error = "no faces";
        return nullptr;
    }
    // Faces without normals get their face normal, summed per vertex; where
    // even that has no direction (a degenerate face), the normal points up.
    std::vector<Vec3> faceSum(m->vertices.size(), Vec3(0));
    bool needNormals = false;
    // Stored normals are either unit length or zero, so this finds the vertices whose corner had
    // no normal or one without a direction.
    for (const Vec3& n : m->normals) needNormals = needNormals || glm::length(n) < 1e-6f;
    if (needNormals) {
        for (size_t i = 0; i < m->triangles.size(); i += 3) {
            std::uint32_t a = m->triangles[i], b = m->triangles[i + 1], c = m->triangles[i + 2];
            // Not normalised before summing: its length is twice the triangle's area, so larger
            // faces weigh more. The triangles are already turned, so the result points to the
            // front side.
            Vec3 fn = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
            faceSum[a] += fn;
            faceSum[b] += fn;
            faceSum[c] += fn;
        }
        for (size_t i = 0; i < m->normals.size(); ++i) {
            // Normals that came from the file are kept; only the empty ones are filled.
            if (glm::length(m->normals[i]) >= 1e-6f) continue;
            const Vec3 n = UnitOrZero(faceSum[i]);
            m->normals[i] = n == Vec3(0) ? Vec3(0, 1, 0) : n;
        }
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& fullPath, std::string& error) {
    std::string text;
    if (!ReadFileBytes(fullPath, "", text, error)) return nullptr;
    auto m = ParseObj(text, error);
    if (m) {
        // Without a slash, find_last_of returns npos and adding 1 wraps to 0, so the whole string
        // is kept. The name ends at the first dot: "models/rock.low.obj" becomes "rock".
        std::string stem = fullPath.substr(fullPath.find_last_of('/') + 1);
        m->name = stem.substr(0, stem.find('.'));
    }
    return m;
}

std::shared_ptr<Mesh> ValueTraits<std::shared_ptr<Mesh>>::Read(const Json& j, const ValueContext&) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw ValueError("expected a primitive name or a mesh asset path, got " + JsonKind(j));
    const std::string s = j.get<std::string>();
    if (auto p = Mesh::Primitive(s)) return p;
    if (const size_t hash = s.find('#'); hash != std::string::npos) {
        auto model = Assets::Get<GltfModel>(s.substr(0, hash));
        const std::string node = s.substr(hash + 1);
        if (MeshRef m = model->MeshOf(node)) {
            if (m->path.empty()) m->path = s;  // written back as "file#Node"
            return m;
        }
        throw ValueError(s.substr(0, hash) + ": no node '" + node + "' with a mesh (" + model->MeshNodeNames() + ")");
    }
    if (s.find('/') == std::string::npos && s.find('.') == std::string::npos)
        throw ValueError("unknown primitive '" + s + "' (cube, sphere, plane, quad, capsule, cylinder; or an asset path)");
    return Assets::Get<Mesh>(s);
}

Json ValueTraits<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& m) {
    if (!m) return nullptr;
    return m->path.empty() ? Json(m->name) : Json(m->path);  // a glTF node's mesh keeps "file#Node"
}

}  // namespace rifle
