#pragma once
// Where the last blow against the player came from. The player's damage
// handling calls indicatorArrow with the attacker; every frame the angle
// from the player's heading to the incoming direction is kept in `angle`
// (degrees, -180 to 180, positive when the attacker is to the right), and
// the HUD's damage arrow turns by it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeInfo.h"

class IndicatorDamage : public rifle::Component {
public:
    rifle::Ref<rifle::Transform> player;  // the object tagged "Player" when unset
    bool useDirection = false;  // take the attacker's own forward axis as the incoming direction

    rifle::Ref<rifle::Transform> otherTransform;  // the last attacker
    float angle = 0.0f;
    float hitTime = -1;  // game time of the last blow, -1 before the first

    // The indicator the player's damage reaches: the registered one, else
    // the first in the loaded scenes (then kept). Null when there is none.
    static IndicatorDamage* GlobalRefrence();

    void indicatorArrow(rifle::Ref<rifle::Transform> obj);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Signed angle around world up from the horizontal part of `forward` to
    // the horizontal reverse of `incoming`.
    static float AngleTo(const rifle::Vec3& forward, const rifle::Vec3& incoming);

    static void Describe(rifle::TypeInfo<IndicatorDamage>& t);

private:
    rifle::Routine HitWindow();
    static inline rifle::Ref<IndicatorDamage> globalRefrence_;
};
