#pragma once
// On each enemy: shows its glowing thermal mesh instead of its body while
// thermal view is on, and its body again when it goes off. Either may be a
// skinned or a plain mesh renderer.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/Renderer.h"

class ThermalVissionListner : public rifle::Component {
public:
    rifle::Ref<rifle::Renderer> body;
    rifle::Ref<rifle::Renderer> body_thermal;
    bool isMaterialChange = false;

    // Late, after the switch has published this frame's state.
    void LateUpdate() override;

    static void Describe(rifle::TypeInfo<ThermalVissionListner>& t);
};
