// Font files: any bytes are refused with an error or give a font whose
// metrics, measures and glyph bitmaps can be taken.

#include <vector>

#include "FuzzTarget.h"
#include "platform/ui/Font.h"

namespace {

int FuzzFont(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto font = rifle::Font::FromMemory(std::vector<std::uint8_t>(data, data + size), error);
    if (!font) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (float px : {12.0f, 40.0f}) {
        font->Ascent(px);
        font->LineHeight(px);
        font->MeasureText("Mission 1: \xE4\xB8\xAD\xE6\x96\x87\nAV", px);
        for (char32_t c : {U'A', U'g', U'\u4E2D', U'\u0645', U' '}) {
            font->Glyph(c, px);
            rifle::GlyphBitmap b = font->RenderGlyph(c, px);
            if (b.coverage.size() != static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height)) __builtin_trap();
        }
        font->Kerning(U'A', U'V', px);
    }
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(font, FuzzFont)
