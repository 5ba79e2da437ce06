#pragma once
// The planted C4 charge. It sounds its alarm from 6 s before the blast,
// goes quiet for the last second, and blows when the mission raises
// `C4Exlosion` (the blast itself is its ExplosiveObject), jolting the main
// camera about `originalPos` for `shakeDuration` seconds. Every frame it
// tells the mission whether the player stands beyond `Range` (`c4Area`).

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/ExplosiveObject.h"

class C4controller : public rifle::Component {
public:
    static constexpr float kAlarmAt = 6.0f;
    static constexpr float kSilentFrom = 1.0f;

    rifle::Ref<rifle::GameObject> player;  // found at start
    float Range = 10.0f;
    rifle::Ref<rifle::ExplosiveObject> ExplosiveObjectComponent;  // found at start
    rifle::Ref<rifle::Transform> camTransform;
    float shakeDuration = 0.0f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    rifle::AudioClipRef clip2;
    rifle::Ref<rifle::AudioSource> source;
    rifle::Vec3 originalPos{0, 0, 0};
    bool audioChange = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(rifle::TypeInfo<C4controller>& t);

private:
    void Shake();
    bool shaking_ = false;
    int lastArea_ = -1;  // -1 not yet told
};
