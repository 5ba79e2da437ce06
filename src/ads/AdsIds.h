#pragma once
// The ad configuration: the network identifiers the designers enter, and the
// shared ad settings every ad component reads. The settings are static, one
// copy for the process; each time a scene holding AdsIds loads they are read
// again from the remote settings (or set to the offline values), before any
// component of that scene starts.

#include <string>

#include "platform/adnetworks/AdMob.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class AdsIds : public rifle::Component {
public:
    // Designer-set identifiers.
    rifle::BannerPosition bannerPosition = rifle::BannerPosition::Bottom;
    rifle::BannerSize bannerSize = rifle::BannerSize::Banner;
    std::string chartboostId;
    std::string chartboostSignature;
    std::string adAppId;
    std::string adMobBanner;
    std::string adMobInterstitial;
    std::string applovinSdkKey;
    std::string videoAdNetworkId;

    // Shared settings: network codes by priority (0 Chartboost, 1 AdMob,
    // 2 VideoAdNetwork, 3 AppLovin, 4 Vungle) and the switches.
    static inline int AdPriority0 = 0;
    static inline int AdPriority1 = 1;
    static inline int AdPriority2 = 2;
    static inline int AdPriority3 = 3;
    static inline int AdPriority4 = 4;
    static inline bool CB_Promotion = false;
    static inline bool BannerView = false;
    static inline bool AdsOn = false;
    static inline int adsCount = 0;

    // The configuration run.
    void Awake() override;

    static void Describe(rifle::TypeInfo<AdsIds>& t);
};
