/*
 * Caches rendered glyphs by font, code point and size, and packs their coverage left to right
 * along shelves. On a miss, Get copies the bitmap into the page and widens the dirty row range,
 * which stays set until MarkUploaded clears it. Reset drops the entries together with the pixels,
 * so a reference returned by Get must not be used after it.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace rifle {

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {
    entries_.reserve(1024);
    Reset();
    // Reset counts itself, but the first fill is not a restart.
    resets_ = 0;
}

void GlyphAtlas::Reset() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    entries_.clear();
    // Pixel (0, 0) stays blank so a zero-size glyph samples nothing.
    shelfX_ = 2;
    shelfY_ = 0;
    shelfH_ = 0;
    dirtyMin_ = 0;
    dirtyMax_ = kSize;
    ++resets_;
}

void GlyphAtlas::MarkUploaded() { dirtyMin_ = dirtyMax_ = 0; }

void GlyphAtlas::TrimIfFull(float fraction) {
    if (static_cast<float>(shelfY_ + shelfH_) > fraction * kSize) Reset();
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const Font& font, char32_t cp, int size) {
    Key key{&font, cp, size};
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;

    Entry e;
    GlyphMetrics m = font.Glyph(cp, static_cast<float>(size));
    e.advance = m.advance;
    GlyphBitmap b = font.RenderGlyph(cp, static_cast<float>(size));
    if (b.width > 0 && b.height > 0 && b.width < kSize && b.height < kSize) {
        // The extra 1 leaves a blank column between neighbours: a glyph 10 wide at x 2 puts the
        // next at x 13.
        if (shelfX_ + b.width + 1 > kSize) {
            shelfY_ += shelfH_ + 1;
            shelfX_ = 0;
            shelfH_ = 0;
        }
        if (shelfY_ + b.height <= kSize) {
            e.x = shelfX_;
            e.y = shelfY_;
            e.w = b.width;
            e.h = b.height;
            e.origin = b.origin;
            for (int row = 0; row < b.height; ++row)
                std::memcpy(&pixels_[static_cast<size_t>(e.y + row) * kSize + static_cast<size_t>(e.x)],
                            &b.coverage[static_cast<size_t>(row) * static_cast<size_t>(b.width)], static_cast<size_t>(b.width));
            shelfX_ += b.width + 1;
            shelfH_ = std::max(shelfH_, b.height);
            if (dirtyMax_ <= dirtyMin_) {
                dirtyMin_ = e.y;
                dirtyMax_ = e.y + e.h;
            } else {
                dirtyMin_ = std::min(dirtyMin_, e.y);
                dirtyMax_ = std::max(dirtyMax_, e.y + e.h);
            }
        }
    }
    // Blank glyphs and ones that did not fit are stored too, with w and h 0, so they are not
    // rendered again before the next Reset.
    return entries_.emplace(key, e).first->second;
}

}  // namespace rifle
