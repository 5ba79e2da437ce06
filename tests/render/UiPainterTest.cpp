// What the UI painter builds, without OpenGL: filled images cover the share
// of their rect that their fill amount says, from the right side; clip
// rects follow RectMasks; batches break only where the texture changes.

#include <cmath>

#include "EngineFixture.h"
#include "platform/engine/Application.h"
#include "platform/render/UiPainter.h"

using namespace rifle;

namespace {

class UiPainterTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(100, 100);
    }
    void TearDown() override {
        Screen::SetSize(1280, 720);
        EngineFixture::TearDown();
    }
    void Paint(const std::string& children) {
        LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
            {"type": "Canvas", "referenceResolution": [100, 100]}], "children": [)" + children + "]}]}");
        painter_.Paint();
    }
    GlyphAtlas atlas_;
    UiPainter painter_{atlas_};
};

double Area(const std::vector<UiVertex>& v) {
    double a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) / 2;
    return a;
}

TEST_F(UiPainterTest, FilledImagesCoverTheirFillOfTheRect) {
    struct Case {
        const char* method;
        int origin;
        float fill;
        double minX;  // leftmost painted x (the rect spans 0..100)
    };
    // Pies are exact at eighths of a turn (each octant of a square holds an
    // eighth of its area) and at halves of the 90 and 180 wedges.
    const Case cases[] = {
        {"Horizontal", 0, 0.6f, 0},   {"Horizontal", 1, 0.6f, 40}, {"Vertical", 0, 0.25f, 0},
        {"Radial360", 0, 0.625f, 0},  {"Radial360", 2, 0.25f, 50}, {"Radial180", 0, 0.5f, 0},
        {"Radial90", 0, 0.5f, 0},     {"Radial360", 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        Paint(std::string(R"({"name": "Gauge", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "imageType": "Filled", "fillMethod": ")") + c.method + R"(", "fillOrigin": )" +
              std::to_string(c.origin) + R"(, "fillAmount": )" + std::to_string(c.fill) + "}]}");
        const auto& v = painter_.vertices();
        SCOPED_TRACE(std::string(c.method) + " origin " + std::to_string(c.origin) + " fill " + std::to_string(c.fill));
        EXPECT_NEAR(Area(v), 10000.0 * c.fill, 1.0);
        if (!v.empty()) {
            double minX = 1e9;
            for (const UiVertex& p : v) minX = std::min<double>(minX, p.x);
            EXPECT_NEAR(minX, c.minX, 0.01);
        }
    }
}

TEST_F(UiPainterTest, MasksClipTheirSubtreeAndPlainBlocksShareABatch) {
    Paint(R"({"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image"}]},
             {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"}]},
             {"name": "View", "components": [{"type": "RectTransform", "anchoredPosition": [-25, 0], "sizeDelta": [40, 30]}, {"type": "RectMask"}],
              "children": [{"name": "Row", "components": [{"type": "RectTransform", "sizeDelta": [80, 10]}, {"type": "Image"}]}]},
             {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]})");
    const auto& b = painter_.batches();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_FALSE(b[0].clip);
    EXPECT_EQ(b[0].count, 12);  // A and B, one batch
    EXPECT_TRUE(b[1].clip);
    EXPECT_EQ(b[1].clipRect, (UiRect{{5, 35}, {40, 30}}));
    EXPECT_EQ(b[1].count, 6);
}

}  // namespace
