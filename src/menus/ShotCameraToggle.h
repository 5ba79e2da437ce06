#pragma once
// The settings' "last-kill camera" switch: the toggle shows the saved
// choice whenever the panel shows, and a change of the toggle saves it
// (through SetShotCamera, the toggle's value-changed call).

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Toggle.h"

class ShotCameraToggle : public rifle::Component {
public:
    rifle::Ref<rifle::Toggle> toggle;

    void SetShotCamera(bool on);

    void OnEnable() override;

    static void Describe(rifle::TypeInfo<ShotCameraToggle>& t);
};
