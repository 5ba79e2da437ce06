/*
 * Refreshes the process-wide ad switches and priority slots, then passes the entered identifiers
 * on to the ad networks. Awake picks remote or offline values once, from the reachability at that
 * moment, and both branches write the same eight statics. AppLovin's key is only parked in a
 * static for Lovin to use later, while the video network and AdMob are set up directly.
 */
#include "ads/AdsIds.h"

#include "ads/Lovin.h"
#include "platform/adnetworks/RemoteSettings.h"
#include "platform/adnetworks/VideoAdNetwork.h"
#include "platform/engine/Application.h"

using namespace rifle;

RIFLEMAN_COMPONENT(AdsIds);

void AdsIds::Describe(TypeInfo<AdsIds>& t) {
    t.field("bannerPosition", &AdsIds::bannerPosition)
        .field("bannerSize", &AdsIds::bannerSize)
        .field("chartboostId", &AdsIds::chartboostId)
        .field("chartboostSignature", &AdsIds::chartboostSignature)
        .field("adAppId", &AdsIds::adAppId)
        .field("adMobBanner", &AdsIds::adMobBanner)
        .field("adMobInterstitial", &AdsIds::adMobInterstitial)
        .field("applovinSdkKey", &AdsIds::applovinSdkKey)
        .field("videoAdNetworkId", &AdsIds::videoAdNetworkId)
        .staticField("AdPriority0", &AdsIds::AdPriority0)
        .staticField("AdPriority1", &AdsIds::AdPriority1)
        .staticField("AdPriority2", &AdsIds::AdPriority2)
        .staticField("AdPriority3", &AdsIds::AdPriority3)
        .staticField("AdPriority4", &AdsIds::AdPriority4)
        .staticField("CB_Promotion", &AdsIds::CB_Promotion)
        .staticField("BannerView", &AdsIds::BannerView)
        .staticField("AdsOn", &AdsIds::AdsOn)
        .staticField("adsCount", &AdsIds::adsCount);
}

void AdsIds::Awake() {
    // Every field is overwritten on every run; there is no merge.
    if (Application::InternetReachability() != NetworkReachability::NotReachable) {
        // The second argument is the fallback for a key the remote settings do not hold. These
        // fallbacks equal the offline values, so an unset key gives the same result as no network:
        // slot 0 holds code 0, slot 1 code 1, and so on.
        AdPriority0 = RemoteSettings::GetInt("AdPriority0", 0);
        AdPriority1 = RemoteSettings::GetInt("AdPriority1", 1);
        AdPriority2 = RemoteSettings::GetInt("AdPriority2", 2);
        AdPriority3 = RemoteSettings::GetInt("AdPriority3", 3);
        AdPriority4 = RemoteSettings::GetInt("AdPriority4", 4);
        CB_Promotion = RemoteSettings::GetBool("CB_promotion", false);
        BannerView = RemoteSettings::GetBool("BannerView", false);
        AdsOn = RemoteSettings::GetBool("AdsOn", false);
    } else {
        // The statics outlive a scene, so they are written here too; otherwise values fetched by
        // an earlier online run would stay in force.
        AdPriority0 = 0;
        AdPriority1 = 1;
        AdPriority2 = 2;
        AdPriority3 = 3;
        AdPriority4 = 4;
        CB_Promotion = false;
        BannerView = false;
        AdsOn = false;
    }
    // Lovin hands it to the SDK at its own start step.
    Lovin::sdkKey = applovinSdkKey;
    VideoAdNetwork::Initialize(videoAdNetworkId, false);
    AdMob::Configure(AdMobSettings{adAppId, bannerPosition, bannerSize, adMobBanner, adMobInterstitial});
}
