#pragma once
// The thermal button and its energy: 10 s of thermal view a mission,
// spent only while the view is on, never refilled. The gauge shows what is
// left; once it is empty the view stays off and the button does nothing.
// Switching on with the zoom slider at its resting 10 puts it at 20, so the
// weapon zooms in with the view. Unwired, it takes the scene's CameraEffect
// and InputControl and the AudioSource on its own object.

#include "combat/CameraEffect.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/InputControl.h"
#include "platform/ui/Image.h"

class ThermalController : public rifle::Component {
public:
    static constexpr float kZoomRest = 10.0f;
    static constexpr float kZoomThermal = 20.0f;

    rifle::Ref<rifle::Image> thermalImage;
    bool isClick = false;
    float totalThermalAmount = 10.0f;
    float currentThermalAmount = 10.0f;
    rifle::Ref<CameraEffect> cameraEffect;
    rifle::Ref<rifle::InputControl> inputControl;
    rifle::Ref<rifle::AudioSource> source;
    rifle::AudioClipRef soundVisionOn;
    rifle::AudioClipRef soundVisionOf;

    void IsThermalBtn();

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<ThermalController>& t);

private:
    float Fill() const;
};
