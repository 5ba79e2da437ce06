#pragma once
// The AdMob wrapper's scene component: at its start step it initialises
// the SDK with the configured application id (when one is set) and requests
// the first interstitial. It survives scene loads; a copy made by a later
// load of its scene removes itself at once, before its start step.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class AdMobWrapper : public Component {
public:
    static inline AdMobWrapper* Instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<AdMobWrapper>& t);
};

}  // namespace rifle
