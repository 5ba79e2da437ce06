#pragma once
// The damage-direction arrow: for a moment after each blow it stands on a
// ring around the crosshair on the attacker's side, turned by the
// indicator's angle (0 up: ahead; 90 right; 180 down: behind).

#include "mission/IndicatorDamage.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/RectTransform.h"

class DamageArrow : public rifle::Component {
public:
    rifle::Ref<IndicatorDamage> indicator;  // the scene's indicator when unset
    rifle::Ref<rifle::RectTransform> arrow;
    float radius = 120.0f;  // canvas units from the centre
    float showFor = 2.0f;   // seconds of game time after a blow

    void LateUpdate() override;

    static void Describe(rifle::TypeInfo<DamageArrow>& t);
};
