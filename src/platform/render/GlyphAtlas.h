#pragma once
// Glyph coverage packed into one 8-bit image for the renderer, rasterised
// through the font loader on first use at each pixel size. Shelves fill
// from the top; when the page is full it starts over (the renderer re-uploads
// it whole), so a long session with many sizes never grows without bound.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/Font.h"

namespace rifle {

class GlyphAtlas {
public:
    static constexpr int kSize = 1024;

    struct Entry {
        int x = 0, y = 0, w = 0, h = 0;  // in the page, y from the top
        Vec2 origin{0, 0};               // bitmap top-left from the pen, y up
        float advance = 0;
    };

    GlyphAtlas();

    // The glyph at `pixelSize` (whole pixels), rasterised now if need be.
    const Entry& Get(const Font& font, char32_t codepoint, int pixelSize);

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Rows changed since the last MarkUploaded (whole page after a reset).
    bool dirty() const { return dirtyMax_ > dirtyMin_; }
    int dirtyMinRow() const { return dirtyMin_; }
    int dirtyMaxRow() const { return dirtyMax_; }
    void MarkUploaded();
    // Starts over when more than `fraction` of the page is used; call
    // between frames so no glyph of the frame being built moves.
    void TrimIfFull(float fraction = 0.85f);
    int resets() const { return resets_; }

private:
    struct Key {
        const Font* font;
        char32_t codepoint;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.font) ^ (static_cast<size_t>(k.codepoint) * 0x9E3779B1u) ^
                   (static_cast<size_t>(k.size) << 40);
        }
    };
    void Reset();

    std::vector<std::uint8_t> pixels_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyMin_ = 0, dirtyMax_ = 0;
    int resets_ = 0;
};

}  // namespace rifle
