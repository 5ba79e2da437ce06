#pragma once
// A manual ad test panel: one button operation per network call, and two
// sub-panels (`simple`, `rewarded`) to choose between. Its start caches a
// Chartboost interstitial at each location that has none, whether or not
// Chartboost is switched on.

#include "platform/adnetworks/ShowResult.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"

class ShowAds : public rifle::Component {
public:
    rifle::Ref<rifle::GameObject> simple;
    rifle::Ref<rifle::GameObject> rewarded;

    void Start() override;

    void ChartBoostMMEnd();
    void ChartBoostGLEnd();
    void ChartBoostStatic();
    void ChartBoost();
    void AdMobBanner();
    void HideAdMobBanner();
    void DestroyAdMobBanner();
    void AdMobInterstitial();
    void ShowAppLovin();
    void ShowAppLovinBanner();
    void HideAppLovinBanner();
    void DestroyAppLovinBanner();
    void ShowVungle();
    void ShowVideoAdNetwork();
    void EnableSimple();
    void EnableRewarded();
    void VungleRewarded();
    void ShowAppLovinRewarded();
    void ShowVideoAdNetworkRewardedAd();
    void ShowRewardedAd();
    // The rewarded video's result: logged, and a finished one paid after
    // its success line.
    static void HandleShowResult(rifle::ShowResult result);

    static void Describe(rifle::TypeInfo<ShowAds>& t);

private:
    void HideSubPanels();
};
