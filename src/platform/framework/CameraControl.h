#pragma once
// The main camera's controller: names the player object (pickups find the
// player through it) and keeps the camera at the player's eyes when the
// camera is not the player's own child.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class CameraControl : public Component {
public:
    Ref<GameObject> playerObj;
    Ref<GameObject> eyes;         // followed when set and not a parent
    // The player named by the main camera's controller, or null.
    static GameObject* MainPlayer();

    void LateUpdate() override;

    static void Describe(TypeInfo<CameraControl>& t);
};

}  // namespace rifle
