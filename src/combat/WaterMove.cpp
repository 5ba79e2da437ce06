/*
 * Sets a material's texture offset from the game clock on each fixed step, after Start has settled
 * which material to use.
 */
#include "combat/WaterMove.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"

using namespace rifle;

RIFLEMAN_COMPONENT(WaterMove);

void WaterMove::Describe(TypeInfo<WaterMove>& t) {
    t.field("scrollSpeed", &WaterMove::scrollSpeed)
        .field("scrollSpeed2", &WaterMove::scrollSpeed2)
        .field("material", &WaterMove::material);
}

void WaterMove::Start() {
    if (material) return;
    if (Renderer* r = GetComponent<Renderer>()) material = r->sharedMaterial();
}

void WaterMove::FixedUpdate() {
    if (!material) return;
    float t = static_cast<float>(Time::time);
    float offset = t * scrollSpeed;
    float offset2 = t * scrollSpeed2;
    // The second speed drives x and the first, negated, drives y: at 10 s with both 0.9 the offset
    // is (9, -9).
    material->SetMainTextureOffset(Vec2(offset2, -offset));
}
