/*
 * Shows the arrow while the indicator's last hit is younger than showFor, and places it by the
 * hit's angle every frame it is visible.
 */
#include "mission/DamageArrow.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using namespace rifle;

RIFLEMAN_COMPONENT(DamageArrow);

void DamageArrow::Describe(TypeInfo<DamageArrow>& t) {
    t.field("indicator", &DamageArrow::indicator)
        .field("arrow", &DamageArrow::arrow)
        .field("radius", &DamageArrow::radius)
        .field("showFor", &DamageArrow::showFor);
}

void DamageArrow::LateUpdate() {
    RectTransform* a = arrow.get();
    if (!a) return;
    if (!indicator) indicator = IndicatorDamage::GlobalRefrence();
    const IndicatorDamage* ind = indicator.get();
    const bool visible = ind && ind->hitTime >= 0 && Time::time - ind->hitTime < showFor;
    if (a->gameObject()->activeSelf() != visible) a->gameObject()->SetActive(visible);
    if (!visible) return;
    const float r = glm::radians(ind->angle);
    // Sine for x and cosine for y put 0 degrees at the top: 90 degrees with radius 120 gives (120,
    // 0). The rotation below is negated to turn the same way.
    a->anchoredPosition = Vec2(std::sin(r), std::cos(r)) * radius;
    a->transform()->SetLocalRotation(QuatAngleAxis(-ind->angle, kVecForward));
}
