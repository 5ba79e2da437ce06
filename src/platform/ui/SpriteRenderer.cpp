/*
 * Keeps the component in UiSystem's draw list while it is enabled, and works out its world box
 * from the sprite's unit size, pivot, flips and transform.
 */
#include "platform/ui/SpriteRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace rifle {

RIFLEMAN_COMPONENT(SpriteRenderer);

// The renderer draws the ones switched on.
void SpriteRenderer::OnEnable() {
    if (UiSystem* ui = GetSystem<UiSystem>()) ui->Add(this);
}

void SpriteRenderer::OnDisable() {
    if (UiSystem* ui = GetSystem<UiSystem>()) ui->Remove(this);
}

void SpriteRenderer::Describe(TypeInfo<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

SpriteRenderer::Bounds SpriteRenderer::bounds() const {
    const Transform* t = transform();
    if (!sprite) return Bounds{t->position(), Vec3(0, 0, 0)};
    Vec2 size = sprite->unitSize();
    Vec2 pivot = sprite->pivot;
    // Flipping mirrors the quad about the pivot.
    if (flipX) pivot.x = 1 - pivot.x;
    if (flipY) pivot.y = 1 - pivot.y;
    // A 2 by 1 unit sprite with pivot (0.5, 0) gets lo (-1, 0) and hi (1, 1).
    Vec2 lo = -pivot * size, hi = lo + size;
    Mat4 m = t->localToWorldMatrix();
    Vec3 mn(0), mx(0);
    const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
    for (int i = 0; i < 4; ++i) {
        Vec3 w = Vec3(m * Vec4(corners[i].x, corners[i].y, 0, 1));
        // The first corner seeds both extremes. Comparing it with the zero vectors instead would
        // stretch the box to the world origin.
        mn = i == 0 ? w : glm::min(mn, w);
        mx = i == 0 ? w : glm::max(mx, w);
    }
    return Bounds{(mn + mx) * 0.5f, mx - mn};
}

}  // namespace rifle
