#pragma once
// A body part (head, torso, limb) of a character: a blow to it goes to the
// owning AI's CharacterDamage, with the part's own body and force; the
// player's blows are first multiplied by damageMultiplier. A part with no
// owning AI (or one without CharacterDamage) only logs an error.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/Blow.h"

namespace rifle {

class AI;

class LocationDamage : public Component {
public:
    float damageMultiplier = 1.0f;
    float bodyForce = 2.0f;
    Ref<AI> aiComponent;  // the owning AI; found above when unset

    // The blow goes on with the part's body and bodyForce in place of its own.
    void ApplyDamage(const Blow& blow);
    AI* owner() const;

    void Awake() override;

    static void Describe(TypeInfo<LocationDamage>& t);
};

}  // namespace rifle
