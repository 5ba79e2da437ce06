// Texture-sheet animation: the frame order through the rows, the stop on
// the last frame, the loop, and its twin name.

#include "EffectsFixture.h"
#include "effects/AnimationUV.h"
#include "platform/render/MeshRenderer.h"

using namespace rifle;

namespace {

using SheetTest = EffectsFixture;

// A printf format: the first %s is the component type, the second its extra fields, which must
// bring their own leading comma.
const char* kSheet = R"({"objects": [{"name": "Fire", "components": [
  {"type": "MeshFilter", "mesh": "quad"}, {"type": "MeshRenderer", "materials": [{"name": "Sheet"}]},
  {"type": "%s" %s}]}]})";

std::string Scene(const char* type, const char* fields = "") {
    // The filled-in scene and its terminator have to fit here, as snprintf cuts off the rest. The
    // return value is a std::string copy, so the buffer may go.
    char buf[1024];
    std::snprintf(buf, sizeof buf, kSheet, type, fields);
    return buf;
}

Vec2 Offset(MeshRenderer* r) { return r->sharedMaterial()->mainTextureOffset(); }

// The defaults are 24 tiles in one row at 10 frames a second. At 1.05 s that makes frame 10, and
// the last frame, 23, is due at 2.3 s, between the checks at 2.25 and 2.35.
TEST_F(SheetTest, DefaultSheetStopsOnFrame23After2Point3Seconds) {
    LoadScene(Scene("AnimationUV"));
    auto* uv = Get<AnimationUV>("Fire");
    auto* r = Get<MeshRenderer>("Fire");
    RunUntil(1.05);
    EXPECT_EQ(uv->index, 10);
    EXPECT_NEAR(Offset(r).x, 10.0f / 24.0f, 1e-5f);
    EXPECT_NEAR(Offset(r).y, 0.0f, 1e-6f) << "1 - 1 - 0 on the one row";
    EXPECT_NEAR(r->sharedMaterial()->mainTextureScale().x, 1.0f / 24.0f, 1e-6f);
    EXPECT_TRUE(r->OwnsMaterial(0)) << "the renderer's own copy";
    RunUntil(2.25);
    EXPECT_TRUE(uv->play);
    RunUntil(2.35);
    EXPECT_EQ(uv->index, 23);
    EXPECT_FALSE(uv->play);
    RunUntil(5.0);
    EXPECT_NEAR(Offset(r).x, 23.0f / 24.0f, 1e-5f) << "the last frame stays";
}

TEST_F(SheetTest, LoopingSheetStartsOverEvery2Point4Seconds) {
    LoadScene(Scene("EFX_AnimationUV", R"(, "loop": true)"));
    // The twin type name yields a component that Get finds as AnimationUV.
    auto* uv = Get<AnimationUV>("Fire");
    auto* r = Get<MeshRenderer>("Fire");
    RunUntil(2.45);
    EXPECT_EQ(uv->index, 0);
    EXPECT_NEAR(Offset(r).x, 0.0f, 1e-6f);
    // A round takes 24 / 10 = 2.4 s. 2.45 lies in the first frame of the second round, so 2.3 s
    // later the last frame shows.
    RunUntil(2.45 + 2.3);
    EXPECT_EQ(uv->index, 23);
    RunUntil(2.45 + 2.4 + 0.05);
    EXPECT_EQ(uv->index, 0);
    EXPECT_TRUE(uv->play);
}

TEST_F(SheetTest, FramesRunAlongTheTopRowThenDown) {
    LoadScene(Scene("AnimationUV", R"(, "uvAnimationTileX": 4, "uvAnimationTileY": 2, "framesPerSecond": 1)"));
    auto* r = Get<MeshRenderer>("Fire");
    struct { double at; float x, y; } frames[] = {
        {0.5, 0.0f, 0.5f},   // frame 0: top left
        {3.5, 0.75f, 0.5f},  // frame 3: top right
        {4.5, 0.0f, 0.0f},   // frame 4: bottom left
        {7.5, 0.75f, 0.0f},  // frame 7, the last
        {9.5, 0.75f, 0.0f},  // kept
    };
    // RunUntil only moves forwards, so the times must ascend. Each lies halfway through a
    // one-second frame. Frame 7 is column 7 % 4 = 3, x = 0.75, in the lower row, y = 1 - 0.5 - 0.5
    // = 0.
    for (const auto& f : frames) {
        RunUntil(f.at);
        EXPECT_NEAR(Offset(r).x, f.x, 1e-5f) << f.at;
        EXPECT_NEAR(Offset(r).y, f.y, 1e-5f) << f.at;
    }
    EXPECT_EQ(r->sharedMaterial()->mainTextureScale(), Vec2(0.25f, 0.5f));
}

}  // namespace
