/*
 * Runs the pause menu's actions and the mission's rewarded videos. Pause stops time, mutes the
 * listener and sets G::isPause; while that is set, ReadSensitivity copies the slider into the
 * global sensitivity, which Resume, Retry and MainMenu save. WatchVideo notes the wanted reward
 * globally, and a finished video's result goes on to RewardData.
 */
#include "mission/PauseAndAds.h"

#include "ads/AdsIds.h"
#include "mission/GamePlayFields.h"
#include "mission/MissionScreen.h"
#include "platform/adnetworks/AdMob.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/adnetworks/VideoAdNetwork.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TimeScale.h"
#include "platform/ui/Slider.h"
#include "state/GlobalConstant.h"
#include "state/RewardData.h"
#include "state/SavedData.h"

using namespace rifle;
using G = GlobalConstant;

void PauseAndAds::ShowBanner() {
    if (!AdsIds::BannerView) return;
    if (AdMob::HasBanner()) AdMob::ShowBanner();
    else AdMob::RequestBanner();
}

void PauseAndAds::ShowSensitivity() {
    if (Slider* s = f_.senstivity.get()) s->SetValue(G::senstivity);
}

void PauseAndAds::ReadSensitivity() {
    // Outside a pause the slider is ignored, so it cannot overwrite the sensitivity in use.
    if (G::isPause)
        if (Slider* s = f_.senstivity.get()) G::senstivity = s->value();
}

void PauseAndAds::Pause() {
    TimeScale::Set("pause", 0.0f);
    MissionScreen::Show(f_.pauseMenu, true);
    MissionScreen::Show(f_.gameOn, false);
    MissionScreen::ClickSound(f_.soundmanager);
    G::isPause = true;
    AudioListener::SetVolume(0.0f);
    MissionScreen::Show(f_.touchControls, false);
    MissionScreen::Show(f_.crossHair, false);
}

void PauseAndAds::Resume() {
    AudioListener::SetVolume(1.0f);
    TimeScale::Set("resume", 1.0f);
    MissionScreen::Show(f_.pauseMenu, false);
    MissionScreen::Show(f_.touchControls, true);
    MissionScreen::Show(f_.crossHair, true);
    MissionScreen::Show(f_.gameOn, true);
    CommonTail();
}

void PauseAndAds::Retry() {
    // Volume and time scale are global and not part of the scene, so they are restored here or the
    // reloaded mission could start silent and frozen.
    AudioListener::SetVolume(1.0f);
    TimeScale::Set("retry", 1.0f);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
    CommonTail();
}

void PauseAndAds::CommonTail() {
    MissionScreen::ClickSound(f_.soundmanager);
    G::isPause = false;
    SavedData::SetFloat(SavedKey::kSensitivity, G::senstivity);
}

void PauseAndAds::MainMenu() {
    AudioListener::SetVolume(1.0f);
    G::isPause = false;
    TimeScale::Set("main menu", 1.0f);
    SavedData::SetFloat(SavedKey::kSensitivity, G::senstivity);
    SceneManager::LoadScene("FPS_Menu");
    MissionScreen::ClickSound(f_.soundmanager);
}

void PauseAndAds::Next() {
    // A global flag, set before the load so that it is already there when the menu scene starts.
    G::comeFromGamePlay = true;
    MissionScreen::ClickSound(f_.soundmanager);
    G::isPause = false;
    SceneManager::LoadScene("FPS_Menu");
}

void PauseAndAds::WatchVideo(int reward) {
    // Stored before the video starts, because the result callback carries only how the video ended
    // and not which reward was asked for.
    G::watchVideo = reward;
    ShowRewardedAd();
}

void PauseAndAds::HandleShowResult(ShowResult result) { RewardData::VideoResult(result); }

void PauseAndAds::ShowRewardedAd() {
    if (VideoAdNetwork::IsReady("rewardedVideo")) {
        // The result may come after the mission has been left: then it pays nothing.
        Ref<Component> owner(&owner_);
        VideoAdNetwork::Show("rewardedVideo", {[owner](ShowResult r) {
                                 if (owner) HandleShowResult(r);
                             }});
    } else if (AppLovin::IsIncentInterstitialReady()) {
        // Tried only when the first network has no video ready; if neither has one, the call shows
        // nothing.
        AppLovin::ShowRewardedInterstitial();
    }
}
