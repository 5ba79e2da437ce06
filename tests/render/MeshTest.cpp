// Meshes: the built-in primitives are closed the right way round (every
// face winds to point outwards), and OBJ files load mirrored into the
// left-handed world with the winding kept facing out.

#include "EngineFixture.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace rifle;

namespace {

// Every non-degenerate triangle's winding normal agrees with its vertex normals.
void ExpectWoundOutwards(const Mesh& m) {
    // Indices are read three at a time, so a count that does not divide by three would make the
    // loop read past the end. The ASSERT stops this helper only; the calling test goes on.
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    int checked = 0;
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
        const std::uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        // Checked before the indices are used on the vertex array below.
        ASSERT_LT(std::max({a, b, c}), m.vertices.size()) << m.name << " triangle " << i / 3;
        // The cross product gives the side a triangle faces by its corner order. Corners (0, 0,
        // 0), (0, 1, 0), (1, 1, 0) give (0, 0, -1), so they face -Z. Its length is twice the area,
        // which makes it near zero for collapsed triangles.
        Vec3 wound = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (glm::length(wound) < 1e-7f) continue;  // the poles of a sphere
        // The sum is not averaged, because only the sign of the dot product matters.
        Vec3 normal = m.normals[a] + m.normals[b] + m.normals[c];
        EXPECT_GT(glm::dot(wound, normal), 0) << m.name << " triangle " << i / 3 << " winds inwards";
        ++checked;
    }
    // If every triangle were skipped as degenerate, the loop would have proved nothing, so that
    // counts as a failure.
    EXPECT_GT(checked, 0) << m.name;
}

struct PrimitiveCase {
    const char* name = "";
    Vec3 boundsMin{0}, boundsMax{0};
};

// GoogleTest calls this to print a parameter; without it the struct would show up as raw bytes. It
// has to stay in the namespace of the type to be found.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, AreWellFormedWoundOutwardsAndSizedAsDocumented) {
    const PrimitiveCase& c = GetParam();
    MeshRef m = Mesh::Primitive(c.name);
    ASSERT_TRUE(m);
    // A second request returns the same mesh object, so a change made to a primitive would show
    // wherever it is used.
    EXPECT_EQ(m, Mesh::Primitive(c.name));  // shared
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    EXPECT_EQ(m->uv.size(), m->vertices.size());
    for (const Vec3& n : m->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-5) << c.name;
    ExpectWoundOutwards(*m);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m->boundsMin[k], c.boundsMin[k], 1e-5) << c.name << " axis " << k;
        EXPECT_NEAR(m->boundsMax[k], c.boundsMax[k], 1e-5) << c.name << " axis " << k;
    }
}

// The table fixes the sizes scenes can rely on: a plane is 10 units square, and a capsule or
// cylinder is 2 high and 1 wide. The prefix is left empty, so test names start with Primitives.
INSTANTIATE_TEST_SUITE_P(, Primitives,
                         ::testing::Values(PrimitiveCase{"cube", Vec3(-0.5f), Vec3(0.5f)},
                                           PrimitiveCase{"sphere", Vec3(-0.5f), Vec3(0.5f)},
                                           PrimitiveCase{"plane", Vec3(-5, 0, -5), Vec3(5, 0, 5)},
                                           PrimitiveCase{"quad", Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0)},
                                           PrimitiveCase{"capsule", Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f)},
                                           PrimitiveCase{"cylinder", Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, TheQuadAndPlaneFaceTheWayTheirNamesSay) {
    EXPECT_EQ(Mesh::Primitive("quad")->normals[0], Vec3(0, 0, -1));  // towards a camera looking down +Z
    EXPECT_EQ(Mesh::Primitive("plane")->normals[0], Vec3(0, 1, 0));
    EXPECT_EQ(Mesh::Primitive("teapot"), nullptr);
}

TEST(Mesh, ObjFilesLoadMirroredWithTheirFacesStillOutwards) {
    // A square facing +Z in the file's right-handed space, corners counter-clockwise seen from +Z,
    // as a quad with normals and as two triangles without (normals then come from the faces).
    const char* obj = R"(# square
o Square
v 0 0 0
v 2 0 0
v 2 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f 1/1/1 2/2/1 3/3/1 4/4/1
f -4 -3 -2
f -4//1 -2//1 -1//1
)";
    std::string error;
    MeshRef m = Mesh::ParseObj(obj, error);
    ASSERT_TRUE(m) << error;
    // The four-cornered face splits into two triangles and joins the two written as triangles.
    // Those use negative indices, which count back from the latest vertex: with four vertices, -4
    // is the first.
    EXPECT_EQ(m->triangleCount(), 4);
    EXPECT_EQ(m->boundsMin, Vec3(-2, 0, 0));  // X mirrored
    EXPECT_EQ(m->boundsMax, Vec3(0, 1, 0));
    // Mirroring X alone would turn the faces round: (0, 0), (2, 0), (2, 1) winds towards +Z, but
    // (0, 0), (-2, 0), (-2, 1) towards -Z. The loader therefore has to reverse the corner order as
    // well.
    ExpectWoundOutwards(*m);
    // Mirroring X leaves a normal along Z unchanged, so written and computed normals must both
    // come out as +Z.
    for (const Vec3& n : m->normals) EXPECT_NEAR(n.z, 1.0f, 1e-6);
    // The third corner keeps its texture coordinate as written, with V not flipped.
    EXPECT_EQ(m->uv[2], Vec2(1, 1));
}

TEST(Mesh, BadObjFilesNameTheLine) {
    struct Bad {
        const char* text = "";
        const char* error = "";
    };
    // The first case names vertex 3 when only two exist. The last has no single line to blame, so
    // its message carries no number.
    for (const Bad& b : {Bad{"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: face corner '3' points past"},
                         Bad{"v 0 0\n", "line 1: expected three numbers after v"},
                         Bad{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n", "line 4: a face needs at least three corners"},
                         Bad{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/x 2 3\n", "line 4: bad face corner '1/x'"},
                         Bad{"# nothing\n", "no faces"}}) {
        std::string error;
        // A failed parse gives null and puts the reason in the error string.
        EXPECT_EQ(Mesh::ParseObj(b.text, error), nullptr) << b.text;
        EXPECT_NE(error.find(b.error), std::string::npos) << error;
    }
}

TEST(Mesh, NormalsWithNoDirectionFallBackInsteadOfTurningNaN) {
    // A zero-length "vn" takes the face normal; a face with no area, and one
    // too large to measure, point up.
    const char* obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 0\nf 1//1 2//1 3//1\n"
                      "v 5 5 5\nf 4 4 4\n"
                      "v 3e38 0 0\nv 0 3e38 0\nv -3e38 0 0\nf 5 6 7\n";
    std::string error;
    MeshRef m = Mesh::ParseObj(obj, error);
    ASSERT_NE(m, nullptr) << error;
    // The first face has three vertices, the face repeating one corner adds a single vertex, and
    // the oversized face adds three more.
    ASSERT_EQ(m->normals.size(), 7u);
    for (const Vec3& n : m->normals) {
        // The oversized triangle is what threatens this: its coordinates fit in a float, but the
        // edge from 3e38 to -3e38 is 6e38 long and overflows to infinity.
        ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
        EXPECT_NEAR(glm::length(n), 1, 1e-5);
    }
    EXPECT_NEAR(std::fabs(m->normals[0].z), 1, 1e-5);  // the triangle's own facing
    // Index 3 is the lone vertex of the face without area, which has no facing of its own and so
    // takes the upward fallback.
    EXPECT_EQ(m->normals[3], Vec3(0, 1, 0));
}

using MeshFilterTest = EngineFixture;

TEST_F(MeshFilterTest, SceneFilesNameAPrimitiveOrAnObjAsset) {
    // The folder has to exist before the OBJ file can be written into it.
    std::filesystem::create_directories(content_ / "assets" / "models");
    WriteFile("assets/models/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    LoadScene(R"({"objects": [{"name": "Box", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]},
                              {"name": "Tri", "components": [{"type": "MeshFilter", "mesh": "models/tri.obj"}]}]})");
    // The renderer names no mesh itself and takes the one from the MeshFilter on the same object.
    EXPECT_EQ(engine().FindAny("Box")->GetComponent<MeshRenderer>()->mesh(), Mesh::Primitive("cube"));
    MeshRef tri = engine().FindAny("Tri")->GetComponent<MeshFilter>()->mesh;
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->name, "tri");
    // Writing the reference gives back the path relative to assets, in the form the scene file
    // used, while the mesh's own name is just the file's stem.
    EXPECT_EQ(ValueTraits<MeshRef>::Write(tri), "models/tri.obj");

    // A plain word is looked up as a primitive and an .obj path as an asset, so the two mistakes
    // produce different messages.
    std::string error = LoadError(R"({"objects": [{"name": "X", "components": [{"type": "MeshFilter", "mesh": "teapot"}]}]})");
    EXPECT_NE(error.find("unknown primitive 'teapot'"), std::string::npos) << error;
    error = LoadError(R"({"objects": [{"name": "X", "components": [{"type": "MeshFilter", "mesh": "models/none.obj"}]}]})");
    EXPECT_NE(error.find("missing asset 'assets/models/none.obj'"), std::string::npos) << error;
}

}  // namespace
