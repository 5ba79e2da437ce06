#pragma once
// Where the game hears from (on the camera). Spatial sources attenuate by
// their distance to the first enabled one and pan by its right-hand side;
// with none, every source is heard flat.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class AudioListenerComponent : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<AudioListenerComponent>&) {}
};

}  // namespace rifle
