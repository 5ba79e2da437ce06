#pragma once
// The thermal view switch: while `m_Enable` is on, the overlay object is
// shown and every enemy shows its glowing mesh (through `isThermalEffect`).
// The thermal button's controller writes `m_Enable` each frame; the weapon
// switches it off in any frame its sights find the last enemy needed.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"

class CameraEffect : public rifle::Component {
public:
    bool m_Enable = true;
    rifle::Ref<rifle::GameObject> nightVision;

    // Late, so that every write of the frame (button, weapon) is seen.
    void LateUpdate() override;

    static void Describe(rifle::TypeInfo<CameraEffect>& t);
};
