// Hit markers, the briefing voice, the C4 device's typing and the damage
// direction.

#include <algorithm>

#include "HudFixture.h"
#include "mission/HitPointShowController.h"
#include "mission/IndicatorDamage.h"
#include "mission/InstructionController.h"
#include "mission/TypeWriter.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/TextMesh.h"
#include "state/GlobalConstant.h"

using namespace rifle;

namespace {

// Builds a small scene for each widget, runs game time, and checks what the widget leaves behind:
// spawned objects, recorded sounds, text or an angle. Hits and the end of the mission reach the
// widgets as shared GlobalConstant flags, which the tests raise by hand. Sounds are read from the
// AudioListener record, which is emptied by reading it, so a test has to gather events as it goes.
// The angle formula is also tested on its own, without an engine.
class HudWidgetsTest : public HudFixture {};

TEST_F(HudWidgetsTest, OneMarkerPerFrameWithAHitPlacedUnderItsParent) {
    // The marker carries the same component as the HUD object that spawns it, but with no
    // templates of its own. The file must be written before a hit asks for it.
    WriteFile("scenes/templates/Marker.template.json", R"({"name": "Marker", "position": [0, 2, 0],
        "components": [{"type": "HitPointShowController"}]})");
    LoadScene(R"({"objects": [
        {"name": "Hud", "components": [{"type": "HitPointShowController", "parent": "/Canvas",
            "hitPointPrefeb": ["Marker"], "genPos": "/Gen"}]},
        {"name": "Canvas", "position": [100, 0, 0]},
        {"name": "Gen", "position": [10, 0, 0]}]})");
    auto* hud = Get<HitPointShowController>("Hud");
    Transform* canvas = engine().FindAny("Canvas")->transform();
    Frames(1);
    EXPECT_EQ(canvas->childCount(), 0);

    GlobalConstant::isHited = true;  // two hits in one frame raise the flag twice
    GlobalConstant::isHited = true;
    Frames(1);
    // The controller lowers the flag once it has used it; left up, it would spawn another marker
    // on the next frame.
    EXPECT_FALSE(GlobalConstant::isHited);
    ASSERT_EQ(canvas->childCount(), 1);
    GameObject* marker = hud->tempObj.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform()->parent(), canvas);
    // genPos at x = 10 plus the template's own height of 2 gives (10, 2, 0). The canvas stands at
    // x = 100, so keeping the local position on reparenting would have put the marker at x = 110.
    EXPECT_EQ(marker->transform()->position(), Vec3(10, 2, 0));  // spawned at genPos, kept where it stood

    // The marker's own controller has no templates: it only removes itself.
    Frames(5);
    EXPECT_EQ(canvas->childCount(), 1);
    marker->GetComponent<HitPointShowController>()->DestroyObj();
    // Checked before another frame runs: the object is marked as destroyed while the pointer can
    // still be read.
    EXPECT_TRUE(marker->IsDestroyed());
    EXPECT_TRUE(engine().FindAny("Hud") != nullptr);
}

TEST_F(HudWidgetsTest, VoiceRepeatsEveryTwelveSecondsWithClipZeroTwiceAfterTheWrap) {
    LoadScene(R"({"objects": [{"name": "Voice", "components": [
        {"type": "AudioSource"},
        {"type": "InstructionController", "source": "/Voice", "instructionclip":
            ["sounds/voice/instruction_0.wav", "sounds/voice/instruction_1.wav", "sounds/voice/instruction_2.wav"]}]}]})");
    auto* voice = Get<InstructionController>("Voice");
    auto* source = Get<AudioSource>("Voice");
    std::vector<std::string> played;
    std::vector<double> at;
    // Moves the new events out of the record and keeps the Play ones, so repeated calls add up
    // without counting a sound twice.
    auto collect = [&] {
        for (const auto& e : AudioListener::TakeRecord())
            if (e.kind == AudioEvent::Kind::Play) {
                played.push_back(e.clip);
                at.push_back(e.time);
            }
    };
    // Stops just short of the first clip, due at 6 s.
    Seconds(5.9);
    collect();
    EXPECT_TRUE(played.empty());
    // Eight rounds of 12 s end at 101.9 s. The plays fall at 6, 18 and so on up to 90, and the
    // ninth, due at 102, is still to come.
    for (int i = 0; i < 8; ++i) {
        Seconds(12);
        collect();
    }
    // The clip number goes back to 0 after 2, and that 0 is played twice before the count moves
    // on, which makes a cycle of four plays.
    const std::vector<int> order{0, 1, 2, 0, 0, 1, 2, 0};
    ASSERT_EQ(played.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(played[i], "sounds/voice/instruction_" + std::to_string(order[i]) + ".wav") << i;
        EXPECT_NEAR(at[i], 6.0 + 12.0 * static_cast<double>(i), 0.05) << i;
    }
    EXPECT_FLOAT_EQ(source->volume, 0.7f);

    // Any of the four flags silences it; the turn is kept, not spent.
    const int next = voice->playclip;
    // Each flag is raised alone and lowered before the next. Each 12 s stretch contains a moment
    // when a clip was due, the first at 102 s, so silence here means a play was held back.
    for (bool* flag : {&GlobalConstant::isSuccess, &GlobalConstant::isGameOver, &GlobalConstant::isPause,
                       &GlobalConstant::isPartnerDie}) {
        *flag = true;
        Seconds(12);
        collect();
        EXPECT_EQ(played.size(), order.size());
        EXPECT_FLOAT_EQ(source->volume, 0.0f);
        EXPECT_EQ(voice->playclip, next);
        *flag = false;
    }
}

TEST_F(HudWidgetsTest, DeviceTypesOneCodeEveryHalfSecondThenDropsTheCharge) {
    WriteFile("scenes/templates/Charge.template.json", R"({"name": "Charge"})");
    LoadScene(R"({"objects": [
        {"name": "Hero", "tag": "Player", "position": [3, 0, 4], "rotation": [0, 90, 0]},
        {"name": "Device", "components": [
            {"type": "TextMesh", "text": "old"}, {"type": "Animator"}, {"type": "AudioSource"},
            {"type": "TypeWriter", "txt": "/Device", "anim": "/Device", "C4Model": "Charge",
             "typeSource": "/Device", "typeSound": "sounds/voice/type_key.wav"}]}]})");
    auto* tw = Get<TypeWriter>("Device");
    auto* text = Get<TextMesh>("Device");
    const std::vector<std::string> codes{"243678091", "443778091", "573678094", "743678080", "843678088",
                                         "554367800", "943698099", "113618011", "343673031", "044678090"};
    EXPECT_EQ(tw->numberList, codes);
    // The code is one of the list and may differ between runs, so the checks below compare with
    // story and not with a fixed text.
    ASSERT_NE(std::find(codes.begin(), codes.end(), tw->story), codes.end());
    EXPECT_EQ(text->text, tw->story.substr(0, 1));  // the first key goes down on creation

    // Eight more half seconds bring the text from one digit to all nine, 4 s after the first.
    for (size_t n = 2; n <= 9; ++n) {
        Seconds(0.5);
        EXPECT_EQ(text->text, tw->story.substr(0, n)) << n;
    }
    int clicks = 0;
    // Adds 1 for each one-shot sound: nine clicks for nine digits, including the one on creation.
    for (const auto& e : AudioListener::TakeRecord()) clicks += e.kind == AudioEvent::Kind::OneShot;
    EXPECT_EQ(clicks, 9);
    // The code is complete, yet the charge waits for one more half second.
    EXPECT_EQ(engine().FindAny("Charge"), nullptr);
    EXPECT_FALSE(Get<Animator>("Device")->GetBool("IsDrop"));

    Seconds(0.5);  // 4.5 s after the first key
    EXPECT_TRUE(Get<Animator>("Device")->GetBool("IsDrop"));
    GameObject* charge = engine().FindAny("Charge");
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->transform()->position(), Vec3(3, 0, 4));
    // The charge takes the hero's position but not his quarter turn.
    EXPECT_EQ(charge->transform()->rotation(), QuatIdentity());
}

TEST(IndicatorDamageAngle, AheadBehindAndBothSides) {
    // incoming: the direction the blow travels, attacker towards player.
    struct Case {
        // Angles are signed degrees, positive to the right. In the last case the attacker lies
        // towards (1, 0, 1) from a player facing +x, which is 45 to the left.
        Vec3 forward, incoming;
        float angle;
    } cases[] = {
        {{0, 0, 1}, {0, 0, -1}, 0},        // attacker straight ahead
        {{0, 0, 1}, {0, 0, 1}, 180},       // straight behind
        {{0, 0, 1}, {-1, 0, 0}, 90},       // on the right
        {{0, 0, 1}, {1, 0, 0}, -90},       // on the left
        {{0, -0.5f, 2}, {0, 3, -1}, 0},    // heights do not count
        {{1, 0, 0}, {-1, 0, -1}, -45},
    };
    for (const Case& c : cases) EXPECT_NEAR(IndicatorDamage::AngleTo(c.forward, c.incoming), c.angle, 1e-3f);
}

TEST_F(HudWidgetsTest, IndicatorFollowsTheLastAttackerAndIsFoundByThePlayersDamage) {
    LoadScene(R"({"objects": [
        {"name": "Player", "position": [0, 0, 0]},
        {"name": "Front", "position": [0, 1, 5], "rotation": [0, 90, 0]},
        {"name": "Back", "position": [0, 0, -5]},
        {"name": "Hud", "active": false, "components": [{"type": "IndicatorDamage", "player": "/Player"}]}]})");
    // The object exists but is inactive, so the lookup must return null and not an indicator that
    // cannot show anything.
    EXPECT_EQ(IndicatorDamage::GlobalRefrence(), nullptr);  // only active ones count
    engine().FindAny("Hud")->SetActive(true);
    IndicatorDamage* ind = IndicatorDamage::GlobalRefrence();
    ASSERT_EQ(ind, Get<IndicatorDamage>("Hud"));

    ind->indicatorArrow(engine().FindAny("Front")->transform());
    // indicatorArrow is given the attacker, and the angle is read after a frame has run. Front's
    // own turn of 90 plays no part while useDirection is off.
    Frames(1);
    EXPECT_NEAR(ind->angle, 0, 1e-3f);
    ind->indicatorArrow(engine().FindAny("Back")->transform());
    Frames(1);
    // Straight behind may come out as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::abs(ind->angle), 180, 1e-3f);

    ind->useDirection = true;  // the attacker's own heading: Front faces +x
    ind->indicatorArrow(engine().FindAny("Front")->transform());
    Frames(1);
    // Front stands ahead, but its heading +x is now taken as the blow's direction, as if it came
    // from the left.
    EXPECT_NEAR(ind->angle, -90, 1e-3f);

    // A new scene's indicator replaces the old one.
    LoadScene(R"({"objects": [{"name": "Hud2", "components": [{"type": "IndicatorDamage"}]}]})");
    // ind belonged to the scene that was just replaced, so the lookup is made afresh and the old
    // pointer is not used again.
    EXPECT_EQ(IndicatorDamage::GlobalRefrence(), Get<IndicatorDamage>("Hud2"));
}

}  // namespace
