// Planting a charge: the C4 state's buttons, the briefing typed out before
// the charge drops and the fuse is lit, the countdown on the HUD and the
// explosion that releases only the planted point's wall.

#include <memory>
#include <string>
#include <vector>

#include "hud/HudFixture.h"
#include "mission/C4Planting.h"
#include "mission/GamePlayFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "state/GlobalConstant.h"

using namespace rifle;
using G = GlobalConstant;

// Runs a real C4Planting against a small scene, with the scene's objects handed to it through a
// GamePlayFields. LoadSite has to come first in a test, because host and c4 are null until it has
// run. The tests then either call Ready, BackToGun and Countdown directly, or run TypeAndDrop as a
// coroutine on the host while Seconds moves time on. Results are read from active flags,
// rigidbodies and the statics in GlobalConstant, which LoadSite leaves alone, so tests give their
// own starting values.
class C4PlantingTest : public HudFixture {
protected:
    void LoadSite(const std::string& story = "") {
        // The template must be on disk before Template::Get asks for it below. A bare name is
        // enough, since the tests look only for an object called Charge and its position.
        WriteFile("scenes/templates/Charge.template.json", R"({"name": "Charge"})");
        // Touch and Ready start shown while Activate and BackToGun start hidden, so Ready() has to
        // flip all four. The bricks start kinematic, so a released wall shows as that flag turning
        // false.
        LoadScene(R"({"objects": [
            {"name": "Host", "components": [{"type": "AudioSource"}]},
            {"name": "Player", "tag": "Player", "position": [4, 0, 7]},
            {"name": "Timer", "components": [{"type": "Text"}]},
            {"name": "TimerObj", "active": false}, {"name": "Ready"}, {"name": "Activate", "active": false},
            {"name": "BackToGun", "active": false}, {"name": "Touch"},
            {"name": "Point0"}, {"name": "Point1"},
            {"name": "Wall0", "children": [{"name": "Brick", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]},
            {"name": "Wall1", "children": [{"name": "Brick", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]}]})");
        host = Get<AudioSource>("Host");
        f.timerText = Get<Text>("Timer");
        f.TimerObj = engine().FindAny("TimerObj");
        f.c4ReadyBtn = engine().FindAny("Ready");
        f.c4ActivationBtn = engine().FindAny("Activate");
        f.btnChangeToGunControll = engine().FindAny("BackToGun");
        f.touchControls = engine().FindAny("Touch");
        // The index in both lists is the point's id: id 0 means Point0 and Wall0. With two
        // entries, an id of 2 or more has neither marker nor wall.
        f.C4PointList = {engine().FindAny("Point0"), engine().FindAny("Point1")};
        f.Walls = {engine().FindAny("Wall0"), engine().FindAny("Wall1")};
        f.C4Model = Template::Get("Charge");
        f.story = story;
        c4 = std::make_unique<C4Planting>(*host, f);
    }
    bool Shown(const char* name) { return engine().FindAny(name)->activeSelf(); }
    // Both walls have a child called Brick, so the full path is needed to tell them apart.
    bool Kinematic(const char* wall) { return engine().FindAny("/" + std::string(wall) + "/Brick")->GetComponent<Rigidbody>()->isKinematic(); }

    AudioSource* host = nullptr;
    // Declared before c4, so it is destroyed after the planter that was built on it.
    GamePlayFields f;
    std::unique_ptr<C4Planting> c4;
};

TEST_F(C4PlantingTest, ReadyAndBackToGunSwapTheControls) {
    LoadSite();
    G::isInC4State = false;
    c4->Ready();
    EXPECT_TRUE(G::isInC4State);
    EXPECT_TRUE(f.isClickOnC4);
    EXPECT_FALSE(Shown("Touch"));
    EXPECT_FALSE(Shown("Ready"));
    EXPECT_TRUE(Shown("Activate"));
    EXPECT_TRUE(Shown("BackToGun"));
    c4->BackToGun();
    EXPECT_FALSE(G::isInC4State);
    EXPECT_TRUE(Shown("Touch"));
    EXPECT_FALSE(Shown("Activate"));
    EXPECT_FALSE(Shown("BackToGun"));
}

TEST_F(C4PlantingTest, TheBriefingIsTypedBeforeTheChargeDropsAndTheFuseIsLit) {
    LoadSite("abc");
    G::C4DestroyTime = 0;
    G::isC4buttonPress = false;
    host->StartCoroutine(c4->TypeAndDrop());
    Seconds(0.8);  // three characters take 0.9 s
    EXPECT_EQ(engine().FindAny("Charge"), nullptr);
    EXPECT_FALSE(G::isC4buttonPress);
    // This makes 1.0 s in all, just past the 0.9 s of typing at 0.3 s a character, so the drop
    // must follow the last character within 0.1 s.
    Seconds(0.2);
    GameObject* dropped = engine().FindAny("Charge");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->transform()->position(), Vec3(4, 0, 7));  // at the player's feet
    EXPECT_FLOAT_EQ(G::C4DestroyTime, C4Planting::kFuseSeconds);
    EXPECT_TRUE(G::isC4buttonPress);
    EXPECT_TRUE(Shown("TimerObj"));
    EXPECT_TRUE(Shown("Touch"));
    EXPECT_FALSE(Shown("Activate"));
    EXPECT_FALSE(Shown("Ready"));
}

TEST_F(C4PlantingTest, TheFuseCountsDownOnTheLabelThenOnlyThePlantedWallComesDown) {
    LoadSite();
    // Planting is skipped in this test, so the timer is shown by hand; otherwise finding it hidden
    // after the blast would prove nothing.
    f.TimerObj->SetActive(true);
    G::c4pointId = 0;
    G::totalc4exploded = 0;
    G::C4DestroyTime = 2;
    G::isPartnerAIActive = false;
    // No frames run here, so the step is fixed by hand and each Countdown call takes 0.75 s off
    // the fuse.
    Time::deltaTime = 0.75f;
    const char* shown[] = {"2", "1", "1"};  // 2, 1.25, 0.5 left: the frame that ends it still shows 1
    for (const char* s : shown) {
        c4->Countdown();
        EXPECT_EQ(f.timerText->text, s);
        EXPECT_FALSE(G::C4Exlosion);
        EXPECT_TRUE(Kinematic("Wall0"));
    }
    // The third call left 0.5 - 0.75 = -0.25 s, but the explosion waits for this fourth call,
    // which finds the fuse run out.
    c4->Countdown();
    EXPECT_TRUE(G::C4Exlosion);
    EXPECT_EQ(G::totalc4exploded, 1);
    EXPECT_FALSE(Shown("TimerObj"));
    EXPECT_FALSE(Shown("Point0"));
    EXPECT_TRUE(Shown("Point1"));
    EXPECT_FALSE(Kinematic("Wall0"));
    EXPECT_TRUE(Kinematic("Wall1"));
    EXPECT_TRUE(G::isPartnerAIActive);
    c4->Countdown();
    EXPECT_EQ(G::totalc4exploded, 1);  // once per charge

    // A second charge at a point with no marker or wall still counts, and says what is missing.
    LogCapture log;
    G::c4pointId = 5;
    // One call takes this to -0.25 s and the next one explodes, so two calls are enough for the
    // second charge.
    G::C4DestroyTime = 0.5f;
    c4->Countdown();
    EXPECT_EQ(f.timerText->text, "1");  // the label is written afresh for the new fuse
    c4->Countdown();
    EXPECT_EQ(G::totalc4exploded, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "C4 point 5 is not in C4PointList"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "C4 point 5 has no entry in Walls"));
}
