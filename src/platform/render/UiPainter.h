#pragma once
// Turns the UI canvases into textured, coloured triangles in screen pixels
// (origin bottom-left, y up), grouped in batches that share a texture and a
// clip rect. No OpenGL here: the renderer uploads and draws what it builds.
//
// Root canvases paint in sortOrder (higher on top), then in enable order;
// inside a canvas a parent paints before its children, earlier siblings
// before later ones. Images paint their sprite or a plain block, with the
// sliced and filled (bar and pie) types; texts lay out in their rect with
// word wrap and the alignment, in the text's font or the default one.
// RectMasks clip their subtree. An object's Transform rotation about z
// (the "rotation" of a scene object, [0, 0, degrees]; positive turns
// counter-clockwise) turns it and its subtree about its rect's pivot: the
// damage arrow and the edge indicators turn this way. A rotated mask clips
// to the screen box around its turned rect.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlyphAtlas.h"
#include "platform/ui/UiRect.h"

namespace rifle {

class Canvas;
class GameObject;
class Image;
class Text;
class Sprite;
class Font;

struct UiVertex {
    float x = 0, y = 0, u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Camera: the picture of the camera whose targetTexture is the batch's
// cameraTexture (rows bottom first, as drawn).
enum class UiTexture : std::uint8_t { White, Sprite, Glyphs, Camera };

struct UiBatch {
    UiTexture texture = UiTexture::White;
    std::shared_ptr<const Sprite> sprite;
    std::string cameraTexture;
    int first = 0;   // vertex index
    int count = 0;   // vertices
    bool clip = false;
    UiRect clipRect;  // screen pixels
};

class UiPainter {
public:
    explicit UiPainter(GlyphAtlas& atlas) : atlas_(atlas) {}

    void SetDefaultFont(std::shared_ptr<Font> f) { defaultFont_ = std::move(f); }
    const std::shared_ptr<Font>& defaultFont() const { return defaultFont_; }

    // Paints every active root canvas of the current engine.
    void Paint();

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }

    // One label, for the renderer's own use and for tests: `rect` in screen
    // pixels, `pixelSize` the font size on screen.
    void PaintText(const Text& t, const UiRect& rect, float pixelSize, const Font& font);

private:
    // The screen's own labels of this frame (ScreenText), over the canvases.
    void PaintScreenLabels();
    void PaintFocusFrame();
    void PaintTree(GameObject* go, const UiFrame& parent, bool clip, UiRect clipRect);
    void PaintImage(const Image& img, const UiRect& r);
    void Use(UiTexture tex, const std::shared_ptr<Sprite>* sprite, const std::string* cameraTexture = nullptr);
    void Quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const std::uint8_t* rgba);
    void Triangle(UiVertex a, UiVertex b, UiVertex c);
    void Fan(Vec2 pivot, Vec2 uvPivot, const UiRect& r, float startRad, float sweepRad, const std::uint8_t* rgba);

    GlyphAtlas& atlas_;
    std::shared_ptr<Font> defaultFont_;
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    std::vector<Canvas*> sorted_;
    bool clip_ = false;
    UiRect clipRect_;
    // Turning of the subtree being painted, in screen pixels: p' = m * p + t.
    struct Turn {
        float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
        Vec2 Apply(Vec2 p) const { return Vec2(m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty); }
    };
    Turn turn_;
    bool turned_ = false;
    const GameObject* focus_ = nullptr;  // the navigation focus, framed when painted
    UiRect focusRect_{};
    bool focusPainted_ = false;
    // Word-wrapped lines of the text being painted: byte ranges and widths.
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0;
    };
    std::vector<Line> lines_;
};

}  // namespace rifle
