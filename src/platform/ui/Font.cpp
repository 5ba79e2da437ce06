#include "platform/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace rifle {

Font::Font() : info_(std::make_unique<stbtt_fontinfo>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(std::move(bytes), error);
}

std::shared_ptr<Font> Font::FromMemory(std::vector<std::uint8_t> data, std::string& error) {
    auto f = std::make_shared<Font>();
    f->data_ = std::move(data);
    // stb_truetype trusts its input; refuse what is plainly not a font first.
    int offset = f->data_.size() >= 12 ? stbtt_GetFontOffsetForIndex(f->data_.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(f->info_.get(), f->data_.data(), offset)) {
        error = "not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(f->info_.get(), &f->ascent_, &f->descent_, &f->lineGap_);
    for (int c = 0; c < 128; ++c) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(f->info_.get(), c, &adv, &lsb);
        f->asciiAdvance_[static_cast<size_t>(c)] = static_cast<float>(adv);
    }
    return f;
}

float Font::Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize); }
float Font::Ascent(float pixelSize) const { return static_cast<float>(ascent_) * Scale(pixelSize); }
float Font::Descent(float pixelSize) const { return static_cast<float>(descent_) * Scale(pixelSize); }
float Font::LineHeight(float pixelSize) const { return static_cast<float>(ascent_ - descent_ + lineGap_) * Scale(pixelSize); }

bool Font::HasGlyph(char32_t codepoint) const { return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint)) != 0; }

GlyphMetrics Font::Glyph(char32_t codepoint, float pixelSize) const {
    GlyphMetrics g;
    float s = Scale(pixelSize);
    int cp = static_cast<int>(codepoint);
    int adv = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    g.present = HasGlyph(codepoint);
    stbtt_GetCodepointHMetrics(info_.get(), cp, &adv, &lsb);
    if (stbtt_GetCodepointBox(info_.get(), cp, &x0, &y0, &x1, &y1)) {
        g.boxMin = Vec2(static_cast<float>(x0), static_cast<float>(y0)) * s;
        g.boxMax = Vec2(static_cast<float>(x1), static_cast<float>(y1)) * s;
    }
    g.advance = static_cast<float>(adv) * s;
    g.leftBearing = static_cast<float>(lsb) * s;
    return g;
}

GlyphBitmap Font::RenderGlyph(char32_t codepoint, float pixelSize) const {
    GlyphBitmap b;
    float s = Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(info_.get(), static_cast<int>(codepoint), s, s, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return b;
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.origin = Vec2(static_cast<float>(x0), static_cast<float>(-y0));
    b.coverage.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height), 0);
    stbtt_MakeCodepointBitmap(info_.get(), b.coverage.data(), b.width, b.height, b.width, s, s, static_cast<int>(codepoint));
    return b;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right))) *
           Scale(pixelSize);
}

float Font::AdvanceUnits(char32_t c) const {
    if (c < 128) return asciiAdvance_[c];
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(c), &adv, &lsb);
    return static_cast<float>(adv);
}

float Font::MeasureWidth(std::string_view utf8, float pixelSize) const {
    float widest = 0, line = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodepoint(utf8, i);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            prev = 0;
            continue;
        }
        if (prev) line += static_cast<float>(stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(prev), static_cast<int>(c)));
        line += AdvanceUnits(c);
        prev = c;
    }
    return std::max(widest, line) * Scale(pixelSize);
}

Vec2 Font::MeasureText(std::string_view utf8, float pixelSize, float lineSpacing) const {
    if (utf8.empty()) return Vec2(0, 0);
    auto lines = static_cast<float>(std::count(utf8.begin(), utf8.end(), '\n') + 1);
    return Vec2(MeasureWidth(utf8, pixelSize), lines * LineHeight(pixelSize) * lineSpacing);
}

char32_t NextCodepoint(std::string_view s, size_t& i) {
    constexpr char32_t kBad = 0xFFFD;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
        ++i;
        return kBad;
    }
    if (extra == 0) {
        ++i;
        return b0;
    }
    if (s.size() - i <= static_cast<size_t>(extra)) {  // cut short
        i = s.size();
        return kBad;
    }
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            i += static_cast<size_t>(k);
            return kBad;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace rifle
