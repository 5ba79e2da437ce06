// Sprites from PNG, fonts from TTF, and the sizes derived from them.

#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ui/UiFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

using namespace rifle;

namespace {

// Gives each test its own content tree with one working font and one small image. Tests add
// sidecars or broken files to it before they load a scene.
class AssetsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::filesystem::create_directories(content_ / "assets" / "ui");
        std::filesystem::create_directories(content_ / "assets" / "fonts");
        std::filesystem::copy_file(std::filesystem::path(RIFLEMAN_CONTENT_DIR) / "assets" / "fonts" / "DejaVuSans.ttf",
                                   content_ / "assets" / "fonts" / "DejaVuSans.ttf");
        // 4x2: the top-left pixel red, the rest blue.
        std::vector<std::uint8_t> px(4 * 2 * 4, 0);
        // Four bytes per pixel, RGBA: all eight pixels become opaque blue, then the first has its
        // red set and its blue cleared. Its alpha stays 255.
        for (size_t i = 0; i < 8; ++i) {
            px[i * 4 + 2] = 255;
            px[i * 4 + 3] = 255;
        }
        px[0] = 255;
        px[2] = 0;
        // The last argument is the row stride, 4 pixels of 4 bytes. A fatal failure in SetUp makes
        // gtest skip the test body.
        ASSERT_TRUE(stbi_write_png((content_ / "assets" / "ui" / "dot.png").c_str(), 4, 2, 4, px.data(), 4 * 4));
    }
};

TEST_F(AssetsTest, PngLoadsAsASpriteWithItsSidecarSettings) {
    // The sidecar is named after the whole image file name plus .json, and has to exist before the
    // scene loads the sprite.
    WriteFile("assets/ui/dot.png.json", R"({"pixelsPerUnit": 2, "pivot": [0, 0]})");
    LoadScene(R"({"objects": [{"name": "Marker", "scale": [3, 1, 1], "position": [10, 0, 0],
        "components": [{"type": "SpriteRenderer", "sprite": "ui/dot.png"}]}]})");
    SpriteRenderer* r = Get<SpriteRenderer>("Marker");
    ASSERT_TRUE(r->sprite);
    EXPECT_EQ(r->sprite->width, 4);
    EXPECT_EQ(r->sprite->height, 2);
    // 4 x 2 pixels at 4 bytes each.
    EXPECT_EQ(r->sprite->pixels.size(), 32u);
    EXPECT_EQ(r->sprite->pixels[0], 255);  // red, first row first: top to bottom
    // Pixel 1 starts at byte 4, so byte 6 is its blue channel.
    EXPECT_EQ(r->sprite->pixels[6], 255);  // its neighbour is blue
    EXPECT_FLOAT_EQ(r->sprite->pixelsPerUnit, 2);
    // (4 px / 2 ppu) * 3 wide, (2 / 2) * 1 high, growing from the pivot corner.
    EXPECT_NEAR(r->bounds().size.x, 6, 1e-5);
    EXPECT_NEAR(r->bounds().size.y, 1, 1e-5);
    // With the pivot in the corner, the left edge sits exactly at the object's x of 10.
    EXPECT_NEAR(r->bounds().min().x, 10, 1e-5);
}

TEST_F(AssetsTest, SpriteBoundsFollowScaleRotationAndFlip) {
    // One transform and flip setting with the world bounds it should give. Sizes stay positive
    // even when the scale is negative.
    struct Case {
        const char* what;
        Vec3 scale;
        float rollDegrees;
        bool flipX;
        Vec3 wantSize;
        Vec3 wantCenter;
    };
    // A 200x100 px sprite at 100 ppu with a pivot at its left edge.
    auto sprite = Sprite::Create("bar", 200, 100, 100);
    // At 2 x 1 units with the pivot halfway up the left edge, the unrotated centre lies one unit
    // to the right of the object.
    sprite->pivot = {0, 0.5f};
    // The quarter turn swaps width and height and carries the centre from (1, 0) to (0, 1).
    // Mirroring and flipping both move it to (-1, 0), because the sprite turns over about its
    // pivot, not its middle.
    const Case cases[] = {
        {"plain", {1, 1, 1}, 0, false, {2, 1, 0}, {1, 0, 0}},
        {"scaled", {2, 3, 1}, 0, false, {4, 3, 0}, {2, 0, 0}},
        {"mirrored scale", {-1, 1, 1}, 0, false, {2, 1, 0}, {-1, 0, 0}},
        {"rolled a quarter turn", {1, 1, 1}, 90, false, {1, 2, 0}, {0, 1, 0}},
        {"flipped about the pivot", {1, 1, 1}, 0, true, {2, 1, 0}, {-1, 0, 0}},
    };
    GameObject* go = engine().CreateObject("Bar");
    SpriteRenderer* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    // All cases share one object, so each sets scale, roll and flip anew and nothing carries over
    // from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        go->transform()->SetLocalScale(c.scale);
        go->transform()->SetLocalEulerAngles(Vec3(0, 0, c.rollDegrees));
        r->flipX = c.flipX;
        SpriteRenderer::Bounds b = r->bounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.size[i], c.wantSize[i], 1e-4) << i;
            EXPECT_NEAR(b.center[i], c.wantCenter[i], 1e-4) << i;
        }
    }
}

TEST_F(AssetsTest, BadImageOrFontFailsTheLoadNamingTheAsset) {
    WriteFile("assets/ui/broken.png", "not a png");
    std::string e = LoadError(R"({"objects": [{"name": "M", "components": [{"type": "SpriteRenderer", "sprite": "ui/broken.png"}]}]})");
    EXPECT_NE(e.find("component SpriteRenderer, field sprite: bad asset 'assets/ui/broken.png'"), std::string::npos) << e;
    // The image itself is good here, so the error has to come from the sidecar. Pixels are divided
    // by this value to get units, which rules out zero.
    WriteFile("assets/ui/dot.png.json", R"({"pixelsPerUnit": 0})");
    e = LoadError(R"({"objects": [{"name": "M", "components": [{"type": "SpriteRenderer", "sprite": "ui/dot.png"}]}]})");
    EXPECT_NE(e.find("pixelsPerUnit must be above 0"), std::string::npos) << e;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncated, scribbled and foreign files: refused with an error, and a label
// that names one falls back to the default font instead of failing its scene.
TEST_F(AssetsTest, ADamagedFontIsRefusedAndTheLabelFallsBack) {
    const std::string real = ReadFileText(std::string(RIFLEMAN_CONTENT_DIR) + "/assets/fonts/DejaVuSans.ttf");
    std::string scribbled = real;
    // Skips the 12-byte header at the front of a TrueType file, so the file still starts like a
    // font and the damage begins in its table directory. The length does not change.
    for (size_t i = 12; i < scribbled.size(); i += 5) scribbled[i] = '\x7f';
    const std::pair<const char*, std::string> bad[] = {
        {"fonts/truncated.ttf", real.substr(0, 2000)},
        {"fonts/scribbled.ttf", scribbled},
        {"fonts/empty.ttf", ""},
        {"fonts/image.ttf", "\x89PNG\r\n\x1a\n not a font"},
    };
    // Each file is tried twice: straight through Font::FromMemory, which must return null with a
    // reason, then by way of a scene label that names it.
    for (const auto& [path, bytes] : bad) {
        std::string error;
        EXPECT_EQ(Font::FromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;

        WriteFile(std::string("assets/") + path, bytes);
        // Created inside the loop and just before the load, so the count of one covers this file's
        // warning alone.
        LogCapture cap;
        LoadScene(std::string(R"({"objects": [{"name": "Label", "components": [{"type": "Text", "text": "GO", "font": ")") + path +
                  R"("}]}]})");
        // The label keeps a null font; the fallback shows in the log line checked below.
        EXPECT_EQ(Get<Text>("Label")->font, nullptr) << path;
        ASSERT_EQ(cap.Lines().size(), 1u) << path;
        EXPECT_NE(cap.Lines()[0].text.find(std::string("bad asset 'assets/") + path), std::string::npos) << cap.Lines()[0].text;
        EXPECT_NE(cap.Lines()[0].text.find("default font"), std::string::npos) << cap.Lines()[0].text;
    }
    // A font that is not there at all is still the designer's error.
    EXPECT_NE(LoadError(R"({"objects": [{"name": "M", "components": [{"type": "Text", "font": "fonts/none.ttf"}]}]})")
                  .find("missing asset 'assets/fonts/none.ttf'"),
              std::string::npos);
}

// Collections load their first face: the menus' CJK fonts come as TTC.
TEST_F(AssetsTest, CollectionsAndTinyFontsLoad) {
    // The same expectations hold for the plain font and the collection, so a wrong face or offset
    // in the latter would show.
    for (const char* seed : {"tiny.ttf", "tiny.ttc"}) {
        const std::string bytes = ReadFileText(std::string(RIFLEMAN_CONTENT_DIR) + "/fuzz/corpus/font/" + seed);
        std::string error;
        auto font = Font::FromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
        ASSERT_NE(font, nullptr) << seed << ": " << error;
        EXPECT_TRUE(font->HasGlyph(U'\u4E2D')) << seed;
        EXPECT_FALSE(font->HasGlyph(U'B')) << seed;
        EXPECT_NEAR(font->Glyph('A', 10).advance, 5, 1e-4) << seed;  // 500 units of 1000 at 10 px
        GlyphBitmap b = font->RenderGlyph('A', 40);
        EXPECT_GT(b.width, 10);
        EXPECT_GT(b.height, 20);
        // 700 * 40 / 1000 = 28, with some slack for rounding to whole pixels.
        EXPECT_NEAR(b.origin.y, 28, 1.5);  // 700 units high at 40 px per 1000
        // A high peak shows that the glyph has solid ink inside, not just faint edges.
        EXPECT_GT(*std::max_element(b.coverage.begin(), b.coverage.end()), 200);
    }
}

// A damaged font can claim a glyph outline thousands of ems across: it is
// drawn blank instead of rasterised into hundreds of megabytes.
TEST_F(AssetsTest, AGlyphFarLargerThanItsEmIsDrawnBlank) {
    const std::string bytes = ReadFileText(std::string(RIFLEMAN_CONTENT_DIR) + "/fuzz/corpus/font/huge-glyph.ttf");
    std::string error;
    auto font = Font::FromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
    // The font itself must load: the oversized outline is dealt with when the glyph is rendered,
    // not by refusing the file.
    ASSERT_NE(font, nullptr) << error;
    for (float px : {12.0f, 40.0f}) {
        for (char32_t c : {U'A', U'g', U'\u4E2D'}) {
            GlyphBitmap b = font->RenderGlyph(c, px);
            // The limit is four ems plus two pixels, so 50 at 12 px and 162 at 40 px.
            EXPECT_LE(b.width, 4 * px + 2) << static_cast<int>(c) << " at " << px;
            EXPECT_LE(b.height, 4 * px + 2) << static_cast<int>(c) << " at " << px;
        }
    }
    EXPECT_EQ(font->RenderGlyph('A', 40).width, 0);  // 15048 x 20480 pixels claimed
}

TEST_F(AssetsTest, TtfMeasuresTextLineByLine) {
    auto font = Assets::Get<Font>("fonts/DejaVuSans.ttf");
    float a = font->Glyph('a', 20).advance;
    float b = font->Glyph('b', 20).advance;
    EXPECT_GT(a, 5);
    EXPECT_TRUE(font->Glyph('a', 20).present);
    // A private-use codepoint that the font has no glyph for.
    EXPECT_FALSE(font->Glyph(0x10FFFD, 20).present);
    // A line's width is the sum of its advances plus the kerning between neighbours.
    EXPECT_NEAR(font->MeasureWidth("ab", 20), a + b + font->Kerning('a', 'b', 20), 1e-3);
    EXPECT_NEAR(font->MeasureWidth("ab", 40), 2 * font->MeasureWidth("ab", 20), 1e-3);
    // Widest line wins; lines stack at the line height.
    EXPECT_FLOAT_EQ(font->MeasureWidth("ab\nabab\na", 20), font->MeasureWidth("abab", 20));
    // Each line counts at full line height, the last one included.
    EXPECT_NEAR(font->MeasureText("x\ny\nz", 20).y, 3 * font->LineHeight(20), 1e-3);
    EXPECT_GT(font->Ascent(20), 0);
    // Descent is measured from the baseline, so it is negative below it.
    EXPECT_LT(font->Descent(20), 0);
    // Multi-byte text measures by codepoints; a cut-off sequence does not overrun.
    EXPECT_NEAR(font->MeasureWidth("é", 20), font->Glyph(0xE9, 20).advance, 1e-3);
    // This byte opens a two-byte UTF-8 sequence, but the view ends after it. The decoder must stop
    // at the view's length and still yield something with a width.
    EXPECT_GT(font->MeasureWidth(std::string_view("\xC3", 1), 20), 0);

    LoadScene(R"({"objects": [{"name": "Score", "components": [{"type": "Text", "text": "ab", "fontSize": 20,
        "font": "fonts/DejaVuSans.ttf", "alignment": "MiddleCenter"}]},
        {"name": "Tag", "components": [{"type": "TextMesh", "text": "ab", "fontSize": 20, "characterSize": 0.5,
        "font": "fonts/DejaVuSans.ttf", "anchor": "LowerRight"}]}]})");
    EXPECT_NEAR(Get<Text>("Score")->preferredWidth(), font->MeasureWidth("ab", 20), 1e-3);
    EXPECT_EQ(Get<Text>("Score")->alignment, TextAnchor::MiddleCenter);
    TextMesh* tag = Get<TextMesh>("Tag");
    // The factor 0.05 is the scene's characterSize of 0.5 times 0.1, so 20 pixels of text would
    // span one unit.
    EXPECT_NEAR(tag->localSize().x, font->MeasureWidth("ab", 20) * 0.05f, 1e-4);
    // Anchored at its lower right, the text starts one full width to the left of the object and
    // its bottom edge stays at y 0.
    EXPECT_NEAR(tag->localOrigin().x, -tag->localSize().x, 1e-5);
    EXPECT_NEAR(tag->localOrigin().y, 0, 1e-5);
}

}  // namespace
