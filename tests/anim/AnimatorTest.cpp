// Animator parameters: declared in scene files, set and read by type, each
// change counted and kept; states that play their clip's events.

#include "EngineFixture.h"
#include "anim/AnimProbe.h"
#include "platform/anim/Animator.h"

using namespace rifle;

namespace {

// Loads small soldier scenes from JSON text, drives their Animator through parameter writes and
// stepped frames, then reads back states, weights, log lines and bone rotations. The first fixture
// puts an AnimProbe beside an Animator whose other fields the test supplies; the second builds a
// small skeleton with states on two layers. A parameter write can be read back at once, but the
// state it picks is checked after Frames has run. A frame is a sixtieth of a second, and the frame
// counts follow from that.
class AnimatorTest : public EngineFixture {
protected:
    // The text in fields is pasted straight after the Animator's type, so it has to start with a
    // comma. The probe sits on the same object to record the operations that clip events call.
    void LoadSoldier(const std::string& fields) {
        LoadScene(R"({"objects": [{"name": "Soldier", "components": [{"type": "AnimProbe"}, {"type": "Animator")" + fields + "}]}]}");
        animator = engine().FindAny("Soldier")->GetComponent<Animator>();
    }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, SceneFilesDeclareParametersWithTheirTypesAndValues) {
    // A bare value chooses the type: true is a bool, 5 an int, 0.5 a float and the word "trigger"
    // an unset trigger. Aim needs the long form because a bare 1 would not say float.
    LoadSoldier(R"(, "parameters": {"Walk": true, "Fire": "trigger", "Ammo": 5, "Speed": 0.5, "Aim": {"type": "float", "value": 1}})");
    struct Expect {
        const char* name = "";
        AnimatorParameterType type = AnimatorParameterType::Bool;
        Json value;
    };
    for (const Expect& e : {Expect{"Walk", AnimatorParameterType::Bool, true}, Expect{"Fire", AnimatorParameterType::Trigger, false},
                            Expect{"Ammo", AnimatorParameterType::Int, 5}, Expect{"Speed", AnimatorParameterType::Float, 0.5},
                            Expect{"Aim", AnimatorParameterType::Float, 1.0}}) {
        const AnimatorParameter* p = animator->parameter(e.name);
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_EQ(p->type, e.type) << e.name;
        EXPECT_EQ(p->ValueJson(), e.value) << e.name;
    }
    // Values that come from the scene file are starting values and do not count as changes.
    EXPECT_EQ(animator->changeCount(), 0);
    EXPECT_FALSE(animator->HasParameter("Crouch"));
}

TEST_F(AnimatorTest, ParametersSetAndReadByTypeAndUndeclaredOnesDeclareThemselves) {
    LoadSoldier(R"(, "parameters": {"Walk": false, "Fire": "trigger", "Ammo": 0, "Speed": 0.0})");
    animator->SetBool("Walk", true);
    animator->SetTrigger("Fire");
    animator->SetInteger("Ammo", 7);
    animator->SetFloat("Speed", 2.5f);
    EXPECT_TRUE(animator->GetBool("Walk"));
    // A trigger reads like a bool. No state here waits for Fire, so it stays set until
    // ResetTrigger clears it.
    EXPECT_TRUE(animator->GetBool("Fire"));
    EXPECT_EQ(animator->GetInteger("Ammo"), 7);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
    // Reads are looser than writes: an int can be read as a float, 7 giving 7.0.
    EXPECT_FLOAT_EQ(animator->GetFloat("Ammo"), 7.0f);
    animator->ResetTrigger("Fire");
    EXPECT_FALSE(animator->GetBool("Fire"));

    // Writing an unknown name declares it with the setter's type; reading one, as with Nothing
    // below, gives false and declares nothing.
    animator->SetBool("Crouch", true);
    ASSERT_TRUE(animator->HasParameter("Crouch"));
    EXPECT_EQ(animator->parameter("Crouch")->type, AnimatorParameterType::Bool);
    EXPECT_FALSE(animator->GetBool("Nothing"));
    EXPECT_FALSE(animator->HasParameter("Nothing"));
}

TEST_F(AnimatorTest, AWriteOfTheWrongTypeIsLoggedAndChangesNothing) {
    LoadSoldier(R"(, "parameters": {"Walk": true, "Ammo": 3})");
    // The capture has to exist before the two refused writes, since their log lines are counted
    // below.
    LogCapture cap;
    animator->SetFloat("Walk", 1.0f);
    animator->SetTrigger("Ammo");
    EXPECT_TRUE(animator->GetBool("Walk"));
    EXPECT_EQ(animator->GetInteger("Ammo"), 3);
    EXPECT_EQ(animator->changeCount(), 0);
    ASSERT_EQ(cap.Lines().size(), 2u);
    EXPECT_NE(cap.Lines()[0].text.find("parameter 'Walk' is a bool, not a float"), std::string::npos) << cap.Lines()[0].text;
}

TEST_F(AnimatorTest, OnlyRealChangesCountAndTheLatestAreKept) {
    LoadSoldier(R"(, "parameters": {"Walk": false, "Speed": 0.0})");
    animator->SetBool("Walk", false);  // already so
    EXPECT_EQ(animator->changeCount(), 0);
    // Three frames pass first, so that the change record has a frame number other than 0 to show.
    Frames(3);
    animator->SetBool("Walk", true);
    // Writing the same value again adds nothing, so the count is 2: one for Walk and one for
    // Speed.
    animator->SetBool("Walk", true);
    animator->SetFloat("Speed", 1.5f);
    ASSERT_EQ(animator->changeCount(), 2);
    auto recent = animator->RecentChanges();
    ASSERT_EQ(recent.size(), 2u);
    // A record names its parameter by index into parameters(), and a bool's value is kept as a
    // float, true being 1.
    EXPECT_EQ(animator->parameters()[static_cast<size_t>(recent[0].parameter)].name, "Walk");
    EXPECT_FLOAT_EQ(recent[0].value, 1.0f);
    EXPECT_EQ(recent[0].frame, 3);
    EXPECT_FLOAT_EQ(recent[1].value, 1.5f);
    EXPECT_EQ(animator->parameter("Walk")->changes, 1);

    // Each write differs from the one before it (1.5 to 0, 0 to 1 and so on), so all 100 count and
    // the total becomes 2 + 100 = 102.
    for (int i = 0; i < 100; ++i) animator->SetFloat("Speed", static_cast<float>(i));
    recent = animator->RecentChanges();
    ASSERT_EQ(recent.size(), Animator::kKeptChanges);
    EXPECT_FLOAT_EQ(recent.back().value, 99.0f);
    // The records run from oldest to newest and the oldest are dropped first, so what remains
    // starts at 100 minus the number kept and ends at 99.
    EXPECT_FLOAT_EQ(recent.front().value, static_cast<float>(100 - Animator::kKeptChanges));
    EXPECT_EQ(animator->changeCount(), 102);
}

TEST_F(AnimatorTest, PlayMakesTheStateCurrentAndPlaysItsClipAtTheAnimatorsSpeed) {
    // At speed 2 the event at 0.5 s of clip time is due after 0.25 s, or 15 frames. The checks
    // stand one frame to either side: 14 frames reach 0.467 s and 16 reach 0.533 s.
    LoadSoldier(R"(, "speed": 2, "defaultState": "Idle",
                  "clips": [{"name": "Fire", "length": 1, "events": [{"time": 0.5, "operation": "Ping"}]}])");
    AnimProbe* probe = engine().FindAny("Soldier")->GetComponent<AnimProbe>();
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->Play("Fire");
    EXPECT_TRUE(animator->IsInState("Fire"));
    Frames(14);
    EXPECT_TRUE(probe->calls.empty());
    Frames(2);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Ping"});

    animator->Play("Fire");
    animator->Play("Reload");  // no clip: the state changes, the old clip stops
    // Thirty frames would carry Fire through its whole second, event included, so a call count
    // still at 1 shows that the clip stopped.
    Frames(30);
    EXPECT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(animator->currentState(), "Reload");
    EXPECT_FALSE(animator->player().playing());
}

TEST_F(AnimatorTest, BadParameterDeclarationsFailTheLoad) {
    struct Bad {
        const char* params = "";
        const char* error = "";
    };
    // The rows cover a list in place of an object, a string that is not a type word, an unknown
    // type, a fraction given to an int (refused, not rounded) and a long form without its type.
    for (const Bad& b : {Bad{R"([1, 2])", "expected parameters"}, Bad{R"({"Walk": "yes"})", "parameter Walk: expected true/false"},
                         Bad{R"({"Aim": {"type": "vector"}})", "parameter Aim: unknown type 'vector'"},
                         Bad{R"({"Aim": {"type": "int", "value": 0.5}})", "parameter Aim: expected int"},
                         Bad{R"({"Aim": {"value": 1}})", "parameter Aim: needs a \"type\""}}) {
        std::string error = LoadError(std::string(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "parameters": )") +
                                      b.params + "}]}]}");
        EXPECT_NE(error.find(b.error), std::string::npos) << b.params << ": " << error;
        // The message must also name the component field, so that a scene author can find the
        // place.
        EXPECT_NE(error.find("field parameters"), std::string::npos) << error;
    }
}


// States picked by parameters: a soldier whose Leg a walk turns 90° about X
// (fading in over 0.5 s), an upper-body aim that turns the Arm under Spine
// 90° about Y (and would turn the Leg, which its layer leaves alone), a
// one-shot flinch on a trigger and a death that overrides it, and an
// upper-body recoil on a trigger (0.3 s, the Arm turned about X) listed
// before the aim.
class AnimatorStatesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Builds a bone track with a single key at time 0, which holds for the whole clip. The key
        // is the time and then x, y, z, w; 0.7071068 is the sine and cosine of 45°, half of the
        // 90° turn.
        auto turn = [](const char* bone, const char* axis) {
            const std::string q = std::string(axis) == "x" ? "0.7071068, 0, 0, 0.7071068" : "0, 0.7071068, 0, 0.7071068";
            return std::string(R"({"bone": ")") + bone + R"(", "rotation": [[0, )" + q + "]]}";
        };
        // Idle and Hit key both bones to no rotation, so entering them brings a turned Leg back to
        // 0° instead of leaving it as it was.
        const std::string still = R"({"bone": "Leg", "rotation": [[0, 0, 0, 0, 1]]}, {"bone": "Arm", "rotation": [[0, 0, 0, 0, 1]]})";
        // The order of the states is their priority within a layer: Dead comes before Hit, Hit
        // before Walk, and Idle, which has no condition, is the fallback. Moving an entry changes
        // what the tests below see.
        LoadScene(R"({"objects": [{"name": "Soldier", "components": [{"type": "Animator", "upperBodyRoot": "Spine", "defaultState": "Idle",
            "parameters": {"Walk": false, "Aim": false, "Hit": "trigger", "Fire": "trigger", "Dead": false},
            "states": [
              {"name": "Dead", "when": "Dead", "clip": {"name": "Dead", "length": 1, "bones": [)" + turn("Leg", "y") + R"(]}, "loop": false, "fade": 0},
              {"name": "Hit", "when": "Hit", "clip": {"name": "Hit", "length": 0.4, "bones": [)" + still + R"(]}, "loop": false, "fade": 0},
              {"name": "Walk", "when": "Walk", "clip": {"name": "Walk", "length": 1, "bones": [)" + turn("Leg", "x") + R"(]}, "fade": 0.5},
              {"name": "Idle", "clip": {"name": "Idle", "length": 1, "bones": [)" + still + R"(]}},
              {"name": "Fire", "when": "Fire", "layer": 1, "loop": false, "fade": 0.05,
               "clip": {"name": "Fire", "length": 0.3, "bones": [)" + turn("Arm", "x") + R"(]}},
              {"name": "Aim", "when": "Aim", "layer": 1, "fade": 0.25,
               "clip": {"name": "Aim", "length": 1, "bones": [)" + turn("Arm", "y") + ", " + turn("Leg", "y") + R"(]}}]}],
          "children": [{"name": "Hips", "children": [{"name": "Spine", "children": [{"name": "Arm"}]}, {"name": "Leg"}]}]}]})");
        animator = engine().FindAny("Soldier")->GetComponent<Animator>();
        leg = engine().FindAny("Leg")->transform();
        arm = engine().FindAny("Arm")->transform();
    }
    // Gives the size of the turn but not its axis, so tests that must tell X from Y also rotate
    // the forward vector.
    static float Degrees(const Quat& q) { return glm::degrees(glm::angle(q)); }
    Animator* animator = nullptr;
    Transform* leg = nullptr;
    Transform* arm = nullptr;
};

TEST_F(AnimatorStatesTest, ParametersPickTheStateAndTheChangeCrossFades) {
    Frames(2);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetBool("Walk", true);
    Frames(15);  // a quarter second into a half-second fade
    EXPECT_EQ(animator->currentState(), "Walk");
    // 15 frames are 0.25 s of the 0.5 s fade, so the outgoing state still holds half and the Leg
    // is at 45°. One frame moves the weight by 0.033 and the angle by 3°, which the tolerances
    // allow for.
    EXPECT_NEAR(animator->fadingWeight(), 0.5f, 0.04f);
    EXPECT_NEAR(Degrees(leg->localRotation()), 45, 3);
    // That makes 31 frames, one more than the fade's 30, so the old state's weight is exactly 0.
    Frames(16);
    EXPECT_EQ(animator->fadingWeight(), 0.0f);
    EXPECT_NEAR(Degrees(leg->localRotation()), 90, 0.1);
    animator->SetBool("Walk", false);
    Frames(30);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NEAR(Degrees(leg->localRotation()), 0, 0.1);
}

TEST_F(AnimatorStatesTest, UpperBodyLayerPosesOnlyTheJointsUnderItsRoot) {
    animator->SetBool("Walk", true);
    animator->SetBool("Aim", true);
    Frames(8);  // about half of the layer's 0.25 s fade
    EXPECT_EQ(animator->upperBodyState(), "Aim");
    // 8 frames are 0.133 s, or 0.53 of the fade.
    EXPECT_NEAR(animator->upperBodyWeight(), 0.5f, 0.07f);
    Frames(30);
    EXPECT_EQ(animator->upperBodyWeight(), 1.0f);
    EXPECT_NEAR(Degrees(arm->localRotation()), 90, 0.1);
    EXPECT_NEAR(Degrees(leg->localRotation()), 90, 0.1);  // the walk's, about X
    // The aim's clip turns the Leg by 90° too, so the angle alone proves nothing. A turn about X
    // leaves forward's x at 0, where the aim's turn about Y would swing it to a full unit.
    EXPECT_LT(std::fabs((leg->localRotation() * kVecForward).x), 1e-3f);
    animator->SetBool("Aim", false);
    // With no upper state picked the layer fades out within 0.25 s, its name becomes empty and the
    // Arm returns to its own pose.
    Frames(20);
    EXPECT_EQ(animator->upperBodyWeight(), 0.0f);
    EXPECT_EQ(animator->upperBodyState(), "");
    EXPECT_NEAR(Degrees(arm->localRotation()), 0, 0.1);
}

TEST_F(AnimatorStatesTest, TriggeredOneShotPlaysToItsEndUnlessAnEarlierStateIsPicked) {
    animator->SetBool("Walk", true);
    Frames(40);
    animator->SetTrigger("Hit");
    // The frame that enters Hit also uses up the trigger, so the state cannot start again by
    // itself when it ends.
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Hit");
    EXPECT_FALSE(animator->GetBool("Hit"));  // consumed
    Frames(20);
    EXPECT_EQ(animator->currentState(), "Hit");  // 0.35 s of 0.4
    // 27 frames are 0.45 s, past the clip's 0.4, and Walk is still set, so the base layer goes
    // back to it.
    Frames(6);
    EXPECT_EQ(animator->currentState(), "Walk");

    animator->SetTrigger("Hit");
    Frames(3);
    // Dead is listed before Hit and so breaks into it after 0.05 s, without waiting for the
    // one-shot to end.
    animator->SetBool("Dead", true);
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Dead");
    // Two seconds are twice the clip's length: a state that does not loop stays current while its
    // condition holds.
    Frames(120);
    EXPECT_EQ(animator->currentState(), "Dead");
}

// A walking soldier's recoil on the upper layer plays out whole, at full
// weight, whether he aims (a held state listed after it) or not, and the
// aim (or the arm's own pose) comes back after it.
TEST_F(AnimatorStatesTest, UpperBodyOneShotPlaysToItsEndOverAHeldAim) {
    animator->SetBool("Walk", true);
    for (bool aiming : {true, false}) {
        SCOPED_TRACE(aiming ? "aiming" : "not aiming");
        animator->SetBool("Aim", aiming);
        Frames(30);
        animator->SetTrigger("Fire");
        // 6 frames are 0.1 s, past the recoil's 0.05 s fade, so any trace of the aim would show in
        // the two rotation checks.
        Frames(6);
        EXPECT_EQ(animator->upperBodyState(), "Fire");
        EXPECT_EQ(animator->upperBodyWeight(), 1.0f);
        EXPECT_NEAR(Degrees(arm->localRotation()), 90, 0.1);  // the recoil's turn alone
        EXPECT_LT(std::fabs((arm->localRotation() * kVecForward).x), 1e-3f);
        Frames(12);  // 0.3 s in
        EXPECT_EQ(animator->upperBodyState(), "Fire");
        // 22 frames are 0.367 s, past the recoil's 0.3, so the layer has gone back to the aim or
        // to nothing.
        Frames(4);
        EXPECT_EQ(animator->upperBodyState(), aiming ? "Aim" : "");
        Frames(30);
        EXPECT_NEAR(Degrees(arm->localRotation()), aiming ? 90 : 0, 0.1);
        // Lowers the aim and lets it fade out, so that the second pass starts from rest.
        animator->SetBool("Aim", false);
        Frames(30);
    }
}

}  // namespace
