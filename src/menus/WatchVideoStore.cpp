/*
 * Runs a panel of four rewarded-video offers, counting finished videos per offer in saved data and
 * paying coins when a count meets its target. A button name goes through BtnClick to WatchOffer,
 * which stores the offer number in GlobalConstant::watchVideo and asks an ad network for a video.
 * The result returns by another road: through RewardData, whose offers hook, filled in Awake,
 * calls WatchSuccess. Opening the panel freezes game time, and Cancel restores it unless isGunStor
 * is set.
 */
#include "menus/WatchVideoStore.h"

#include <unordered_map>

#include "menus/MenuUtil.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/adnetworks/VideoAdNetwork.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeScale.h"
#include "state/Coins.h"
#include "state/GlobalConstant.h"
#include "state/RewardData.h"

using namespace rifle;

RIFLEMAN_COMPONENT(WatchVideoStore);

void WatchVideoStore::Describe(TypeInfo<WatchVideoStore>& t) {
    t.field("numberOfvideo", &WatchVideoStore::numberOfvideo)
        .field("reward", &WatchVideoStore::reward)
        .field("watchvideoCount", &WatchVideoStore::watchvideoCount)
        .field("TotalWatchVideoText", &WatchVideoStore::TotalWatchVideoText)
        .field("rewardText", &WatchVideoStore::rewardText)
        .field("money", &WatchVideoStore::money)
        .field("videoStore", &WatchVideoStore::videoStore)
        .field("mainPannel", &WatchVideoStore::mainPannel)
        .field("gunStore", &WatchVideoStore::gunStore)
        .field("erroPanel", &WatchVideoStore::erroPanel)
        .operation("BtnClick", &WatchVideoStore::BtnClick)
        .operation("Watch1Success", &WatchVideoStore::Watch1Success)
        .operation("Watch2Success", &WatchVideoStore::Watch2Success)
        .operation("Watch3Success", &WatchVideoStore::Watch3Success)
        .operation("Watch4Success", &WatchVideoStore::Watch4Success)
        .operation("ShowRewardedAd", &WatchVideoStore::ShowRewardedAd)
        .operation("HandleShowResult", &WatchVideoStore::HandleShowResult);
}

namespace {

using Counter = int (GameData::*)() const;
using SetCounter = void (GameData::*)(int);
// Getters and setters are indexed by offer - 1 and must keep the same order: offer 3 uses entry 2
// of both tables, so it reads and writes WatchVideo3.
constexpr Counter kGet[WatchVideoStore::kOffers] = {&GameData::GetWatchVideo1, &GameData::GetWatchVideo2,
                                                    &GameData::GetWatchVideo3, &GameData::GetWatchVideo4};
constexpr SetCounter kSet[WatchVideoStore::kOffers] = {&GameData::SetWatchVideo1, &GameData::SetWatchVideo2,
                                                       &GameData::SetWatchVideo3, &GameData::SetWatchVideo4};

// An index past the end or an unset label is skipped, so a scene may wire fewer labels than there
// are offers.
void SetLabel(const std::vector<Ref<Text>>& labels, int i, const std::string& text) {
    if (i >= 0 && i < static_cast<int>(labels.size()))
        if (Text* t = labels[static_cast<size_t>(i)].get()) t->text = text;
}

// The caller picks the fallback for a missing entry: 0 where the number is shown or paid, -1 where
// it is compared with a counter.
int At(const std::vector<int>& v, int i, int otherwise) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : otherwise;
}

}  // namespace

namespace {

void ShowResultOf(ShowResult result) { RewardData::VideoResult(result); }

}  // namespace

void WatchVideoStore::Awake() {
    // The lambda holds a raw this, so the slot has to be cleared in OnDestroy before the panel's
    // memory goes.
    RewardData::Hooks().offers.Fill(this, {.watchSuccess = [this](int kind) { WatchSuccess(kind); }});
}

void WatchVideoStore::OnDestroy() { RewardData::Hooks().offers.Clear(this); }

void WatchVideoStore::Start() {
    GameData& data = menus::Data();
    for (int i = 0; i < kOffers; ++i) SetLabel(watchvideoCount, i, std::to_string((data.*kGet[i])()));
    ShowMoney();
    for (int i = 0; i < kOffers; ++i) SetLabel(TotalWatchVideoText, i, std::to_string(At(numberOfvideo, i, 0)));
    for (size_t i = 0; i < reward.size(); ++i) SetLabel(rewardText, static_cast<int>(i), "Cash  " + std::to_string(reward[i]));
    if (!reward.empty()) GlobalConstant::isGunStor = false;
    soundmanager = FindObjectOfType<SoundManager>();
}

void WatchVideoStore::ShowMoney() {
    if (Text* t = money.get()) t->text = std::to_string(menus::Data().GetCoins());
}

void WatchVideoStore::WatchOffer(int offer) {
    if (Application::InternetReachability() != NetworkReachability::NotReachable) {
        // ShowRewardedAd takes no offer number, so the choice is kept here before the video
        // starts. Offline, the previous value stays.
        GlobalConstant::watchVideo = offer;
        ShowRewardedAd();
    } else {
        menus::SetShown(erroPanel, true);
    }
}

void WatchVideoStore::OpenPanel() {
    TimeScale::Set("free-cash offers", 0.0f);
    GlobalConstant::isPause = true;
    menus::SetShown(videoStore, true);
    menus::SetShown(mainPannel, false);
    menus::Click(soundmanager);
    ShowMoney();
}

void WatchVideoStore::Cancel() {
    // With isGunStor set, just the panels are swapped, and pause and time scale stay as they are.
    // Otherwise the freeze made by OpenPanel is undone.
    if (GlobalConstant::isGunStor) {
        menus::SetShown(videoStore, false);
        menus::SetShown(gunStore, true);
    } else {
        GlobalConstant::isPause = false;
        TimeScale::Set("free-cash offers closed", 1.0f);
        menus::SetShown(videoStore, false);
        menus::SetShown(mainPannel, true);
    }
}

void WatchVideoStore::ErrorOk() { menus::SetShown(erroPanel, false); }

void WatchVideoStore::BtnClick(const std::string& name) {
    // The table is built on first use and shared by every panel; a name not
    // in it does nothing, not even a sound.
    static const std::unordered_map<std::string, void (WatchVideoStore::*)()> table = {
        {"watc1", nullptr}, {"watc2", nullptr}, {"watc3", nullptr}, {"watc4", nullptr},
        {"BtnWatchVideoPannel", &WatchVideoStore::OpenPanel},
        {"btnCancel", &WatchVideoStore::Cancel},
        {"btnErrorOk", &WatchVideoStore::ErrorOk},
    };
    auto it = table.find(name);
    if (it == table.end()) return;
    if (it->second) {
        // "BtnWatchVideoPannel" plays its click in the middle of its steps.
        (this->*it->second)();
        if (it->second != &WatchVideoStore::OpenPanel) menus::Click(soundmanager);
        return;
    }
    // Only the four null entries get here, so the last character is a digit from 1 to 4: "watc3"
    // gives '3' - '0' = 3.
    WatchOffer(name.back() - '0');
    menus::Click(soundmanager);
}

void WatchVideoStore::ShowRewardedAd() {
    // With no network ready nothing happens, and watchVideo stays set.
    if (VideoAdNetwork::IsReady(kPlacement)) {
        // The result may come after this panel is gone: it pays through the
        // reward dispatch, which finds whichever offers panel is loaded then.
        VideoAdNetwork::Show(kPlacement, {.resultCallback = ShowResultOf});
    } else if (AppLovin::IsIncentInterstitialReady()) {
        AppLovin::ShowRewardedInterstitial();
    }
}

void WatchVideoStore::HandleShowResult(ShowResult result) { ShowResultOf(result); }

void WatchVideoStore::WatchSuccess(int offer) {
    // Offers count from 1 but the arrays from 0; a number outside 1..4 is dropped before it can
    // index them.
    if (offer < 1 || offer > kOffers) return;
    const int i = offer - 1;
    GameData& data = menus::Data();
    (data.*kSet[i])((data.*kGet[i])() + 1);
    // With 3 views required and 2 saved, the counter becomes 3, the reward is added and the
    // counter goes back to 0. A missing requirement gives -1, which a counter rising from 0 does
    // not meet, so nothing is paid.
    if ((data.*kGet[i])() == At(numberOfvideo, i, -1)) {
        Coins::Add(At(reward, i, 0));
        (data.*kSet[i])(0);
    }
    // Read again because a payout may just have reset the counter, in which case the label shows
    // 0.
    SetLabel(watchvideoCount, i, std::to_string((data.*kGet[i])()));
    ShowMoney();
}

void WatchVideoStore::Watch1Success() { WatchSuccess(1); }
void WatchVideoStore::Watch2Success() { WatchSuccess(2); }
void WatchVideoStore::Watch3Success() { WatchSuccess(3); }
void WatchVideoStore::Watch4Success() { WatchSuccess(4); }
