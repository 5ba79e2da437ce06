/*
 * Rebuilds the UI's triangles and batches from nothing on each Paint. Paint sorts the root
 * canvases and walks each one's object tree; PaintTree passes the frame and clip down as arguments
 * and leaves the current clip and turn in members for the drawing helpers. Use picks the batch
 * from the texture and that clip, and Quad, Fan and Triangle then append to the last batch, so the
 * clip must be set before Use, and Use called before anything is drawn. The focus frame and the
 * screen labels come after all canvases and so lie on top.
 */
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiSystem.h"

namespace rifle {
namespace {

constexpr float kPi = 3.14159265358979f;

// Clamping comes first because a value outside 0 to 1 would not fit a byte. Rounding is to the
// nearest step: 0.5 becomes 127.5 and then 128.
void ToBytes(const Color& c, std::uint8_t out[4]) {
    out[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
    out[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
    out[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
    out[3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255));
}

// Rects that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30 give
// a start of 20 and a size of max(10 - 20, 0) = 0.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    return UiRect{lo, glm::max(hi - lo, Vec2(0, 0))};
}

// Where a ray from p (inside or on r) along `dir` leaves r.
Vec2 RayToRect(Vec2 p, Vec2 dir, const UiRect& r) {
    float t = 1e30f;
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to an axis never reaches that axis's edges, and dividing by its near-zero
        // component would blow up. The other axis then decides alone.
        if (std::fabs(dir[axis]) < 1e-6f) continue;
        float bound = dir[axis] > 0 ? r.max()[axis] : r.min[axis];
        float k = (bound - p[axis]) / dir[axis];
        // The nearest edge ahead is where the ray leaves. A point on an edge with the ray pointing
        // outward gets k = 0 and stays where it is, which happens when a pie's pivot lies on the
        // rect's border.
        if (k >= 0) t = std::min(t, k);
    }
    return t < 1e29f ? p + dir * t : p;
}

}  // namespace

void UiPainter::Paint() {
    vertices_.clear();
    batches_.clear();
    turn_ = Turn{};
    turned_ = false;
    UiSystem* ui = GetSystem<UiSystem>();
    // The lists are already cleared here, so without a UI system the result is an empty frame and
    // not the previous one.
    if (!ui) return;
    sorted_.clear();
    for (Canvas* c : ui->canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) sorted_.push_back(c);
    // Low sortOrder first; ties keep enable order, so the last enabled is on top.
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    Selectable* focus = UiNavigator::Focused();
    focus_ = focus && focus->IsInteractable() ? focus->gameObject() : nullptr;
    // PaintTree sets this only when it reaches the focused object, so a focus that is inactive or
    // outside the painted canvases gets no frame.
    focusPainted_ = false;
    for (Canvas* c : sorted_) PaintTree(c->gameObject(), c->RootFrame(), false, UiRect{});
    if (focusPainted_) PaintFocusFrame();
    PaintScreenLabels();
}

// The keyboard and controller focus: a gold frame round the widget, over
// everything of its canvas.
void UiPainter::PaintFocusFrame() {
    // The last object painted leaves its clip behind. It has to be dropped before Use, which
    // copies the clip into the batch.
    clip_ = false;
    turned_ = false;
    Use(UiTexture::White, nullptr);
    static const std::uint8_t kGold[4] = {255, 200, 60, 255};
    const float w = 3;
    // The bars lie outside the widget: a rect from (100, 20) to (200, 50) gets a frame from (97,
    // 17) to (203, 53). They overlap at the corners, which does not show because the colour is
    // opaque.
    const Vec2 lo = focusRect_.min - Vec2(w), hi = focusRect_.max() + Vec2(w);
    Quad(lo, Vec2(hi.x, lo.y + w), Vec2(0), Vec2(1), kGold);
    Quad(Vec2(lo.x, hi.y - w), hi, Vec2(0), Vec2(1), kGold);
    Quad(lo, Vec2(lo.x + w, hi.y), Vec2(0), Vec2(1), kGold);
    Quad(Vec2(hi.x - w, lo.y), hi, Vec2(0), Vec2(1), kGold);
}

void UiPainter::PaintScreenLabels() {
    ScreenText* labels = GetSystem<ScreenText>();
    if (!labels || !defaultFont_) return;
    const float screenHeight = static_cast<float>(Screen::height());
    Text scratch;
    for (const ScreenText::Label& l : labels->labels()) {
        scratch.text = l.text;
        scratch.color = l.color;
        scratch.alignment = l.alignment;
        scratch.fontSize = l.fontSize;
        clip_ = false;
        // Labels measure y from the top of the screen, the painter from the bottom. On a screen
        // 1080 high, a label at y = 10 with height 20 spans 1050 to 1070.
        const UiRect rect{Vec2(l.x, screenHeight - l.y - l.height), Vec2(l.width, l.height)};
        PaintText(scratch, rect, static_cast<float>(l.fontSize), *defaultFont_);
    }
}

// Makes the last batch fit the given texture and the current clip. Consecutive draws with the same
// state share one batch; a change starts a new one, so painting order is kept even when a texture
// comes back later.
void UiPainter::Use(UiTexture tex, const std::shared_ptr<Sprite>* spriteRef, const std::string* cameraTexture) {
    const Sprite* sprite = spriteRef ? spriteRef->get() : nullptr;
    static const std::string kNone;
    const std::string& named = cameraTexture ? *cameraTexture : kNone;
    if (!batches_.empty()) {
        UiBatch& b = batches_.back();
        if (b.texture == tex && b.sprite.get() == sprite && b.cameraTexture == named && b.clip == clip_ &&
            (!clip_ || b.clipRect == clipRect_))
            return;
        // Nothing was drawn into this batch yet, so it is relabelled instead of left behind empty.
        // Its `first` still holds, since no vertex was added after it was opened.
        if (b.count == 0) {
            b.texture = tex;
            b.sprite = sprite ? *spriteRef : nullptr;
            b.cameraTexture = named;
            b.clip = clip_;
            b.clipRect = clipRect_;
            return;
        }
    }
    UiBatch b;
    b.texture = tex;
    b.cameraTexture = named;
    if (sprite) b.sprite = *spriteRef;
    b.first = static_cast<int>(vertices_.size());
    b.clip = clip_;
    b.clipRect = clipRect_;
    batches_.push_back(b);
}

// The vertices come by value because the turn changes them in place: Fan passes the same centre
// and edge vertices to several triangles, and references would turn them again each time.
void UiPainter::Triangle(UiVertex a, UiVertex b, UiVertex c) {
    if (turned_)
        for (UiVertex* v : {&a, &b, &c}) {
            const Vec2 p = turn_.Apply(Vec2(v->x, v->y));
            v->x = p.x;
            v->y = p.y;
        }
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    batches_.back().count += 3;
}

// uvLo belongs to the corner `lo` and uvHi to `hi`, and v may run downward between them. Quads
// without area are dropped here, so callers can pass collapsed slices or empty bars.
void UiPainter::Quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const std::uint8_t* c) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    auto v = [&](float x, float y, float u, float w) { return UiVertex{x, y, u, w, c[0], c[1], c[2], c[3]}; };
    UiVertex a = v(lo.x, lo.y, uvLo.x, uvLo.y), b = v(hi.x, lo.y, uvHi.x, uvLo.y), d = v(hi.x, hi.y, uvHi.x, uvHi.y),
             e = v(lo.x, hi.y, uvLo.x, uvHi.y);
    Triangle(a, b, d);
    Triangle(a, d, e);
}

// `parent` is the frame this object is laid out in, and `clip` with `clipRect` what its ancestors'
// masks allow. An inactive object ends the walk for its whole subtree.
void UiPainter::PaintTree(GameObject* go, const UiFrame& parent, bool clip, UiRect clipRect) {
    if (!go->activeInHierarchy()) return;
    static const TypeDesc* const kRect = TypeRegistry::Of<RectTransform>();
    static const TypeDesc* const kCanvas = TypeRegistry::Of<Canvas>();
    static const TypeDesc* const kMask = TypeRegistry::Of<RectMask>();
    static const TypeDesc* const kImage = TypeRegistry::Of<Image>();
    static const TypeDesc* const kText = TypeRegistry::Of<Text>();
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask* mask = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    // One pass over the components finds all five kinds by comparing type pointers, instead of one
    // lookup per kind. The first live component of a kind is used.
    for (const auto& c : go->components()) {
        if (c->IsDestroyed()) continue;
        const TypeDesc* t = c->type();
        if (t == kRect && !rect) rect = static_cast<RectTransform*>(c.get());
        else if (t == kCanvas && !canvas) canvas = static_cast<Canvas*>(c.get());
        else if (t == kMask && !mask) mask = static_cast<RectMask*>(c.get());
        else if (t == kImage && !image) image = static_cast<Image*>(c.get());
        else if (t == kText && !text) text = static_cast<Text*>(c.get());
    }
    const bool rootCanvas = canvas && canvas->isRootCanvas();
    // A root canvas starts a frame of its own, a rect is laid out in its parent's frame, and an
    // object with neither hands the parent's frame on to its children unchanged.
    UiFrame frame = rootCanvas ? canvas->RootFrame() : rect ? rect->FrameIn(parent) : parent;
    UiRect screen = frame.ToScreen(frame.rect);
    if (go == focus_ && rect) {
        focusRect_ = screen;
        focusPainted_ = true;
    }
    // A turn about z, about the rect's pivot, for this object and its subtree.
    const Turn outerTurn = turn_;
    const bool outerTurned = turned_;
    const Quat& q = go->transform()->localRotation();
    if (rect && !rootCanvas && q.z != 0) {
        // The twist about z; turns about x and y have no meaning on a flat canvas.
        const float angle = 2 * std::atan2(q.z, q.w);
        // The half angle comes from z and w: a quarter turn has both at about 0.707, atan2 gives
        // 45 degrees, doubled to 90. A negligible angle leaves the outer turn as it is.
        if (std::fabs(angle) > 1e-6f) {
            const Vec2 pivot = screen.min + screen.size * rect->pivot;
            // The offsets keep the pivot in place. With pivot (120, 110) and 90 degrees, c = 0 and
            // s = 1 give tx = 230 and ty = -10: (120, 110) maps to itself, and (140, 110) to (120,
            // 130), a counter-clockwise turn.
            const float c = std::cos(angle), s = std::sin(angle);
            // Local turn: p' = R (p - pivot) + pivot; then the outer one.
            Turn local{c, -s, s, c, pivot.x - (c * pivot.x - s * pivot.y), pivot.y - (s * pivot.x + c * pivot.y)};
            const Turn& o = outerTurn;
            // The product applies the local turn first and the outer one second. The rects are
            // computed unturned, so the local pivot is only right before the outer turn has moved
            // anything.
            turn_ = Turn{o.m00 * local.m00 + o.m01 * local.m10, o.m00 * local.m01 + o.m01 * local.m11,
                         o.m10 * local.m00 + o.m11 * local.m10, o.m10 * local.m01 + o.m11 * local.m11,
                         o.m00 * local.tx + o.m01 * local.ty + o.tx, o.m10 * local.tx + o.m11 * local.ty + o.ty};
            turned_ = true;
        }
    }
    if (mask && mask->isActiveAndEnabled()) {
        UiRect box = screen;
        if (turned_) {
            Vec2 lo(1e30f), hi(-1e30f);
            for (Vec2 corner : {screen.min, Vec2(screen.max().x, screen.min.y), screen.max(), Vec2(screen.min.x, screen.max().y)}) {
                const Vec2 p = turn_.Apply(corner);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            box = UiRect{lo, hi - lo};
        }
        // Nested masks can only narrow the clip. This runs before the object's own image and text
        // are painted, so a mask cuts those as well as its children.
        clipRect = clip ? Intersect(clipRect, box) : box;
        clip = true;
    }
    // Set just before painting and not restored afterwards: each child sets both again from its
    // arguments, so what a deeper subtree leaves here does not reach its siblings.
    clip_ = clip;
    clipRect_ = clipRect;
    if (rect) {
        if (image && image->isActiveAndEnabled()) PaintImage(*image, screen);
        if (text && text->isActiveAndEnabled() && !text->text.empty()) {
            const Font* font = text->font ? text->font.get() : defaultFont_.get();
            // The font size is in canvas units, and the frame's scale turns it into screen pixels:
            // size 20 at scale 1.5 is laid out at 30.
            if (font) PaintText(*text, screen, static_cast<float>(text->fontSize) * frame.scale.y, *font);
        }
    }
    for (Transform* child : go->transform()->children()) PaintTree(child->gameObject(), frame, clip, clipRect);
    // Unlike the clip, the turn is accumulated in members, so it must be put back or the next
    // sibling would inherit this object's rotation.
    turn_ = outerTurn;
    turned_ = outerTurned;
}

void UiPainter::PaintImage(const Image& img, const UiRect& r) {
    std::uint8_t c[4];
    ToBytes(img.drawColor(), c);
    // Alpha is tested after rounding to a byte, so a colour too faint for one step adds no
    // triangles. The size test also keeps the divisions below away from zero.
    if (c[3] == 0 || r.size.x <= 0 || r.size.y <= 0) return;
    if (!img.cameraTexture.empty()) {
        // A camera's picture, rows bottom first, over the whole rect.
        Use(UiTexture::Camera, nullptr, &img.cameraTexture);
        Quad(r.min, r.max(), Vec2(0, 0), Vec2(1, 1), c);
        return;
    }
    const Sprite* sprite = img.sprite && img.sprite->width > 0 ? img.sprite.get() : nullptr;
    Use(sprite ? UiTexture::Sprite : UiTexture::White, sprite ? &img.sprite : nullptr);
    UiRect box = r;
    if (sprite && img.preserveAspect) {
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        // The largest box of the sprite's shape that fits, centred. A 200 by 100 sprite (aspect 2)
        // in a 300 by 300 rect is limited by the width and becomes 300 by 150, leaving 75 above
        // and below.
        Vec2 size = r.size.x / r.size.y > aspect ? Vec2(r.size.y * aspect, r.size.y) : Vec2(r.size.x, r.size.x / aspect);
        box = UiRect{r.center() - size * 0.5f, size};
    }
    // Sprites are stored top row first; v = 0 is the top.
    Vec2 uvLo(0, 1), uvHi(1, 0);
    const float fill = img.fillAmount();
    switch (img.type) {
        case ImageType::Filled:
            if (fill <= 0) return;
            if (img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical) {
                int axis = img.fillMethod == FillMethod::Horizontal ? 0 : 1;
                Vec2 lo = box.min, hi = box.max(), tlo = uvLo, thi = uvHi;
                // Origin 0 grows from the left or bottom, other values from the right or top. The
                // texture is cut with the bar, not squeezed: a box 200 wide at fill 0.25 ends at
                // 50 with u = 0.25, or from the other side starts at 150 with u = 0.75.
                if (img.fillOrigin == 0) {
                    hi[axis] = lo[axis] + box.size[axis] * fill;
                    thi[axis] = tlo[axis] + (thi[axis] - tlo[axis]) * fill;
                } else {
                    lo[axis] = hi[axis] - box.size[axis] * fill;
                    tlo[axis] = thi[axis] - (thi[axis] - tlo[axis]) * fill;
                }
                Quad(lo, hi, tlo, thi, c);
                return;
            }
            // A full pie is the whole box, so the plain quad at the end draws it without a fan.
            if (fill >= 1) break;
            {
                // Pies turn about the centre (360), an edge's middle (180) or a corner (90).
                Vec2 pivot = box.center();
                float start = 0, range = 2 * kPi;
                // The mask keeps the index within the four-entry tables for any origin: 4 wraps to
                // 0.
                int o = img.fillOrigin & 3;
                if (img.fillMethod == FillMethod::Radial360) {
                    const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
                    start = starts[o];
                } else if (img.fillMethod == FillMethod::Radial180) {
                    range = kPi;
                    const Vec2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
                    const float cw[4] = {kPi, kPi / 2, 0, -kPi / 2};
                    pivot = box.min + pivots[o] * box.size;
                    start = cw[o];
                } else {
                    range = kPi / 2;
                    const Vec2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
                    const float cw[4] = {kPi / 2, 0, -kPi / 2, kPi};
                    pivot = box.min + pivots[o] * box.size;
                    start = cw[o];
                }
                // Clockwise turns the angle down from the start; the other way
                // fills up from the far end of a 90 or 180 wedge.
                float sweep = range * fill;
                // A 180 pie from the bottom starts at 180 degrees. Half filled clockwise it sweeps
                // down to 90, covering the left half; the other way it starts at 0 and sweeps up
                // to 90, covering the right half.
                if (img.fillClockwise) sweep = -sweep;
                else if (img.fillMethod != FillMethod::Radial360) start -= range;
                Vec2 uvPivot((pivot.x - box.min.x) / box.size.x, 1 - (pivot.y - box.min.y) / box.size.y);
                Fan(pivot, uvPivot, box, start, sweep, c);
            }
            return;
        case ImageType::Sliced:
            if (sprite && (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0)) {
                const Vec4 bd = sprite->border;  // left, bottom, right, top (pixels)
                const float sw = static_cast<float>(sprite->width), sh = static_cast<float>(sprite->height);
                // Borders keep their pixel size unless the box is too small, and then shrink
                // together. Borders of 20 and 20 in a box 30 wide give 0.75, so both become 15 and
                // meet without overlapping. The inner max avoids dividing by zero when one axis
                // has no border.
                float scale = std::min(1.0f, std::min(box.size.x / std::max(1.0f, bd.x + bd.z), box.size.y / std::max(1.0f, bd.y + bd.w)));
                const float xs[4] = {box.min.x, box.min.x + bd.x * scale, box.max().x - bd.z * scale, box.max().x};
                const float ys[4] = {box.min.y, box.min.y + bd.y * scale, box.max().y - bd.w * scale, box.max().y};
                const float us[4] = {0, bd.x / sw, 1 - bd.z / sw, 1};
                // ys runs from bottom to top while v = 0 is the sprite's top row, so these go from
                // 1 down to 0 and the bottom border comes first.
                const float vs[4] = {1, 1 - bd.y / sh, bd.w / sh, 0};
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
                return;
            }
            break;
        default:
            break;
    }
    // Plain images, full pies and sliced images without a border all end here, as one quad over
    // the box.
    Quad(box.min, box.max(), uvLo, uvHi, c);
}

// Draws the wedge as triangles from the pivot to points on the rect's border, found by casting a
// ray at each angle. A sweep of 45 degrees takes 5 steps of 9 degrees; the sign of `sweep` gives
// the direction.
void UiPainter::Fan(Vec2 pivot, Vec2 uvPivot, const UiRect& r, float start, float sweep, const std::uint8_t* c) {
    // Steps of at most 10 degrees, plus every corner passed, so the wedge
    // follows the rect's edges exactly.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 18))));
    auto at = [&](float a) {
        Vec2 p = RayToRect(pivot, Vec2(std::cos(a), std::sin(a)), r);
        return UiVertex{p.x, p.y, (p.x - r.min.x) / r.size.x, 1 - (p.y - r.min.y) / r.size.y, c[0], c[1], c[2], c[3]};
    };
    UiVertex centre{pivot.x, pivot.y, uvPivot.x, uvPivot.y, c[0], c[1], c[2], c[3]};
    UiVertex prev = at(start);
    for (int i = 1; i <= steps; ++i) {
        float a0 = start + sweep * static_cast<float>(i - 1) / static_cast<float>(steps);
        float a1 = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        // A corner between a0 and a1 splits the step.
        for (Vec2 corner : {r.min, Vec2(r.max().x, r.min.y), r.max(), Vec2(r.min.x, r.max().y)}) {
            Vec2 d = corner - pivot;
            // A quarter pie's pivot is itself a corner, and a corner at no distance has no angle.
            if (glm::length(d) < 1e-4f) continue;
            // atan2 answers within -180 to 180 degrees, but a sweep can run past that. For a step
            // from 220 to 230 degrees, a corner at -135 is raised by 360 to 225 and splits the
            // step.
            float ca = std::atan2(d.y, d.x);
            // The corner's angle brought into the step's span.
            float lo = std::min(a0, a1), hi = std::max(a0, a1);
            while (ca < lo) ca += 2 * kPi;
            while (ca > hi) ca -= 2 * kPi;
            // The comparison is strict because a corner exactly at a step's end is already one of
            // the fan's points and would only add an empty triangle.
            if (ca > lo && ca < hi) {
                UiVertex v = at(ca);
                Triangle(centre, prev, v);
                prev = v;
            }
        }
        UiVertex next = at(a1);
        Triangle(centre, prev, next);
        prev = next;
    }
}

// Works in two passes: the first splits the text into lines_ with their widths, the second places
// the glyphs, since alignment needs the width of a line and the number of lines beforehand. It
// draws under the clip and turn in force.
void UiPainter::PaintText(const Text& t, const UiRect& rect, float pixelSize, const Font& font) {
    std::uint8_t c[4];
    ToBytes(t.drawColor(), c);
    if (c[3] == 0) return;
    // Glyphs are fetched at a whole pixel size of at least 1, and kerning and line metrics use the
    // same rounded size so that measuring and drawing agree.
    const int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
    const float size = static_cast<float>(px);
    const std::string& s = t.text;
    // Word wrap to the rect's width; '\n' always breaks.
    lines_.clear();
    const float maxWidth = rect.size.x + 0.5f;
    size_t lineStart = 0, lastBreak = std::string::npos;
    float width = 0, widthAtBreak = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < s.size();) {
        size_t at = i;
        char32_t cp = NextCodepoint(s, i);
        if (cp == '\n') {
            lines_.push_back({lineStart, at, width});
            lineStart = i;
            width = 0;
            prev = 0;
            lastBreak = std::string::npos;
            continue;
        }
        if (cp == ' ') {
            lastBreak = at;
            widthAtBreak = width;
        }
        float adv = atlas_.Get(font, cp, px).advance + (prev ? font.Kerning(prev, cp, size) : 0);
        // Spaces never force a wrap, and a word with no usable space before it runs on past the
        // rect. With glyphs 10 wide and no kerning, "go home now" in 70 pixels breaks at the n:
        // the line keeps "go home" at width 70, and the space is dropped.
        if (width + adv > maxWidth && cp != ' ' && lastBreak != std::string::npos && lastBreak > lineStart) {
            lines_.push_back({lineStart, lastBreak, widthAtBreak});
            lineStart = lastBreak + 1;
            lastBreak = std::string::npos;
            // Measure again from the new line start up to here.
            width = 0;
            prev = 0;
            // `i` is already past the current character, so this measures it too, and the loop
            // goes on without adding it again. No space can lie in this stretch, as lastBreak was
            // the latest one.
            for (size_t k = lineStart; k < i;) {
                char32_t q = NextCodepoint(s, k);
                width += atlas_.Get(font, q, px).advance + (prev ? font.Kerning(prev, q, size) : 0);
                prev = q;
            }
            continue;
        }
        width += adv;
        prev = cp;
    }
    // The rest is a line even when empty, so a trailing newline adds one line to the block's
    // height.
    lines_.push_back({lineStart, s.size(), width});

    const float lineHeight = font.LineHeight(size) * t.lineSpacing;
    const float ascent = font.Ascent(size);
    const float blockHeight = lineHeight * static_cast<float>(lines_.size());
    // For a rect from 100 to 200 and a block 40 high, anchor.y of 1 puts the top at 200, 0.5 at
    // 170 and 0 at 140. A block taller than the rect spills over on the side away from its anchor.
    const Vec2 anchor = AnchorPoint(t.alignment);
    // Top of the block: upper aligns to the rect's top, lower to its bottom.
    float top = rect.max().y - (rect.size.y - blockHeight) * (1 - anchor.y);
    Use(UiTexture::Glyphs, nullptr);
    const float inv = 1.0f / static_cast<float>(GlyphAtlas::kSize);
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        float penX = std::round(rect.min.x + (rect.size.x - line.width) * anchor.x);
        float baseline = std::round(top - ascent - lineHeight * static_cast<float>(li));
        prev = 0;
        for (size_t i = line.begin; i < line.end;) {
            char32_t cp = NextCodepoint(s, i);
            if (prev) penX += font.Kerning(prev, cp, size);
            const GlyphAtlas::Entry& g = atlas_.Get(font, cp, px);
            // Glyphs without pixels draw nothing but still advance the pen.
            if (g.w > 0) {
                // Only the drawn position is rounded. penX keeps its fraction, so rounding errors
                // do not add up along the line.
                Vec2 lo(std::round(penX) + g.origin.x, baseline + g.origin.y - static_cast<float>(g.h));
                Vec2 hi = lo + Vec2(static_cast<float>(g.w), static_cast<float>(g.h));
                // The quad's lower edge takes the larger v, because a glyph's rows in the atlas
                // run from its top downward.
                Quad(lo, hi, Vec2(static_cast<float>(g.x), static_cast<float>(g.y + g.h)) * inv,
                     Vec2(static_cast<float>(g.x + g.w), static_cast<float>(g.y)) * inv, c);
            }
            penX += g.advance;
            prev = cp;
        }
    }
}

}  // namespace rifle
