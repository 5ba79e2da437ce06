// The OpenGL renderer on surfaceless EGL: a golden picture of a small fixed
// scene, batching and culling counts, text placement, the overlay pass.
// RIFLEMAN_UPDATE_GOLDEN=1 rewrites the golden picture from this build.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "EngineFixture.h"
#include "render/GlbBuilder.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/engine/Log.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/TextMesh.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"
#include "platform/render/Material.h"

using namespace rifle;

namespace {

const std::string kGoldenDir = std::string(RIFLEMAN_CONTENT_DIR) + "/tests/render/golden";

class RendererTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        level_ = QualitySettings::GetQualityLevel();
        QualitySettings::SetQualityLevel(1);
    }
    void TearDown() override {
        QualitySettings::SetQualityLevel(level_);
        EngineFixture::TearDown();
    }

    void LoadFile(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine().LoadSceneFileNow(path, -1, &error)) << error;
        Frames(1);
    }

    // Renders w × h and returns RGBA rows, top first.
    std::vector<std::uint8_t> Draw(int w, int h) {
        std::vector<std::uint8_t> rgba;
        std::string error;
        EXPECT_TRUE(Screenshot::Capture(w, h, rgba, error)) << error;
        return rgba;
    }
    const RenderStats& Stats() {
        std::string error;
        return Screenshot::Renderer(error)->stats();
    }

    int level_ = 1;
};

struct Pixel {
    int r, g, b;
};
Pixel At(const std::vector<std::uint8_t>& img, int w, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return Pixel{img[i], img[i + 1], img[i + 2]};
}

TEST_F(RendererTest, SmallSceneMatchesItsGoldenPicture) {
    LoadFile(kGoldenDir + "/basic.scene.json");
    constexpr int w = 160, h = 120;
    std::vector<std::uint8_t> actual = Draw(w, h);
    const std::string golden = kGoldenDir + "/basic.png";
    if (std::getenv("RIFLEMAN_UPDATE_GOLDEN")) {
        std::string error;
        ASSERT_TRUE(Screenshot::WritePng(golden, w, h, actual, error)) << error;
    }
    int gw = 0, gh = 0;
    std::vector<std::uint8_t> expected;
    std::string error;
    ASSERT_TRUE(Screenshot::ReadPng(golden, gw, gh, expected, error)) << error << " (RIFLEMAN_UPDATE_GOLDEN=1 makes it)";
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    // Mesa draws this byte for byte the same here; a few stray pixels are
    // allowed for another driver build.
    int off = 0;
    for (size_t i = 0; i < actual.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(actual[i + c]) - int(expected[i + c])));
        if (d > 12) ++off;
    }
    if (off > w * h / 200) {
        const std::string out = (std::filesystem::current_path() / "basic.actual.png").string();
        Screenshot::WritePng(out, w, h, actual, error);
        FAIL() << off << " pixels differ from " << golden << "; this build drew " << out;
    }
}

TEST_F(RendererTest, SharedMeshesDrawInOneCallAndWhatIsBehindIsCulled) {
    std::string objects = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -20], "components": [{"type": "Camera"}]})";
    // 100 crates ahead in two colours, 50 behind the camera, 20 past the draw distance.
    for (int i = 0; i < 170; ++i) {
        float x = static_cast<float>(i % 10) * 2 - 9, z = static_cast<float>(i / 10) * 2;
        if (i >= 100) z = -40 - static_cast<float>(i);
        if (i >= 150) z = 400 + static_cast<float>(i);
        objects += R"(, {"name": "Crate", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
                   R"(], "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": [{"color": ")" +
                   (i % 2 ? "#a05030" : "#506070") + R"("}]}]})";
    }
    LoadScene(R"({"objects": [)" + objects + "]}");
    Frames(1);
    Draw(64, 36);
    const RenderStats& s = Stats();
    EXPECT_EQ(s.objects, 100);
    EXPECT_EQ(s.culled, 70);
    // The sky, the crates, the composite: nothing per crate (no sun, no shadow pass).
    EXPECT_LE(s.drawCalls, 4);
    EXPECT_EQ(s.triangles, 100 * 12);
}

// A model with a half-detail version ("Shape.LOD1" in the file) draws it
// once it covers under twice the quality's low-detail share of the view:
// a metre-wide shape of 4 triangles, and 1 in its far version.
TEST_F(RendererTest, AModelFarAwayDrawsItsHalfDetailVersion) {
    GlbBuilder g;
    auto mesh = [&g](int triangles) {
        std::vector<float> p;
        std::vector<std::uint16_t> idx;
        for (int t = 0; t < triangles; ++t) {
            const float z = 0.01f * static_cast<float>(t);
            p.insert(p.end(), {-0.5f, -0.5f, z, 0, 0.5f, z, 0.5f, -0.5f, z});
            for (int k = 0; k < 3; ++k) idx.push_back(static_cast<std::uint16_t>(3 * t + k));
        }
        const int pos = g.Floats(p, "VEC3", 3);
        const int ind = g.Accessor(idx, "SCALAR", 5123, static_cast<int>(idx.size()));
        g.doc["meshes"].push_back({{"primitives", {{{"attributes", {{"POSITION", pos}}}, {"indices", ind}}}}});
    };
    mesh(4);
    mesh(1);
    g.doc["nodes"] = nlohmann::json::array({{{"name", "Shape"}, {"mesh", 0}}, {{"name", "Shape.LOD1"}, {"mesh", 1}}});
    g.doc["scenes"] = nlohmann::json::array({{{"nodes", {0, 1}}}});
    std::filesystem::create_directories(content_ / "assets" / "models");
    WriteFile("assets/models/shape.glb", g.Bytes());
    LoadScene(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Shape", "components": [{"type": "MeshFilter", "mesh": "models/shape.glb#Shape"}, {"type": "MeshRenderer"}]}]})");
    GameObject* shape = engine().FindAny("Shape");
    ASSERT_TRUE(shape);
    for (float z : {2.0f, 6.0f, 30.0f, 60.0f}) {
        shape->transform()->SetPosition(Vec3(0, 0, z));
        Frames(1);
        Draw(64, 36);
        EXPECT_EQ(Stats().triangles, z < 10 ? 4 : 1) << z << " m";
    }
}

TEST_F(RendererTest, TextSitsWhereItsAlignmentSaysAndWrapsInNarrowRects) {
    LoadScene(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [200, 100]}],
       "children": [
        {"name": "Title", "components": [{"type": "RectTransform", "anchoredPosition": [0, 20], "sizeDelta": [200, 40]},
          {"type": "Text", "text": "Rifleman", "fontSize": 24, "alignment": "MiddleCenter"}]},
        {"name": "Note", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [0, 0], "sizeDelta": [30, 50]},
          {"type": "Text", "text": "go go go go", "fontSize": 10, "alignment": "LowerLeft"}]}]}]})");
    Frames(1);
    constexpr int w = 200, h = 100;
    std::vector<std::uint8_t> img = Draw(w, h);
    // No camera: the 3D view is black and the text is the only ink.
    auto ink = [&](int x0, int y0, int x1, int y1, int& minX, int& maxX, int& minY, int& maxY) {
        minX = minY = 1 << 20;
        maxX = maxY = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(img, w, x, y).r > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
    };
    int minX, maxX, minY, maxY;
    ink(0, 0, w, 60, minX, maxX, minY, maxY);
    ASSERT_GE(maxX, 0) << "the title drew nothing";
    // Centred on the rect's centre (100, 30 from the top); cap letters and
    // descender-free: the ink box is centred within a few pixels.
    EXPECT_NEAR((minX + maxX) / 2.0, 100.0, 3.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 30.0, 5.0);
    EXPECT_GT(maxX - minX, 80);  // "Rifleman" at 24 px is about 100 px wide
    EXPECT_LT(maxX - minX, 120);

    ink(0, 60, w, h, minX, maxX, minY, maxY);
    ASSERT_GE(maxX, 0) << "the note drew nothing";
    EXPECT_LE(maxX, 30) << "wrapped text stays inside its 30 px rect";
    EXPECT_GE(maxY - minY, 15) << "one line of \"go\" inks about 8 px: the words wrap to two or more";
    EXPECT_GE(maxY, h - 6) << "lower-left text sits on the rect's bottom";
}

// The gun in hand's set-up: the main camera leaves out layer 10, a second
// camera draws only that layer over it after clearing the depth, so a red
// cube on layer 10 shows even from inside a grey wall, and the main camera
// alone never draws it, even in front of the wall.
TEST_F(RendererTest, ACameraDrawsOnlyTheLayersOfItsMaskAndADepthCameraDrawsOverWalls) {
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearFlags": "SolidColor",
        "backgroundColor": "#000000", "cullingMask": -1025}],
       "children": [{"name": "Gun Camera", "components": [{"type": "Camera", "depth": 1, "clearFlags": "Depth", "fieldOfView": 40,
         "nearClipPlane": 0.05, "cullingMask": 1024, "followsFieldOfViewSetting": false}]}]},
      {"name": "Wall", "position": [0, 0, 2], "scale": [10, 10, 0.2], "components": [{"type": "MeshFilter", "mesh": "cube"},
        {"type": "MeshRenderer", "materials": [{"shader": "Unlit", "color": "#808080"}]}]},
      {"name": "Gun", "layer": 10, "position": [0, 0, 3], "components": [{"type": "MeshFilter", "mesh": "cube"},
        {"type": "MeshRenderer", "materials": [{"shader": "Unlit", "color": "#ff0000"}]}]}]})");
    Frames(1);
    Pixel p = At(Draw(40, 40), 40, 20, 20);
    EXPECT_EQ(p.r, 255) << "the gun's camera draws it over the wall";
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(Stats().objects, 2);

    engine().FindAny("Gun Camera")->SetActive(false);
    engine().FindAny("Gun")->transform()->SetPosition(Vec3(0, 0, 1));
    Frames(1);
    p = At(Draw(40, 40), 40, 20, 20);
    EXPECT_EQ(p.r, 128) << "the main camera leaves layer 10 out";
    EXPECT_EQ(p.g, 128);

    // Its own angle: the desktop's wider view leaves the gun's camera as it is.
    Camera::fieldOfViewScale = 1.5f;
    EXPECT_FLOAT_EQ(engine().FindAny("Gun Camera")->GetComponent<Camera>()->effectiveFieldOfView(), 40.0f);
    EXPECT_GT(engine().FindAny("Main Camera")->GetComponent<Camera>()->effectiveFieldOfView(), 60.0f);
    Camera::fieldOfViewScale = 1.0f;
}

// A camera with a target texture draws into its own picture, not the
// screen, and a UI image naming the texture shows it (the store's gun); with
// that camera off the image shows nothing.
TEST_F(RendererTest, ACameraWithATargetTextureIsShownByTheImageThatNamesIt) {
    LoadScene(R"({"objects": [
      {"name": "Stage Camera", "position": [0, -100, 0], "components": [{"type": "Camera", "targetTexture": "Stage", "targetSize": [32, 16],
        "clearFlags": "SolidColor", "backgroundColor": "#0000ff"}]},
      {"name": "Box", "position": [0, -100, 3], "components": [{"type": "MeshFilter", "mesh": "cube"},
        {"type": "MeshRenderer", "materials": [{"shader": "Unlit", "color": "#ff0000"}]}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [40, 40]}],
       "children": [{"name": "View", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
                                                   {"type": "Image", "cameraTexture": "Stage"}]}]}]})");
    Frames(1);
    std::vector<std::uint8_t> img = Draw(40, 40);
    const Pixel middle = At(img, 40, 10, 20), edge = At(img, 40, 1, 20), right = At(img, 40, 30, 20);
    EXPECT_EQ(middle.r, 255) << "the box in the middle of the picture";
    EXPECT_EQ(middle.b, 0);
    EXPECT_EQ(edge.b, 255) << "the camera's background at the picture's edge";
    EXPECT_EQ(right.r + right.g + right.b, 0) << "the screen itself has no camera";

    engine().FindAny("Stage Camera")->SetActive(false);
    Frames(1);
    img = Draw(40, 40);
    const Pixel off = At(img, 40, 10, 20);
    EXPECT_EQ(off.r + off.g + off.b, 0) << "no picture while no camera draws it";
}

TEST_F(RendererTest, OverlayRecoloursTheViewButNotTheUi) {
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#204080"}]},
      {"name": "Thermal", "components": [{"type": "ScreenOverlay", "material": {"shader": "Overlay/Tint", "color": [1, 0, 0, 1]}}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [40, 40]}],
       "children": [{"name": "Dot", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image", "color": "#00ff00"}]}]}]})");
    Frames(1);
    std::vector<std::uint8_t> img = Draw(40, 40);
    Pixel corner = At(img, 40, 2, 2), centre = At(img, 40, 20, 20);
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.b, 0);
    EXPECT_EQ(centre.g, 255) << "the UI draws after the overlay";
    EXPECT_EQ(centre.r, 0);

    engine().FindAny("Thermal")->SetActive(false);
    img = Draw(40, 40);
    corner = At(img, 40, 2, 2);
    EXPECT_EQ(corner.b, 0x80);
    EXPECT_EQ(corner.r, 0x20);
}

// The thermal view's glowing bodies show through cover; an ordinary body
// behind the same wall stays hidden.
TEST_F(RendererTest, SeeThroughMaterialsShowBehindCover) {
    const std::string scene = R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
      {"name": "Wall", "position": [0, 0, 0], "scale": [20, 20, 0.2], "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": [{"shader": "Unlit", "color": "#0000ff"}]}]},
      {"name": "Body", "position": [0, 0, 5], "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": [{"shader": "SHADER", "color": "#ff0000"}]}]}]})";
    std::string plain = scene;
    plain.replace(plain.find("SHADER"), 6, "Unlit");
    LoadScene(plain);
    Frames(1);
    Pixel centre = At(Draw(40, 40), 40, 20, 20);
    EXPECT_EQ(centre.r, 0) << "an ordinary body behind the wall is hidden";
    EXPECT_EQ(centre.b, 255);

    std::string glow = scene;
    glow.replace(glow.find("SHADER"), 6, "Unlit/SeeThrough");
    LoadScene(glow);
    Frames(1);
    centre = At(Draw(40, 40), 40, 20, 20);
    EXPECT_EQ(centre.r, 255) << "the see-through body draws over the wall";
    EXPECT_EQ(centre.b, 0);
}

// UI objects turn by their rotation about z (positive counter-clockwise),
// about their pivot, and carry their children round with them: the damage
// arrow and the edge indicators.
TEST_F(RendererTest, TurnedUiObjectsDrawTurnedAboutTheirPivot) {
    LoadScene(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [100, 100]}],
       "children": [
        {"name": "Bar", "rotation": [0, 0, -90], "components": [{"type": "RectTransform", "sizeDelta": [60, 10]}, {"type": "Image", "color": "#00ff00"}],
         "children": [{"name": "Tip", "components": [{"type": "RectTransform", "anchoredPosition": [25, 0], "sizeDelta": [6, 6]},
                                                  {"type": "Image", "color": "#ff0000"}]}]},
        {"name": "Hand", "rotation": [0, 0, 45], "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0.5], "anchoredPosition": [10, 10], "sizeDelta": [30, 4]}, {"type": "Image", "color": "#0000ff"}]}]}]})");
    Frames(1);
    constexpr int w = 100, h = 100;
    const std::vector<std::uint8_t> img = Draw(w, h);
    struct Case {
        const char* what;
        int x, y;  // screen pixels, y up
        int r, g, b;
    };
    const Case cases[] = {
        {"the bar turned a quarter clockwise stands upright", 50, 70, 0, 255, 0},
        {"not where it lay", 70, 50, 0, 0, 0},
        {"its child goes round the bar's pivot to the bottom", 50, 25, 255, 0, 0},
        {"not to the top", 50, 75, 0, 255, 0},
        {"the hand turned an eighth counter-clockwise about its left end points up-right", 25, 25, 0, 0, 255},
        {"its far end", 29, 29, 0, 0, 255},
        {"not where it lay", 32, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Pixel p = At(img, w, c.x, h - 1 - c.y);
        EXPECT_TRUE(p.r == c.r && p.g == c.g && p.b == c.b)
            << c.what << ": at (" << c.x << ", " << c.y << ") " << p.r << " " << p.g << " " << p.b;
    }
}

// Baked light: a static mesh with a light map takes its light from it (at
// every quality, low too, which drops the shadow map), read through its
// second uv set; the sun and the
// ambient no longer reach it, while the same mesh without one keeps them.
// Its uvs run as the first set's do: v = 0 at the image's bottom.
TEST_F(RendererTest, LightMappedMeshesTakeTheirLightFromTheMap) {
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -2], "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
      {"name": "Look", "components": [{"type": "RenderSettings", "ambientSkyColor": "#808080", "ambientGroundColor": "#808080"}]},
      {"name": "Sun", "components": [{"type": "Light", "lightType": "directional", "intensity": 1}]}]})");
    // 2 x 2 texels: top row dark and bright, bottom row mid and black.
    const std::uint8_t texels[16] = {64, 64, 64, 255, 255, 255, 255, 255, 128, 128, 128, 255, 0, 0, 0, 255};
    auto mesh = std::make_shared<Mesh>(*Mesh::Primitive("quad"));
    for (const Vec3& v : mesh->vertices) mesh->uv2.push_back(Vec2(v.x + 0.5f, v.y + 0.5f));
    mesh->lightmap = Texture::Create("lightmap", 2, 2, std::vector<std::uint8_t>(texels, texels + 16));
    GameObject* wall = engine().CreateObject("Wall");
    wall->transform()->SetLocalScale(Vec3(2.2f));
    wall->AddComponent<MeshFilter>()->mesh = mesh;
    wall->AddComponent<MeshRenderer>();
    Frames(1);
    constexpr int w = 64, h = 64;
    struct Case {
        const char* what;
        int x, y;  // from the top-left: the quad is 61 pixels wide, each texel's centre at a quarter of it
        int grey;
    };
    const Case cases[] = {{"top left", 17, 17, 64}, {"top right", 47, 17, 255}, {"bottom left", 17, 47, 128}, {"bottom right", 47, 47, 0}};
    for (int quality : {0, 2}) {
        QualitySettings::SetQualityLevel(quality);
        const std::vector<std::uint8_t> img = Draw(w, h);
        for (const Case& c : cases) {
            const Pixel p = At(img, w, c.x, c.y);
            EXPECT_NEAR(p.r, c.grey, 16) << c.what << " on quality " << quality;
            EXPECT_EQ(p.r, p.b) << c.what;
        }
    }
    // Without the map: the sun from behind the camera and the grey ambient, the same all over.
    mesh->lightmap = nullptr;
    const std::vector<std::uint8_t> img = Draw(w, h);
    EXPECT_EQ(At(img, w, 20, 20).r, At(img, w, 44, 44).r);
    EXPECT_GT(At(img, w, 20, 20).r, 200);
}

// A model file's own base texture (a character's atlas) draws where the
// scene's material names none; a material's texture still wins, and the
// thermal view's see-through glow stays one flat colour.
TEST_F(RendererTest, AMeshsOwnTextureDrawsUnlessItsMaterialGivesOne) {
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -2], "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
      {"name": "Body", "scale": [2.2, 2.2, 1], "components": [{"type": "MeshFilter", "mesh": "quad"}, {"type": "MeshRenderer", "materials": [{"shader": "Unlit", "color": "#ffffff"}]}]}]})");
    auto mesh = std::make_shared<Mesh>(*Mesh::Primitive("quad"));
    mesh->uv.clear();
    for (const Vec3& v : mesh->vertices) mesh->uv.push_back(Vec2(v.x + 0.5f, v.y + 0.5f));
    const std::uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};  // red, green
    mesh->baseTexture = Texture::Create("atlas", 2, 1, std::vector<std::uint8_t>(texels, texels + 8));
    GameObject* body = engine().FindAny("Body");
    body->GetComponent<MeshFilter>()->mesh = mesh;
    auto* renderer = body->GetComponent<MeshRenderer>();
    Frames(1);
    constexpr int w = 64, h = 64;
    // Left and right of the middle, each channel to within the filtering's blend.
    auto expect = [&](std::array<int, 6> want, const char* what) {
        const std::vector<std::uint8_t> img = Draw(w, h);
        const Pixel l = At(img, w, 17, 32), r = At(img, w, 47, 32);
        const std::array<int, 6> got{l.r, l.g, l.b, r.r, r.g, r.b};
        for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 16) << what << ", channel " << i;
    };
    expect({255, 0, 0, 0, 255, 0}, "the file's atlas, left texel then right");

    auto own = std::make_shared<Material>();
    own->shader = "Unlit";
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    own->SetMainTexture(Texture::Create("blue", 1, 1, std::vector<std::uint8_t>(blue, blue + 4)));
    renderer->SetSharedMaterial(own);
    expect({0, 0, 255, 0, 0, 255}, "the material's texture");

    auto glow = std::make_shared<Material>();
    glow->shader = "Unlit/SeeThrough";
    glow->SetColor(Color{1, 1, 1, 1});
    renderer->SetSharedMaterial(glow);
    expect({255, 255, 255, 255, 255, 255}, "the see-through glow");
}

// The sky from six faces: each seen from the inside as a camera at the
// centre looking along its axis sees it, side faces upright, the top face
// with its top edge to -Z and the bottom one with its top edge to +Z. With
// fog on it fades into the fog colour below the horizon; a name with no
// faces behind it falls back to the gradient, logging the missing file.
TEST_F(RendererTest, SkyCubemapShowsEachFaceTheWayItIsSeen) {
    // Each face: its colour in the top half, half as bright below; the left quarter darker still.
    const std::array<std::array<int, 3>, 6> colours = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}}};
    std::array<TextureRef, 6> faces;
    for (size_t f = 0; f < 6; ++f) {
        std::vector<std::uint8_t> px(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int k = (y < 8 ? 2 : 4) * (x < 4 ? 2 : 1);  // divides the colour
                for (int c = 0; c < 3; ++c) px[static_cast<size_t>((y * 16 + x) * 4 + c)] = static_cast<std::uint8_t>(colours[f][static_cast<size_t>(c)] * 2 / k);
                px[static_cast<size_t>((y * 16 + x) * 4 + 3)] = 255;
            }
        faces[f] = Texture::Create("face", 16, 16, px);
    }
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 90}]},
      {"name": "Look", "components": [{"type": "RenderSettings", "skyCubemap": "test"}]}]})");
    auto* settings = engine().FindAny("Look")->GetComponent<RenderSettings>();
    settings->SetSkyFaces(faces);
    Transform* cam = engine().FindAny("Main Camera")->transform();
    constexpr int w = 64, h = 64;
    struct Case {
        const char* what;
        Vec3 euler;  // pitch, yaw, roll in degrees
        int x, y;    // from the top-left
        size_t face;
        int divide;  // of the face's colour
    };
    const Case cases[] = {
        {"+Z ahead, upper right", {0, 0, 0}, 48, 16, 4, 1},
        {"+Z ahead, lower left: darker below and to the left", {0, 0, 0}, 4, 48, 4, 4},
        {"+X to the right", {0, 90, 0}, 48, 16, 0, 1},
        {"-X to the left", {0, -90, 0}, 48, 48, 1, 2},
        {"-Z behind", {0, 180, 0}, 4, 16, 5, 2},
        {"+Y up, its top edge behind", {-90, 0, 0}, 48, 4, 2, 1},
        {"-Y down, its top edge ahead", {90, 0, 0}, 48, 4, 3, 1},
    };
    for (const Case& c : cases) {
        cam->SetLocalRotation(Quat(glm::radians(c.euler)));
        const Pixel p = At(Draw(w, h), w, c.x, c.y);
        const std::array<int, 3>& want = colours[c.face];
        EXPECT_TRUE(std::abs(p.r - want[0] / c.divide) < 12 && std::abs(p.g - want[1] / c.divide) < 12 && std::abs(p.b - want[2] / c.divide) < 12)
            << c.what << ": " << p.r << " " << p.g << " " << p.b;
    }
    settings->fog = true;
    settings->fogColor = Color{0.5f, 0.5f, 0.5f, 1};
    cam->SetLocalRotation(Quat(glm::radians(Vec3(30, 0, 0))));
    const Pixel below = At(Draw(w, h), w, 32, 60);
    EXPECT_TRUE(below.r == 128 && below.g == 128 && below.b == 128) << "fog below the horizon: " << below.r << " " << below.g << " " << below.b;

    settings->fog = false;
    settings->skyCubemap = "nowhere";
    LogCapture log;
    const Pixel gradient = At(Draw(w, h), w, 32, 4);
    EXPECT_GT(gradient.b, gradient.r) << "the default gradient's blue top";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "textures/sky/nowhere_px.png"));
}

// An outline draws its object's renderers again: it follows renderers
// switched on and off, added and removed after it first drew.
TEST_F(RendererTest, OutlineFollowsTheRenderersUnderIt) {
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Pickup", "components": [{"type": "Outline"}], "children": [
        {"name": "Box", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]}]}]})");
    GameObject* lid = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        int triangles;  // a cube is 12, drawn once more for the outline
    };
    const Step steps[] = {
        {"first frame", [] {}, 24},
        {"a lid added", [&] {
             lid = engine().CreateObject("Lid");
             lid->transform()->SetParent(engine().FindAny("Pickup")->transform(), false);
             lid->transform()->SetLocalPosition(Vec3(0, 1, 0));
             lid->AddComponent<MeshFilter>()->mesh = Mesh::Primitive("cube");
             lid->AddComponent<MeshRenderer>();
         }, 48},
        {"the box off", [&] { engine().FindAny("Box")->SetActive(false); }, 24},
        {"the lid gone", [&] { DestroyImmediate(lid); }, 0},
        {"the box on", [&] { engine().FindAny("Box")->SetActive(true); }, 24},
    };
    for (const Step& s : steps) {
        s.act();
        Frames(1);
        Draw(32, 32);
        EXPECT_EQ(Stats().triangles, s.triangles) << s.what;
    }
}

// Sprites and 3D text in the world: a two-colour sprite reads left to right
// as seen from the front (and mirrored when flipped); text sits by its
// anchor around its object and shows in its colour.
TEST_F(RendererTest, SpritesAndTextMeshesDrawInTheWorld) {
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000"}]}]})");
    auto sprite = Sprite::Create("pair", 4, 2, 1.0f);  // 4 x 2 units: red on the left, blue on the right
    for (int i = 0; i < 8; ++i) {
        const bool red = i % 4 < 2;
        const std::uint8_t px[4] = {static_cast<std::uint8_t>(red ? 255 : 0), 0, static_cast<std::uint8_t>(red ? 0 : 255), 255};
        std::copy(px, px + 4, sprite->pixels.begin() + i * 4);
    }
    GameObject* go = engine().CreateObject("Flag");
    SpriteRenderer* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    constexpr int w = 64, h = 64;
    auto left = [&](const std::vector<std::uint8_t>& img) { return At(img, w, w / 2 - 5, h / 2); };
    auto right = [&](const std::vector<std::uint8_t>& img) { return At(img, w, w / 2 + 5, h / 2); };
    Frames(1);
    std::vector<std::uint8_t> img = Draw(w, h);
    EXPECT_EQ(left(img).r, 255);
    EXPECT_EQ(right(img).b, 255);
    EXPECT_EQ(At(img, w, w / 2, 8).b + At(img, w, w / 2, 8).r, 0) << "nothing above the 2-unit-high sprite";
    sr->flipX = true;
    img = Draw(w, h);
    EXPECT_EQ(left(img).b, 255) << "flipped";
    EXPECT_EQ(right(img).r, 255) << "flipped";
    go->SetActive(false);
    img = Draw(w, h);
    EXPECT_EQ(left(img).r + left(img).b, 0) << "switched off";

    GameObject* label = engine().CreateObject("Label");
    TextMesh* t = label->AddComponent<TextMesh>();
    t->text = "HH";
    t->color = Color{0, 1, 0, 1};
    t->characterSize = 2;  // 13 px: 2.6 units a line
    struct Case {
        TextAnchor anchor;
        float wantX, wantY;  // centre of the ink, 0..1 of the picture from the top-left
    };
    // The view is 11.5 units high at 10 units: the text's centre sits a
    // little over a tenth of the picture from the object for the corner anchors.
    const Case cases[] = {{TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerLeft, 0.62f, 0.38f}, {TextAnchor::UpperRight, 0.38f, 0.62f}};
    for (const Case& c : cases) {
        t->anchor = c.anchor;
        Frames(1);
        img = Draw(w, h);
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(img, w, x, y).g > 128) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        SCOPED_TRACE(static_cast<int>(c.anchor));
        ASSERT_GT(n, 10) << "the text drew nothing";
        EXPECT_EQ(At(img, w, static_cast<int>(sx / n), static_cast<int>(sy / n)).r, 0) << "in its own colour";
        EXPECT_NEAR(sx / n / w, c.wantX, 0.06);
        EXPECT_NEAR(sy / n / h, c.wantY, 0.06);
    }
}

}  // namespace

namespace {

TEST_F(RendererTest, EachParticleSystemIsOneInstancedDrawAndAdditiveOnesBrighten) {
    const std::string camera = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -5], "components": [{"type": "Camera",
        "clearFlags": "SolidColor", "backgroundColor": "#202020"}]})";
    LoadScene(R"({"objects": [)" + camera + "]}");
    Draw(64, 36);
    const int without = Stats().drawCalls;
    LoadScene(R"({"objects": [)" + camera + R"(,
      {"name": "Glow", "components": [{"type": "ParticleSystem", "rateOverTime": 0, "bursts": [[0, 300]], "shape": "Sphere",
        "shapeRadius": 0.3, "startSpeed": [0, 0], "startSize": [1, 1], "startLifetime": [5, 5], "startColor": [1, 0.5, 0, 0.03]}]},
      {"name": "Dust", "position": [3, 0, 0], "components": [{"type": "ParticleSystem", "rateOverTime": 0, "bursts": [[0, 50]],
        "startSpeed": [0, 0], "startLifetime": [5, 5], "blend": "Alpha"}]}]})");
    Frames(2);
    const std::vector<std::uint8_t> img = Draw(64, 36);
    EXPECT_EQ(Stats().drawCalls, without + 2) << "350 particles in two draws";
    EXPECT_EQ(Stats().particles, 350);
    const Pixel centre = At(img, 64, 32, 18);
    EXPECT_GT(centre.r, 200) << "orange added over the grey";
    EXPECT_GT(centre.r, centre.b + 100);
}

// Shimmering air ("Distort" particles) shows the view behind it shifted, on
// high quality only: over a red | blue seam a white dot (no texture: red and
// green full) pulls the blue in from the right; below high it is not drawn.
TEST_F(RendererTest, DistortParticlesShiftTheViewBehindThemOnHighOnly) {
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -5], "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
      {"name": "Red", "position": [-2.5, 0, 2], "scale": [5, 10, 1], "components": [{"type": "MeshFilter", "mesh": "quad"}, {"type": "MeshRenderer", "materials": [{"shader": "Unlit", "color": "#ff0000"}]}]},
      {"name": "Blue", "position": [2.5, 0, 2], "scale": [5, 10, 1], "components": [{"type": "MeshFilter", "mesh": "quad"}, {"type": "MeshRenderer", "materials": [{"shader": "Unlit", "color": "#0000ff"}]}]},
      {"name": "Haze", "components": [{"type": "ParticleSystem", "rateOverTime": 0, "bursts": [[0, 1]], "shape": "Point",
        "startSpeed": [0, 0], "startSize": [2, 2], "startLifetime": [5, 5], "blend": "Distort"}]}]})");
    Frames(2);
    QualitySettings::SetQualityLevel(2);
    std::vector<std::uint8_t> img = Draw(128, 72);
    EXPECT_EQ(Stats().particles, 1);
    // The seam is at x 64; the dot pulls the view in by about 4 pixels.
    const Pixel left = At(img, 128, 61, 36);
    EXPECT_GT(left.b, left.r + 40) << "left of the seam the blue is pulled in";
    EXPECT_GT(At(img, 128, 20, 36).r, 200) << "away from the haze the view is untouched";
    QualitySettings::SetQualityLevel(1);
    img = Draw(128, 72);
    EXPECT_EQ(Stats().particles, 0);
    EXPECT_GT(At(img, 128, 62, 36).r, 200);
}

// "Foliage" cards cut out where their texture is clear and sway by their
// material's "_WaveAndDistance": the top most, the foot not at all.
TEST_F(RendererTest, FoliageCardsCutOutAndSwayFromTheFoot) {
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -4], "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
      {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "lightType": "directional"}]},
      {"name": "Bush", "scale": [2, 2, 2], "components": [{"type": "MeshFilter", "mesh": "cards"},
        {"type": "MeshRenderer", "materials": [{"shader": "Foliage", "vectors": {"_WaveAndDistance": [0, 0, 0, 0]}}]}]}]})");
    // Green, with a clear band in the second row from the bottom of four.
    std::vector<std::uint8_t> px = {40, 200, 40, 255, 40, 200, 40, 255, 40, 200, 40, 0, 40, 200, 40, 255};
    auto* bush = engine().FindAny("Bush")->GetComponent<MeshRenderer>();
    bush->sharedMaterial()->SetTexture("_MainTex", Texture::Create("leaves", 1, 4, px));
    // The cards stand 2 m high from y 0, between rows 60 and 20 of the view.
    Frames(1);
    const std::vector<std::uint8_t> still = Draw(80, 80);
    EXPECT_GT(At(still, 80, 38, 30).g, 60) << "leaves above the band";
    EXPECT_GT(At(still, 80, 38, 56).g, 60) << "and below it";
    EXPECT_EQ(At(still, 80, 38, 44).g, 0) << "the clear band is cut out";
    bush->sharedMaterial()->SetVector("_WaveAndDistance", Vec4(0.25f, 0, 0.5f, 0));
    Frames(1);
    const std::vector<std::uint8_t> swaying = Draw(80, 80);
    int topMoved = 0, footMoved = 0;
    for (int x = 0; x < 80; ++x) {
        if ((At(still, 80, x, 22).g > 60) != (At(swaying, 80, x, 22).g > 60)) ++topMoved;
        if ((At(still, 80, x, 58).g > 60) != (At(swaying, 80, x, 58).g > 60)) ++footMoved;
    }
    EXPECT_GT(topMoved, 10) << "near the top the leaves have moved (23 pixels flip)";
    EXPECT_LE(footMoved, 2) << "at the foot they stay (an edge pixel a side at most)";
}

}  // namespace

// A level builds every program it can draw with at its second frame (the
// first builds only what it shows: a menu's first frame stays quick), so
// nothing met later in play (a textured or see-through mesh, foliage,
// baked light, particles of each blending, an overlay; on high, soft and
// shimmering particles) builds one mid-fight; a quality switch prepares
// again at once.
TEST_F(RendererTest, ALevelBuildsItsProgramsWhenItFirstDrawsAndNoneInPlay) {
    LoadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -6], "components": [{"type": "Camera"},
        {"type": "DepthOfField", "focusDistance": 6}]},
      {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "lightType": "directional"}]},
      {"name": "Crate", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]},
      {"name": "Textured", "active": false, "position": [-2, 0, 0], "components": [{"type": "MeshFilter", "mesh": "cube"},
        {"type": "MeshRenderer", "materials": [{"color": "#ffffff"}]}]},
      {"name": "Glass", "active": false, "position": [2, 0, 0], "components": [{"type": "MeshFilter", "mesh": "cube"},
        {"type": "MeshRenderer", "materials": [{"color": [1, 1, 1, 0.5]}]}]},
      {"name": "Fern", "active": false, "position": [0, 0, -2], "components": [{"type": "MeshFilter", "mesh": "cards"},
        {"type": "MeshRenderer", "materials": [{"shader": "Foliage"}]}]},
      {"name": "Sparks", "active": false, "components": [{"type": "ParticleSystem", "rateOverTime": 0, "bursts": [[0, 20]], "startLifetime": [50, 50]}]},
      {"name": "Smoke", "active": false, "components": [{"type": "ParticleSystem", "rateOverTime": 0, "bursts": [[0, 20]], "startLifetime": [50, 50],
        "blend": "Alpha", "material": {"color": "#ffffff"}}]},
      {"name": "Steam", "active": false, "components": [{"type": "ParticleSystem", "rateOverTime": 0, "bursts": [[0, 20]], "startLifetime": [50, 50],
        "blend": "Alpha", "softParticles": true}]},
      {"name": "Haze", "active": false, "components": [{"type": "ParticleSystem", "rateOverTime": 0, "bursts": [[0, 20]], "startLifetime": [50, 50],
        "blend": "Distort"}]},
      {"name": "Night", "active": false, "components": [{"type": "ScreenOverlay", "material": {"shader": "Overlay/NightVision"}}]}]})");
    // Pictures of their own (2 x 2, half clear) on the meshes and the smoke.
    const std::uint8_t px[16] = {200, 90, 40, 255, 200, 90, 40, 0, 40, 200, 40, 255, 40, 200, 40, 0};
    const TextureRef picture = Texture::Create("picture", 2, 2, std::vector<std::uint8_t>(px, px + 16));
    for (const char* name : {"Textured", "Glass", "Fern"})
        engine().FindAny(name)->GetComponent<MeshRenderer>()->sharedMaterial()->SetTexture("_MainTex", picture);
    engine().FindAny("Smoke")->GetComponent<ParticleSystem>()->material->SetTexture("_MainTex", picture);
    // The first frame draws what it shows; the second prepares the rest.
    Frames(1);
    Draw(64, 36);
    Draw(64, 36);
    auto mesh = std::make_shared<Mesh>(*Mesh::Primitive("cube"));
    mesh->uv2 = mesh->uv;
    mesh->lightmap = Texture::Create("baked", 2, 2, std::vector<std::uint8_t>(16, 200));
    struct Step {
        const char* what;
        std::function<void()> act;
        bool drawsMore = true;  // a draw of its own (the overlay replaces the view's copy)
    };
    auto on = [this](const char* name) { return [this, name] { engine().FindAny(name)->SetActive(true); }; };
    const Step steps[] = {
        {"a textured mesh", on("Textured")},
        {"a see-through one", on("Glass")},
        {"foliage", on("Fern")},
        {"baked light", [&] {
             GameObject* wall = engine().CreateObject("Baked");
             wall->transform()->SetPosition(Vec3(0, 2, 0));
             wall->AddComponent<MeshFilter>()->mesh = mesh;
             wall->AddComponent<MeshRenderer>();
         }},
        {"additive particles", on("Sparks")},
        {"alpha-blended particles with a picture", on("Smoke")},
        {"the night-vision overlay", on("Night"), false},
        {"high quality", [] { QualitySettings::SetQualityLevel(2); }, false},
        {"soft particles", on("Steam")},
        {"shimmering air", on("Haze")},
    };
    for (const Step& s : steps) {
        s.act();
        const bool qualityChange = std::string(s.what) == "high quality";
        Frames(1);
        const int before = Stats().drawCalls;
        Draw(64, 36);
        if (!qualityChange) EXPECT_EQ(Stats().programsBuilt, 0) << s.what;
        if (s.drawsMore) EXPECT_GT(Stats().drawCalls, before) << s.what << " is drawn";
        // The frame after a quality switch builds nothing more either.
        if (qualityChange) {
            Draw(64, 36);
            EXPECT_EQ(Stats().programsBuilt, 0) << "the frame after the switch";
        }
    }
}

// Static meshes drawn once each (a model's nodes: the level's buildings)
// merge by material into one draw; one that moves leaves its batch (its
// batch-mates draw one by one again) and is drawn where it now stands.
TEST_F(RendererTest, StaticMeshesMergeByMaterialAndOneThatMovesLeavesItsBatch) {
    std::string objects = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
        "clearFlags": "SolidColor", "backgroundColor": "#000000"}]})";
    for (int i = 0; i < 6; ++i)
        objects += R"(, {"name": "Box)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 2 - 5) +
                   R"(, 0, 0], "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": [{"color": ")" +
                   (i % 2 ? "#2040ff" : "#ff4020") + R"(", "shader": "Unlit"}]}]})";
    LoadScene(R"({"objects": [)" + objects + "]}");
    // Each its own model, as a level's nodes are.
    for (int i = 0; i < 6; ++i) {
        auto mesh = std::make_shared<Mesh>(*Mesh::Primitive("cube"));
        mesh->name = "Box" + std::to_string(i);
        engine().FindAny("Box" + std::to_string(i))->GetComponent<MeshFilter>()->mesh = mesh;
    }
    Frames(1);
    constexpr int w = 96, h = 48;
    std::vector<std::uint8_t> img = Draw(w, h);  // the level's first frame; the second batches
    img = Draw(w, h);
    EXPECT_EQ(Stats().objects, 6);
    EXPECT_EQ(Stats().drawCalls, 3) << "a batch of each colour and the copy out";
    // Box 0 (red, centred on column 27 of row 24; a metre is about 4 pixels here) lifted out of the row.
    engine().FindAny("Box0")->transform()->SetPosition(Vec3(-5, 2.5f, 0));
    Frames(1);
    img = Draw(w, h);
    EXPECT_EQ(Stats().drawCalls, 5) << "the three red ones one by one, the blue batch, the copy";
    EXPECT_LT(At(img, w, 27, 24).r, 40) << "nothing left where box 0 stood";
    EXPECT_GT(At(img, w, 27, 14).r, 200) << "box 0 where it stands now";
    EXPECT_GT(At(img, w, 44, 24).r, 200) << "box 2 still drawn";
    EXPECT_GT(At(img, w, 35, 24).b, 200) << "and the blue batch";
}
