// The pause menu: time and the listener stop and start with it, the HUD
// swaps with the menu, the slider sets the look sensitivity only while
// paused, and leaving the menu saves it.

#include "hud/HudFixture.h"
#include "mission/GamePlayFields.h"
#include "mission/PauseAndAds.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/TimeScale.h"
#include "platform/ui/Slider.h"
#include "state/GlobalConstant.h"
#include "state/SavedData.h"

using namespace rifle;
using G = GlobalConstant;

// Takes one PauseAndAds through a whole pause and resume in a scene built from JSON. The test
// hands over the scene objects in GamePlayFields and then checks shared state that outlives any
// one object: GlobalConstant, the time scale, the listener volume and the saved preferences. The
// steps depend on their order, because the slider value set before the pause is the one read
// during it and saved by the resume.
class PauseAndAdsTest : public HudFixture {};

TEST_F(PauseAndAdsTest, PauseStopsTimeAndSoundAndResumeSavesTheSensitivityTheSliderSet) {
    LoadScene(R"({"objects": [{"name": "Host", "components": [{"type": "AudioSource"}]},
        {"name": "Menu", "active": false}, {"name": "GameOn"}, {"name": "Touch"}, {"name": "Cross"},
        {"name": "Sensitivity", "components": [{"type": "Slider", "minValue": 0.1, "maxValue": 5}]}]})");
    GamePlayFields f;
    f.pauseMenu = engine().FindAny("Menu");
    f.gameOn = engine().FindAny("GameOn");
    f.touchControls = engine().FindAny("Touch");
    f.crossHair = engine().FindAny("Cross");
    f.senstivity = Get<Slider>("Sensitivity");
    Slider* slider = f.senstivity.get();
    PauseAndAds pause(*Get<AudioSource>("Host"), f);
    auto o = [&](const char* n) { return engine().FindAny(n); };
    G::senstivity = 1.5f;
    pause.ShowSensitivity();
    EXPECT_FLOAT_EQ(slider->value(), 1.5f);

    // The slider now says 3 while G::senstivity is still 1.5, so a read that should not happen
    // would show up as a changed value.
    slider->SetValue(3);
    pause.ReadSensitivity();  // not paused: the slider is not read
    EXPECT_FLOAT_EQ(G::senstivity, 1.5f);

    pause.Pause();
    EXPECT_TRUE(G::isPause);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_STREQ(TimeScale::reason(), "pause");
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_TRUE(o("Menu")->activeSelf());
    for (const char* hidden : {"GameOn", "Touch", "Cross"}) EXPECT_FALSE(o(hidden)->activeSelf()) << hidden;
    pause.ReadSensitivity();
    EXPECT_FLOAT_EQ(G::senstivity, 3);

    pause.Resume();
    EXPECT_FALSE(G::isPause);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_FALSE(o("Menu")->activeSelf());
    for (const char* shown : {"GameOn", "Touch", "Cross"}) EXPECT_TRUE(o(shown)->activeSelf()) << shown;
    // The fallback passed here is 0, so a key that was never written fails the comparison with 3.
    EXPECT_FLOAT_EQ(Prefs().GetFloat(SavedKey::kSensitivity, 0), 3);
}
