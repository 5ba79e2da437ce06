/*
 * Keeps the signed angle between the player's heading and the last attacker. indicatorArrow stores
 * who struck, and Update works the angle out afresh from both transforms, so it follows them as
 * they move.
 */
#include "mission/IndicatorDamage.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using namespace rifle;

RIFLEMAN_COMPONENT(IndicatorDamage);

void IndicatorDamage::Describe(TypeInfo<IndicatorDamage>& t) {
    t.field("player", &IndicatorDamage::player)
        .field("useDirection", &IndicatorDamage::useDirection)
        .field("otherTransform", &IndicatorDamage::otherTransform)
        .field("angle", &IndicatorDamage::angle)
        .field("hitTime", &IndicatorDamage::hitTime)
        .operation("indicatorArrow", &IndicatorDamage::indicatorArrow);
}

// Searches only while the kept reference is empty; since OnDestroy empties it, a later call can
// find another indicator.
IndicatorDamage* IndicatorDamage::GlobalRefrence() {
    if (!globalRefrence_) globalRefrence_ = FindObjectOfType<IndicatorDamage>();
    return globalRefrence_.get();
}

void IndicatorDamage::Start() {
    if (!player)
        if (GameObject* p = GameObject::FindWithTag("Player")) player = p->transform();
}

void IndicatorDamage::OnDestroy() {
    if (globalRefrence_.get() == this) globalRefrence_ = nullptr;
}

void IndicatorDamage::indicatorArrow(Ref<Transform> obj) {
    otherTransform = obj;
    hitTime = static_cast<float>(Time::time);
    if (gameObject()->activeInHierarchy()) StartCoroutine(HitWindow());
}

// Kept from the original timing of the hit flash; it holds no effect yet.
Routine IndicatorDamage::HitWindow() {
    co_await WaitForSeconds(0.0f);
    co_await WaitForSeconds(2.0f);
}

// Facing (0,0,1) with incoming (-1,0,0), the reverse is (1,0,0): the dot is 0, the cross's y is 1,
// and the result is +90, an attacker on the right.
float IndicatorDamage::AngleTo(const Vec3& forward, const Vec3& incoming) {
    const Vec3 from{forward.x, 0.0f, forward.z};
    const Vec3 to{-incoming.x, 0.0f, -incoming.z};
    const float lengths = glm::length(from) * glm::length(to);
    // A vector pointing straight up or down has no horizontal heading, so the answer is 0 rather
    // than a division by zero.
    if (lengths < 1e-12f) return 0.0f;
    const float cosine = glm::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    const float unsignedAngle = glm::degrees(std::acos(cosine));
    return glm::cross(from, to).y < 0.0f ? -unsignedAngle : unsignedAngle;
}

void IndicatorDamage::Update() {
    Transform* other = otherTransform.get();
    Transform* me = player.get();
    if (!other || !me) return;
    // Runs from attacker to player, the same sense as the forward axis of an attacker facing the
    // player; AngleTo reverses it.
    Vec3 d = useDirection ? other->forward() : me->position() - other->position();
    if (!useDirection) {
        const float len = glm::length(d);
        // With both at the same spot there is no direction, and the previous angle stands.
        if (len < 1e-6f) return;
        d /= len;
    }
    angle = AngleTo(me->forward(), d);
}
