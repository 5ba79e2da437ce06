/*
 * Draws a character's remaining health as a shrinking fill and a whole number. SetHealth is pushed
 * in by the owner when health changes, and LateUpdate turns the bar each frame. Set maxValue
 * before calling SetHealth, since the fill is a fraction of it.
 */
#include "platform/framework/EnemyHealthBar.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextMesh.h"

namespace rifle {

RIFLEMAN_COMPONENT(EnemyHealthBar);

void EnemyHealthBar::Describe(TypeInfo<EnemyHealthBar>& t) {
    t.field("fill", &EnemyHealthBar::fill)
        .field("label", &EnemyHealthBar::label)
        .field("maxValue", &EnemyHealthBar::maxValue)
        .field("showTime", &EnemyHealthBar::showTime)
        .operation("SetHealth", &EnemyHealthBar::SetHealth);
}

void EnemyHealthBar::SetHealth(float hitPoints) {
    const int shown = static_cast<int>(hitPoints);  // truncated, as the bar's label reads
    visible_ = showTime;
    if (fill) {
        Vec3 s = fill->localScale();
        if (fullWidth_ < 0) fullWidth_ = s.x;
        // A full width of 2 with 20 of 80 points gives 0.5. A maxValue of 0 empties the bar rather
        // than dividing by it.
        s.x = fullWidth_ * (maxValue > 0 ? std::clamp(hitPoints / maxValue, 0.0f, 1.0f) : 0.0f);
        fill->SetLocalScale(s);
    }
    if (label && (shown != shown_ || label->text.empty())) label->text = std::to_string(shown);
    shown_ = shown;
}

void EnemyHealthBar::LateUpdate() {
    if (showTime > 0) visible_ -= Time::deltaTime;
    if (Camera* cam = Camera::main()) {
        Vec3 to = transform()->position() - cam->transform()->position();
        // The direction runs from camera to bar; a near-zero one has no usable rotation and is
        // skipped.
        if (glm::dot(to, to) > 1e-6f) transform()->SetRotation(QuatLookRotation(to));
    }
}

}  // namespace rifle
