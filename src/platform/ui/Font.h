#pragma once
// A font asset (FreeType: TrueType, OpenType/CFF, and the first face of a
// TTC/OTC collection), with the metrics needed to lay out and measure text.
// Sizes are pixels per em, as UI font sizes are. The renderer builds its
// glyph atlases from RenderGlyph(). A file FreeType cannot read, or whose
// glyphs do not load, is refused with an error.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Value.h"

namespace rifle {

struct GlyphMetrics {
    bool present = false;     // false: the font has no glyph for it (drawn as the missing glyph)
    float advance = 0;        // pen movement, pixels
    float leftBearing = 0;
    Vec2 boxMin{0, 0};        // ink box from the pen on the baseline, y up
    Vec2 boxMax{0, 0};
};

// A glyph's coverage, rows from the top; `origin` is the bitmap's top-left
// corner from the pen on the baseline (pixels, y up).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    Vec2 origin{0, 0};
    std::vector<std::uint8_t> coverage;  // width × height, 0..255
};

class Font : public Asset {
public:
    Font();
    ~Font() override;

    static std::shared_ptr<Font> LoadAsset(const std::string& fullPath, std::string& error);
    static std::shared_ptr<Font> FromMemory(std::vector<std::uint8_t> data, std::string& error);

    float Scale(float pixelSize) const;  // font units to pixels
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;  // below the baseline: negative
    float LineHeight(float pixelSize) const;
    GlyphMetrics Glyph(char32_t codepoint, float pixelSize) const;
    float Kerning(char32_t left, char32_t right, float pixelSize) const;
    bool HasGlyph(char32_t codepoint) const;
    // The glyph's anti-aliased coverage at this size (empty for blanks).
    GlyphBitmap RenderGlyph(char32_t codepoint, float pixelSize) const;

    // Width of the widest line ('\n' breaks lines), kerning included.
    float MeasureWidth(std::string_view utf8, float pixelSize) const;
    // Widest line by the line count times the line height.
    Vec2 MeasureText(std::string_view utf8, float pixelSize, float lineSpacing = 1.0f) const;

    const std::vector<std::uint8_t>& data() const { return data_; }

private:
    float AdvanceUnits(char32_t c) const;
    float KerningUnits(char32_t left, char32_t right) const;

    struct Face;  // the FreeType library and face; FreeType stays out of this header

    std::vector<std::uint8_t> data_;
    std::unique_ptr<Face> face_;
    int unitsPerEm_ = 1000;
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
    std::array<float, 128> asciiAdvance_{};  // font units; measuring ASCII skips the cmap lookup
};

// Font fields: a missing font file fails the load like any missing asset,
// but a damaged one is logged and leaves the field empty, so the text is
// drawn in the default font instead of losing the whole scene.
template <>
struct ValueTraits<std::shared_ptr<Font>> {
    static std::shared_ptr<Font> Read(const Json& j, const ValueContext& c);
    static Json Write(const std::shared_ptr<Font>& f) { return f ? Json(f->path) : Json(nullptr); }
    static std::string Name() { return "asset"; }
};

// Decodes one UTF-8 sequence at `i` and moves past it; bad bytes give U+FFFD.
char32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace rifle
