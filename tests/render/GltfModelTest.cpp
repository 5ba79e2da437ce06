// glTF binary files: the hierarchy, the skin and a clip read mirrored into
// the left-handed world; skinned renderers make their joints as objects,
// animators pose them and attachments follow them; damaged files are
// refused with an error that says where.

#include <glm/gtc/matrix_transform.hpp>
#include <stb/stb_image_write.h>

#include "EngineFixture.h"
#include "platform/anim/Animator.h"
#include "platform/render/BoneAttachment.h"
#include "platform/render/GltfModel.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "render/GlbBuilder.h"

using namespace rifle;

namespace {

// Compares by distance, because the values have been through matrix and quaternion arithmetic and
// can't be expected to match bit for bit. A failure prints both vectors beside the label.
void ExpectNear(const Vec3& a, const Vec3& b, const std::string& what) {
    EXPECT_LT(glm::length(a - b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// For unit quaternions the dot is the cosine of half the angle between them, so 0.9999 lets
// through a difference of about 1.6 degrees.
void ExpectSameRotation(const Quat& a, const Quat& b, const std::string& what) {
    EXPECT_GT(std::fabs(glm::dot(a, b)), 0.9999f) << what;
}

// Serialises the builder at the moment of the call, so edits to its JSON or binary part must come
// first. A refused file gives a null model and leaves its reason in error.
std::shared_ptr<GltfModel> Parse(const GlbBuilder& g, std::string& error) { return GltfModel::Parse(g.Bytes(), error); }

TEST(GltfModelTest, ReadsHierarchySkinAndMeshMirroredIntoTheWorld) {
    std::string error;
    auto model = Parse(GlbBuilder::Arm(), error);
    ASSERT_TRUE(model) << error;
    // Fatal on a mismatch, since the lines below index the nodes directly.
    ASSERT_EQ(model->nodes.size(), 4u);
    EXPECT_EQ(model->nodes[1].name, "Root");
    EXPECT_EQ(model->nodes[1].parent, 0);
    EXPECT_EQ(model->nodes[2].parent, 1);
    EXPECT_EQ(model->nodes[3].parent, 0);

    MeshRef body = model->MeshOf("Body");
    ASSERT_TRUE(body);
    // Root is a node of the file but carries no mesh, and the lookup answers that with null rather
    // than an error.
    EXPECT_EQ(model->MeshOf("Root"), nullptr);
    // X mirrored, the winding turned, the linear colour shown as sRGB.
    ExpectNear(body->vertices[0], Vec3(-1, 0, 0), "vertex 0");
    ExpectNear(body->vertices[2], Vec3(1, 0, 0), "vertex 2");
    // Mirroring one axis turns front faces into back faces, so two corners of each triangle trade
    // places: 0, 1, 2 becomes 0, 2, 1.
    EXPECT_EQ(body->triangles, (std::vector<std::uint32_t>{0, 2, 1}));
    ASSERT_EQ(body->colors.size(), 3u);
    // Linear 0.5 on the sRGB curve: 1.055 * 0.5^(1/2.4) - 0.055 = 0.7354.
    EXPECT_NEAR(body->colors[0].r, 0.7354f, 1e-3f);
    EXPECT_NEAR(body->colors[2].g, 0.0f, 1e-6f);

    ASSERT_TRUE(body->skin);
    const MeshSkin& skin = *body->skin;
    EXPECT_EQ(skin.joints, (std::vector<std::string>{"Root", "Tip"}));
    // Parents are indices into the skin's own joint list, not into the file's nodes. Root's node
    // has a parent (node 0), but that node is no joint of this skin, so Root gets -1; Tip's 0
    // means Root.
    EXPECT_EQ(skin.parents, (std::vector<int>{-1, 0}));
    ExpectNear(skin.restPosition[1], Vec3(0, 1, 0), "Tip at rest");
    // glm matrices are column-major, so column 3 holds the translation. It takes Tip's joint from
    // (0, 1, 0) back to the origin, which is what lets the joint matrix come out as the identity
    // at rest.
    ExpectNear(Vec3(skin.inverseBind[1][3]), Vec3(0, -1, 0), "Tip's inverse bind");
    // Vertex 2 is shared by both joints: slot 0 names Root, slot 1 names Tip, and the last two
    // slots are padding. The y weight below belongs to slot 1, so Tip has half of the pull.
    EXPECT_EQ(body->boneIndices[2], (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_FLOAT_EQ(body->boneWeights[2].y, 0.5f);
}

// "Body.LOD1" beside "Body" is Body's far-away version only when the same
// skin poses it (its joint indices must mean the same joints).
TEST(GltfModelTest, ALod1NodeOnTheSameSkinIsTheMeshsLowDetail) {
    struct Case {
        const char* what;
        const char* name;
        int skin;  // -1: none
        bool attached;
    } cases[] = {
        {"same skin", "Body.LOD1", 0, true},
        {"another skin", "Body.LOD1", 1, false},
        {"unskinned", "Body.LOD1", -1, false},
        {"another name", "Body_LOD1", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlbBuilder g = GlbBuilder::Arm();
        // The second skin is an exact copy of the first, yet the "another skin" case must not
        // attach. What counts is that both nodes use the same skin, not that two skins list equal
        // joints.
        g.doc["skins"].push_back(g.doc["skins"][0]);
        nlohmann::json lod = {{"name", c.name}, {"mesh", 0}};
        // A node without the "skin" key is how glTF says unskinned, so -1 leaves the key out
        // instead of writing it.
        if (c.skin >= 0) lod["skin"] = c.skin;
        g.doc["nodes"].push_back(lod);
        // The arm has nodes 0 to 3, so the one just pushed is node 4. It is hung under node 0, the
        // parent of the other top branches.
        g.doc["nodes"][0]["children"].push_back(4);
        std::string error;
        auto model = Parse(g, error);
        ASSERT_TRUE(model) << error;
        MeshRef body = model->MeshOf("Body");
        ASSERT_TRUE(body);
        EXPECT_EQ(body->lowDetail != nullptr, c.attached);
        // The low detail is the same mesh that the node's own name finds, so it can still be asked
        // for directly.
        if (c.attached) EXPECT_EQ(body->lowDetail, model->MeshOf(c.name));
        // The link runs one way: the far-away version has no low detail of its own, even where it
        // was attached.
        EXPECT_EQ(model->MeshOf(c.name)->lowDetail, nullptr);
    }
}

TEST(GltfModelTest, ClipSamplesSlerpedRotationsAndSteppedPositions) {
    std::string error;
    auto model = Parse(GlbBuilder::Arm(), error);
    ASSERT_TRUE(model) << error;
    AnimationClipRef bend = model->Clip("Bend");
    ASSERT_TRUE(bend);
    EXPECT_FLOAT_EQ(bend->length, 1.0f);
    ASSERT_EQ(bend->bones.size(), 2u);
    // The order of the tracks in a clip is not relied on, so Tip is found by name and Root is
    // taken to be the other of the two.
    const BoneTrack* tip = bend->bones[0].bone == "Tip" ? &bend->bones[0] : &bend->bones[1];
    const BoneTrack* root = tip == &bend->bones[0] ? &bend->bones[1] : &bend->bones[0];
    // glTF's +90° about Z is -90° in the mirrored world; halfway is -45° (slerp).
    struct Case {
        float time;
        float degrees;
        Vec3 root;
    };
    // Tip turns evenly: a quarter of the way through it has done a quarter of -90 degrees, which
    // is -22.5. Root's position is stepped, so at 0.25 it still holds its first key and at 0.5 it
    // is already at -1 on X. Time 3 lies past the clip's one second and holds the last keys
    // instead of wrapping round.
    for (const Case& c : {Case{0, 0, {0, 0, 0}}, Case{0.25f, -22.5f, {0, 0, 0}}, Case{0.5f, -45, {-1, 0, 0}}, Case{1, -90, {-1, 0, 0}},
                          Case{3, -90, {-1, 0, 0}}}) {
        // Sample writes its results into these variables. They start as the identity pose, and the
        // checks below read just Tip's rotation and Root's position.
        Vec3 p(0), s(1), rp(0), rs(1);
        Quat r = QuatIdentity(), rr = QuatIdentity();
        tip->Sample(c.time, p, r, s);
        root->Sample(c.time, rp, rr, rs);
        ExpectSameRotation(r, QuatAngleAxis(c.degrees, kVecForward), "Tip at " + std::to_string(c.time));
        ExpectNear(rp, c.root, "Root at " + std::to_string(c.time));
    }
}

TEST(GltfModelTest, DamagedFilesAreRefusedSayingWhere) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything; whatever
        // they change must be reached through the builder they are given.
        void (*damage)(GlbBuilder&);
        const char* expect;
    };
    // Each entry breaks one thing in an otherwise good arm, so the message can be tied to that one
    // cause. Where a second complaint could come first it is taken away: the case that cuts the
    // skin to one joint also erases the inverse bind matrices, whose number would no longer fit
    // the joints.
    const Case cases[] = {
        {"accessor past its view", [](GlbBuilder& g) { g.doc["accessors"][0]["count"] = 100; }, "accessor 0"},
        {"index past the vertices",
         [](GlbBuilder& g) {
             // The bad indices come in through a new accessor that is itself well formed, so just
             // the value 7 is at fault against a mesh of three vertices (0 to 2).
             g.doc["meshes"][0]["primitives"][0]["indices"] = g.Accessor(std::vector<std::uint16_t>{0, 1, 7}, "SCALAR", 5123, 3);
         },
         "mesh 0 primitive 0: index 7 past its 3 vertices"},
        {"joint past the skin", [](GlbBuilder& g) { g.doc["skins"][0]["joints"] = {1}; g.doc["skins"][0].erase("inverseBindMatrices"); },
         "names joint 1 of a skin with 1"},
        {"a node with two parents", [](GlbBuilder& g) { g.doc["nodes"][2]["children"] = {1}; }, "node 1: has more than one parent"},
        {"a rotation of no length",
         [](GlbBuilder& g) { g.doc["nodes"][2]["rotation"] = {0, 0, 0, 0}; }, "node 2: its rotation has no length"},
        {"times going back",
         [](GlbBuilder& g) { g.doc["animations"][0]["samplers"][0]["input"] = g.Floats({1, 0}, "SCALAR", 1); },
         "animation 0 channel 0: key times must rise from 0"},
        {"weights on the wrong type", [](GlbBuilder& g) { g.doc["accessors"][4]["type"] = "VEC3"; }, "WEIGHTS_0"},
        {"signed joints", [](GlbBuilder& g) { g.doc["accessors"][3]["componentType"] = 5120; },
         "JOINTS_0 must hold unsigned bytes or shorts"},
    };
    for (const Case& c : cases) {
        // A fresh arm for each case, so that one case's damage doesn't reach the next.
        GlbBuilder g = GlbBuilder::Arm();
        c.damage(g);
        std::string error;
        EXPECT_FALSE(Parse(g, error)) << c.name;
        // The file must be refused for the expected reason; a parser that failed on something else
        // would not pass.
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    }
    {
        // An image outside the file is never opened (there is no file system to reach).
        GlbBuilder g = GlbBuilder::Arm();
        g.doc["images"] = {{{"uri", "/etc/passwd"}}};
        std::string error;
        Parse(g, error);
    }
    std::string error;
    // A binary glTF header takes 12 bytes, so this input ends inside it.
    EXPECT_FALSE(GltfModel::Parse("glTF\x02\0\0\0", error));
    EXPECT_FALSE(error.empty());
    // Sixty bytes hold the whole header but not the length the header promises, so the cut has to
    // be noticed before the chunks are read.
    EXPECT_FALSE(GltfModel::Parse(GlbBuilder::Arm().Bytes().substr(0, 60), error));
    EXPECT_FALSE(error.empty());
}

// Baked light: a material's occlusion texture read through TEXCOORD_1 is
// the mesh's light map (RGB, decoded from the PNG inside the file); one
// read through TEXCOORD_0 is not ours to draw, and a damaged image refuses
// the file naming it.
TEST(GltfModelTest, OcclusionTextureOnTheSecondUvSetIsTheLightMap) {
    std::string png;
    const std::uint8_t px[8] = {255, 0, 0, 255, 0, 128, 0, 255};  // red, then half green
    // stb takes a C callback, so the lambda captures nothing and gets the string through the
    // context pointer. The image is 2 by 1 pixels with 4 channels, which makes a row of 8 bytes.
    stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), static_cast<size_t>(size)); },
                           &png, 2, 1, 4, px, 8);
    // Builds an arm whose first material has an occlusion texture, following glTF's chain from
    // texture to image to buffer view. The caller chooses the uv set and the image bytes, so one
    // builder serves the good, the ignored and the damaged case.
    auto build = [&](int texCoord, const std::string& image) {
        GlbBuilder g = GlbBuilder::Arm();
        g.doc["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_1"] = g.Floats({0, 0, 1, 0, 0, 1}, "VEC2", 2);
        while (g.bin.size() % 4) g.bin.push_back('\0');
        // The offset is the size of the binary part before the image is added, so this line must
        // come before the append. The padding above keeps that offset a multiple of four.
        g.doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", g.bin.size()}, {"byteLength", image.size()}});
        g.bin += image;
        // The image's view was pushed last, so its index is the number of views less one.
        g.doc["images"] = {{{"bufferView", g.doc["bufferViews"].size() - 1}, {"mimeType", "image/png"}}};
        g.doc["textures"] = {{{"source", 0}}};
        g.doc["materials"][0]["occlusionTexture"] = {{"index", 0}, {"texCoord", texCoord}};
        return g;
    };
    std::string error;
    auto model = Parse(build(1, png), error);
    ASSERT_TRUE(model) << error;
    const MeshRef body = model->MeshOf("Body");
    ASSERT_TRUE(body->lightmap);
    EXPECT_EQ(body->lightmap->width, 2);
    // Exact equality holds here because 255 / 255 is exactly 1. The green below is 128 / 255,
    // about 0.502, which shows that the bytes are taken as they are with no colour curve applied.
    EXPECT_EQ(body->lightmap->GetPixel(0, 0).r, 1.0f);
    EXPECT_NEAR(body->lightmap->GetPixel(1, 0).g, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(body->uv2.size(), 3u);

    // The same image on the first uv set still loads as a model; the texture is left out rather
    // than treated as an error.
    model = Parse(build(0, png), error);
    ASSERT_TRUE(model) << error;
    EXPECT_FALSE(model->MeshOf("Body")->lightmap) << "an occlusion texture on the first uv set";

    // The view's length is taken from the shortened image, so the file's structure stays valid and
    // it is the PNG decoder that fails.
    EXPECT_FALSE(Parse(build(1, png.substr(0, png.size() / 2)), error));
    EXPECT_NE(error.find("image 0 (the baked light of material 0): cannot decode the image"), std::string::npos) << error;
}

// A character's atlas: the base colour texture read through TEXCOORD_0 is
// the mesh's own texture; a damaged one refuses the file naming it.
TEST(GltfModelTest, BaseColourTextureIsTheMeshsOwnTexture) {
    std::string png;
    const std::uint8_t px[8] = {255, 0, 0, 255, 0, 128, 0, 255};
    stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), static_cast<size_t>(size)); },
                           &png, 2, 1, 4, px, 8);
    // Like the light map's builder, but the image hangs on the base colour and the coordinates go
    // in as the first uv set.
    auto build = [&](const std::string& image) {
        GlbBuilder g = GlbBuilder::Arm();
        g.doc["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] = g.Floats({0, 0, 1, 0, 0, 1}, "VEC2", 2);
        while (g.bin.size() % 4) g.bin.push_back('\0');
        g.doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", g.bin.size()}, {"byteLength", image.size()}});
        g.bin += image;
        g.doc["images"] = {{{"bufferView", g.doc["bufferViews"].size() - 1}, {"mimeType", "image/png"}}};
        g.doc["textures"] = {{{"source", 0}}};
        // With no "texCoord" given, glTF reads the texture through set 0.
        g.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
        return g;
    };
    std::string error;
    auto model = Parse(build(png), error);
    ASSERT_TRUE(model) << error;
    const MeshRef body = model->MeshOf("Body");
    ASSERT_TRUE(body->baseTexture);
    EXPECT_EQ(body->baseTexture->width, 2);
    EXPECT_NEAR(body->baseTexture->GetPixel(1, 0).g, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(body->lightmap);
    // The second vertex keeps its coordinates as stored: the mirroring of X touches positions, not
    // uvs, and V is not turned over either.
    EXPECT_EQ(body->uv[1], Vec2(1, 0));

    EXPECT_FALSE(Parse(build(png.substr(0, png.size() / 2)), error));
    EXPECT_NE(error.find("image 0 (the base colour of material 0): cannot decode the image"), std::string::npos) << error;
}

class SkinnedSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The folder has to exist before the model is written into it. Scenes then name the file
        // relative to assets, as "models/arm.glb", with the node or clip after the "#".
        std::filesystem::create_directories(content_ / "assets" / "models");
        WriteFile("assets/models/arm.glb", GlbBuilder::Arm().Bytes());
    }
};

TEST_F(SkinnedSceneTest, JointsBecomeObjectsThatPoseTheMeshAndCarryAttachments) {
    // Body and Hat sit in different branches under Soldier, so the hat can follow Tip only by way
    // of the attachment. The soldier stands at x = 5 to tell world positions from those in the
    // mesh's own space.
    LoadScene(R"({"objects": [{"name": "Soldier", "position": [5, 0, 0], "children": [
        {"name": "Model", "components": [{"type": "Animator", "states": [{"name": "Bend", "clip": "models/arm.glb#Bend", "loop": false}],
                                          "defaultState": "Bend"}],
         "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": "models/arm.glb#Body", "rootBone": "/Soldier/Model"}]}]},
        {"name": "Hat", "position": [0, 1.5, 0], "components": [{"type": "BoneAttachment", "bone": "Tip"}]}]}]})");
    // The scene text holds no object called Tip; the skinned renderer made it from the skin, below
    // the object that rootBone names.
    GameObject* tip = engine().FindAny("Tip");
    ASSERT_TRUE(tip);
    EXPECT_EQ(ObjectPath(tip), "/Soldier/Model/Root/Tip");
    auto* body = engine().FindAny("Body")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(body->bones().size(), 2u);
    std::vector<Mat4> joints;
    // At rest (the clip's first keys) every joint matrix is the identity.
    ASSERT_TRUE(body->JointMatrices(joints));
    // The point maps to itself although the soldier stands at x = 5, so joint matrices work in the
    // model's space and not in the world's.
    for (const Mat4& m : joints) ExpectNear(Vec3(m * Vec4(0, 2, 0, 1)), Vec3(0, 2, 0), "at rest");

    Frames(70);  // past the clip's end: Tip turned -90° about Z, Root stepped 1 m along -X
    joints.clear();
    // Traced for the point (0, 2, 0): the inverse bind takes it to (0, 1, 0), -90 degrees about Z
    // turns that to (1, 0, 0), and Tip's joint at (-1, 1, 0) brings it to (0, 1, 0).
    ASSERT_TRUE(body->JointMatrices(joints));
    // The vertex at the top, bound to Tip: turned about Tip's joint at (−1, 1, 0).
    ExpectNear(Vec3(joints[1] * Vec4(0, 2, 0, 1)), Vec3(0, 1, 0), "the top vertex bent");
    // Following a bone moves the hat without giving it a new parent, so its path in the scene
    // stays the same.
    EXPECT_EQ(ObjectPath(engine().FindAny("Hat")), "/Soldier/Hat");
    // At rest the hat is 0.5 above Tip. The bend turns that offset to +X, and Tip is now at 5 - 1
    // = 4, so the hat ends at x = 4.5 and at Tip's height of 1.
    ExpectNear(engine().FindAny("Hat")->transform()->position(), Vec3(5 - 1 + 0.5f, 1, 0), "the hat on the bent tip");
}

TEST_F(SkinnedSceneTest, MeshAndClipPathsNameWhatTheFileLacks) {
    // The messages end with the names the file does have, in brackets, so a misspelt path can be
    // put right from the error alone.
    for (const auto& [field, expect] : std::vector<std::pair<std::string, std::string>>{
             {R"({"type": "SkinnedMeshRenderer", "mesh": "models/arm.glb#Leg"})", "models/arm.glb: no node 'Leg' with a mesh (Body)"},
             {R"({"type": "Animator", "states": [{"name": "Run", "clip": "models/arm.glb#Run"}]})", "models/arm.glb: no animation 'Run' (Bend)"}}) {
        const std::string error = LoadError(R"({"objects": [{"name": "A", "components": [)" + field + "]}]}");
        EXPECT_NE(error.find(expect), std::string::npos) << error;
    }
    // Cut after 200 bytes, the file exists but can't be parsed; the load error must then carry the
    // path, since the parser sees bytes and not a file name.
    WriteFile("assets/models/bad.glb", GlbBuilder::Arm().Bytes().substr(0, 200));
    const std::string error = LoadError(R"({"objects": [{"name": "A", "components": [{"type": "MeshFilter", "mesh": "models/bad.glb#Body"}]}]})");
    EXPECT_NE(error.find("models/bad.glb"), std::string::npos) << error;
}

}  // namespace
