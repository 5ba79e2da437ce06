#pragma once
// Rectangles for UI layout. Screen space is pixels with the origin at the
// bottom-left corner and y up (the window client flips SDL's y); canvas
// space is the canvas's reference pixels, same orientation.

#include <algorithm>

#include "platform/engine/Math.h"

namespace rifle {

struct UiRect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Half-open, so two widgets sharing an edge never both claim a point
    // and a zero-size (scaled away) widget claims none.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
    bool operator==(const UiRect&) const = default;
};

// Where a rect transform lays out its children: its own rect, in the
// coordinates its siblings share, and the map from those coordinates to
// screen pixels (screen = offset + scale * p). Scales of the objects above
// are folded into the map, so a parent scaled to 0 hides and disarms its
// whole subtree.
struct UiFrame {
    UiRect rect;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};

    Vec2 ToScreen(Vec2 p) const { return offset + scale * p; }
    UiRect ToScreen(const UiRect& r) const {
        Vec2 a = ToScreen(r.min), b = ToScreen(r.max());
        Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return UiRect{lo, hi - lo};
    }
    // The same frame after scaling about `pivot` (in frame coordinates).
    UiFrame ScaledAbout(Vec2 pivot, Vec2 k) const {
        UiFrame f = *this;
        f.offset = offset + scale * pivot * (Vec2(1, 1) - k);
        f.scale = scale * k;
        return f;
    }
};

}  // namespace rifle
