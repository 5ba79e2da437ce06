#pragma once
// The free-cash panel: four rewarded-video offers, each with its own view
// counter in saved data ("GetWatchVideo1".."GetWatchVideo4"). An offer pays
// its reward when its counter reaches exactly the views it requires, and
// its counter starts again from 0. Required views and rewards are scene
// values.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/adnetworks/ShowResult.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Text.h"
#include "state/SoundManager.h"

class WatchVideoStore : public rifle::Component {
public:
    static constexpr int kOffers = 4;
    static constexpr const char* kPlacement = "rewardedVideo";

    std::vector<int> numberOfvideo;  // views each offer requires
    std::vector<int> reward;         // coins each offer pays
    std::vector<rifle::Ref<rifle::Text>> watchvideoCount;
    std::vector<rifle::Ref<rifle::Text>> TotalWatchVideoText;
    std::vector<rifle::Ref<rifle::Text>> rewardText;
    rifle::Ref<rifle::Text> money;
    rifle::Ref<rifle::GameObject> videoStore;
    rifle::Ref<rifle::GameObject> mainPannel;
    rifle::Ref<rifle::GameObject> gunStore;
    rifle::Ref<rifle::GameObject> erroPanel;
    rifle::Ref<SoundManager> soundmanager;  // found in the scene at start

    // Holds the reward payment's offers slot while it lives.
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void BtnClick(const std::string& name);
    void Watch1Success();
    void Watch2Success();
    void Watch3Success();
    void Watch4Success();
    void ShowRewardedAd();
    // The video network's result; only a finished video pays.
    void HandleShowResult(rifle::ShowResult result);

    static void Describe(rifle::TypeInfo<WatchVideoStore>& t);

private:
    void WatchOffer(int offer);     // buttons "watc1".."watc4"
    void WatchSuccess(int offer);   // a finished video of offer 1..4
    void OpenPanel();
    void Cancel();
    void ErrorOk();
    void ShowMoney();
};
