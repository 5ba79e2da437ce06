/*
 * Loads a font through FreeType, measures text with it and renders single glyphs to coverage
 * bitmaps. FromMemory checks the data and stores the vertical metrics and an ASCII advance table
 * in font units, which the measuring methods multiply by Scale. Glyph and RenderGlyph load into
 * the face's single glyph slot, so each load replaces the one before. MeasureWidth walks UTF-8
 * text through NextCodepoint.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"

namespace rifle {

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool kerning = false;
    // The face goes before its library, because FT_Done_FreeType would free it too and leave the
    // pointer dangling. The null checks cover a load that stopped halfway.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Glyph bitmaps are for UI text: larger sizes are refused, not rasterised.
constexpr float kMaxPixelSize = 1024.0f;
// A glyph reaches a few ems at most (swashes, tall accents); a damaged font
// can claim outlines thousands of ems wide, which would rasterise into a
// bitmap of hundreds of megabytes. Such a glyph is drawn blank.
constexpr float kMaxGlyphEms = 4.0f;

}  // namespace

Font::Font() : face_(std::make_unique<Face>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadAsset(const std::string& fullPath, std::string& error) {
    std::string bytes;
    if (!ReadFileBytes(fullPath, "", bytes, error)) return nullptr;
    return FromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
}

std::shared_ptr<Font> Font::FromMemory(std::vector<std::uint8_t> data, std::string& error) {
    auto f = std::make_shared<Font>();
    // Stored before the face opens: FreeType reads from this buffer without copying it, so it must
    // stay in place and unchanged as long as the face is used.
    f->data_ = std::move(data);
    Face& face = *f->face_;
    if (FT_Init_FreeType(&face.library) != 0) {
        error = "FreeType did not start";
        return nullptr;
    }
    // Face 0: of a collection (TTC/OTC), its first font.
    if (f->data_.empty() ||
        FT_New_Memory_Face(face.library, f->data_.data(), static_cast<FT_Long>(f->data_.size()), 0, &face.face) != 0) {
        face.face = nullptr;
        error = "not a font FreeType can read";
        return nullptr;
    }
    FT_Face ft = face.face;
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
        error = "not a scalable font";
        return nullptr;
    }
    if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0) {
        error = "the font has no Unicode character map";
        return nullptr;
    }
    // A damaged glyph table shows when a glyph loads: try the missing glyph
    // and a letter now, so a broken file is refused instead of drawing blanks.
    for (FT_UInt gi : {FT_UInt{0}, FT_Get_Char_Index(ft, 'A')}) {
        if (gi >= static_cast<FT_UInt>(ft->num_glyphs)) continue;
        if (FT_Load_Glyph(ft, gi, FT_LOAD_NO_SCALE) != 0) {
            error = "damaged glyph data";
            return nullptr;
        }
    }
    face.kerning = FT_HAS_KERNING(ft);
    f->unitsPerEm_ = ft->units_per_EM;
    f->ascent_ = ft->ascender;
    f->descent_ = ft->descender;
    // The descender is normally negative: ascender 900, descender -200 and height 1200 leave a gap
    // of 100. A height below their span counts as no gap.
    f->lineGap_ = std::max(0, ft->height - (ft->ascender - ft->descender));
    for (int c = 0; c < 128; ++c) {
        FT_Fixed adv = 0;
        const FT_UInt gi = FT_Get_Char_Index(ft, static_cast<FT_ULong>(c));
        // Characters the font lacks map to glyph 0 and take its advance; a failed lookup counts as
        // zero width.
        if (FT_Get_Advance(ft, gi, FT_LOAD_NO_SCALE, &adv) != 0) adv = 0;
        f->asciiAdvance_[static_cast<size_t>(c)] = static_cast<float>(adv);
    }
    return f;
}

float Font::Scale(float pixelSize) const { return pixelSize / static_cast<float>(unitsPerEm_); }
float Font::Ascent(float pixelSize) const { return static_cast<float>(ascent_) * Scale(pixelSize); }
float Font::Descent(float pixelSize) const { return static_cast<float>(descent_) * Scale(pixelSize); }
// Subtracting a negative descent adds it: 900 + 200 + 100 units at 1000 per em and 20 pixels make
// 24.
float Font::LineHeight(float pixelSize) const { return static_cast<float>(ascent_ - descent_ + lineGap_) * Scale(pixelSize); }

bool Font::HasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(face_->face, codepoint) != 0; }

// Loads the glyph unscaled and multiplies its metrics, so nothing is rounded to whole pixels. An
// unmapped character gets the missing glyph's metrics, with present false.
GlyphMetrics Font::Glyph(char32_t codepoint, float pixelSize) const {
    GlyphMetrics g;
    const float s = Scale(pixelSize);
    FT_Face ft = face_->face;
    const FT_UInt gi = FT_Get_Char_Index(ft, codepoint);
    g.present = gi != 0;
    if (FT_Load_Glyph(ft, gi, FT_LOAD_NO_SCALE) != 0) return g;
    const FT_Glyph_Metrics& m = ft->glyph->metrics;
    g.advance = static_cast<float>(m.horiAdvance) * s;
    g.leftBearing = static_cast<float>(m.horiBearingX) * s;
    if (m.width > 0 && m.height > 0) {
        // horiBearingY reaches up from the baseline to the top edge, so a glyph 700 high with
        // bearing 500 has its bottom at -200.
        g.boxMin = Vec2(static_cast<float>(m.horiBearingX), static_cast<float>(m.horiBearingY - m.height)) * s;
        g.boxMax = Vec2(static_cast<float>(m.horiBearingX + m.width), static_cast<float>(m.horiBearingY)) * s;
    }
    return g;
}

GlyphBitmap Font::RenderGlyph(char32_t codepoint, float pixelSize) const {
    GlyphBitmap b;
    // Written as a negated range so that NaN is refused too.
    if (!(pixelSize > 0 && pixelSize <= kMaxPixelSize)) return b;
    FT_Face ft = face_->face;
    // 26.6 fixed point at 72 dpi: one point is one pixel per em.
    if (FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f)), 72, 72) != 0) return b;
    // Unhinted, so the bitmaps follow the same outlines the metrics measure.
    if (FT_Load_Glyph(ft, FT_Get_Char_Index(ft, codepoint), FT_LOAD_NO_HINTING) != 0) return b;
    const FT_GlyphSlot slot = ft->glyph;
    const double maxSide = std::ceil(kMaxGlyphEms * pixelSize) + 2.0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);  // 26.6 pixels
        // Checked before FT_Render_Glyph, which allocates the bitmap; at 20 pixels the limit is 82
        // per side.
        if (static_cast<double>(box.xMax - box.xMin) / 64.0 > maxSide ||
            static_cast<double>(box.yMax - box.yMin) / 64.0 > maxSide)
            return b;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return b;
    } else if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
        return b;
    }
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0 || !bm.buffer) return b;
    // Glyphs stored as bitmaps skipped the outline check above, so their size is tested here.
    if (bm.width > maxSide || bm.rows > maxSide) return b;
    b.width = static_cast<int>(bm.width);
    b.height = static_cast<int>(bm.rows);
    b.origin = Vec2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top));
    b.coverage.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    for (int y = 0; y < b.height; ++y) {
        // Rows are copied top first and without padding. A negative pitch means the bottom row is
        // stored first: with three rows and pitch -8, the top one starts at byte 16.
        const unsigned char* row = bm.pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch
                                                 : bm.buffer + static_cast<std::ptrdiff_t>(b.height - 1 - y) * -bm.pitch;
        std::copy(row, row + b.width, b.coverage.begin() + static_cast<std::ptrdiff_t>(y) * b.width);
    }
    return b;
}

float Font::KerningUnits(char32_t left, char32_t right) const {
    if (!face_->kerning) return 0;
    FT_Face ft = face_->face;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(ft, FT_Get_Char_Index(ft, left), FT_Get_Char_Index(ft, right), FT_KERNING_UNSCALED, &k) != 0) return 0;
    return static_cast<float>(k.x);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const { return KerningUnits(left, right) * Scale(pixelSize); }

float Font::AdvanceUnits(char32_t c) const {
    if (c < 128) return asciiAdvance_[c];
    FT_Fixed adv = 0;
    if (FT_Get_Advance(face_->face, FT_Get_Char_Index(face_->face, c), FT_LOAD_NO_SCALE, &adv) != 0) return 0;
    return static_cast<float>(adv);
}

// Sums in font units and scales once at the end. Each newline closes a line and clears prev, so no
// kerning pair spans two lines; the widest line is the result.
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
        if (prev) line += KerningUnits(prev, c);
        line += AdvanceUnits(c);
        prev = c;
    }
    return std::max(widest, line) * Scale(pixelSize);
}

std::shared_ptr<Font> ValueTraits<std::shared_ptr<Font>>::Read(const Json& j, const ValueContext&) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw ValueError("expected asset path, got " + JsonKind(j));
    const std::string path = j.get<std::string>();
    std::error_code ec;
    // A path refused here or a missing file lets the loader's error through, while a file that
    // exists but does not load is logged and read as null.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/' ||
        !std::filesystem::exists(Assets::FullPath(path), ec))
        return Assets::Get<Font>(path);  // throws the loader's error
    try {
        return Assets::Get<Font>(path);
    } catch (const ValueError& e) {
        Log::Error(std::string(e.what()) + "; the text uses the default font");
        return nullptr;
    }
}

Vec2 Font::MeasureText(std::string_view utf8, float pixelSize, float lineSpacing) const {
    if (utf8.empty()) return Vec2(0, 0);
    auto lines = static_cast<float>(std::count(utf8.begin(), utf8.end(), '\n') + 1);
    return Vec2(MeasureWidth(utf8, pixelSize), lines * LineHeight(pixelSize) * lineSpacing);
}

// Needs i inside the string and moves it on by at least one byte even for bad input, so loops over
// it end. Malformed sequences come back as U+FFFD.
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
    // A lead byte that promises two more needs three bytes left; with only two, the rest is
    // consumed as a single bad character.
    if (s.size() - i <= static_cast<size_t>(extra)) {  // cut short
        i = s.size();
        return kBad;
    }
    // The shift keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. E2 82 AC gives 0x2, then
    // 0x82, then 0x20AC.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte without consuming it, so the next call decodes it as a
            // possible lead byte.
            i += static_cast<size_t>(k);
            return kBad;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace rifle
