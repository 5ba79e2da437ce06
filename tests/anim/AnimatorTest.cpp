// Animator parameters: declared in scene files, set and read by type, each
// change counted and kept; states that play their clip's events.

#include "EngineFixture.h"
#include "anim/AnimProbe.h"
#include "platform/anim/Animator.h"

using namespace rifle;

namespace {

class AnimatorTest : public EngineFixture {
protected:
    // `fields` is pasted right after the type, so it must be empty or start with a comma.
    void LoadSoldier(const std::string& fields) {
        LoadScene(R"({"objects": [{"name": "Soldier", "components": [{"type": "AnimProbe"}, {"type": "Animator")" + fields + "}]}]}");
        animator = engine().FindAny("Soldier")->GetComponent<Animator>();
    }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, SceneFilesDeclareParametersWithTheirTypesAndValues) {
    // The JSON value picks the type: true makes a bool, the word "trigger" a trigger, 5 an int and
    // 0.5 a float. Aim needs the long form, because a bare 1 would be read as an int.
    LoadSoldier(R"(, "parameters": {"Walk": true, "Fire": "trigger", "Ammo": 5, "Speed": 0.5, "Aim": {"type": "float", "value": 1}})");
    struct Expect {
        const char* name = "";
        AnimatorParameterType type = AnimatorParameterType::Bool;
        Json value;
    };
    // A trigger has no value in the file and starts unset, hence the false.
    for (const Expect& e : {Expect{"Walk", AnimatorParameterType::Bool, true}, Expect{"Fire", AnimatorParameterType::Trigger, false},
                            Expect{"Ammo", AnimatorParameterType::Int, 5}, Expect{"Speed", AnimatorParameterType::Float, 0.5},
                            Expect{"Aim", AnimatorParameterType::Float, 1.0}}) {
        const AnimatorParameter* p = animator->parameter(e.name);
        // An unknown name gives a null pointer, so the test has to stop here before it reads
        // through it.
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_EQ(p->type, e.type) << e.name;
        EXPECT_EQ(p->ValueJson(), e.value) << e.name;
    }
    // Values from the scene file are the starting point and do not count as changes.
    EXPECT_EQ(animator->changeCount(), 0);
    EXPECT_FALSE(animator->HasParameter("Crouch"));
}

TEST_F(AnimatorTest, ParametersSetAndReadByTypeAndUndeclaredOnesDeclareThemselves) {
    // Speed is written 0.0 because a plain 0 would declare an int, and SetFloat would then be a
    // write of the wrong type.
    LoadSoldier(R"(, "parameters": {"Walk": false, "Fire": "trigger", "Ammo": 0, "Speed": 0.0})");
    animator->SetBool("Walk", true);
    animator->SetTrigger("Fire");
    animator->SetInteger("Ammo", 7);
    animator->SetFloat("Speed", 2.5f);
    EXPECT_TRUE(animator->GetBool("Walk"));
    // A trigger that is set reads as true through GetBool until it is reset.
    EXPECT_TRUE(animator->GetBool("Fire"));
    EXPECT_EQ(animator->GetInteger("Ammo"), 7);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
    // Reading is looser than writing: an int can be read as a float, while SetFloat on a parameter
    // of another type is refused.
    EXPECT_FLOAT_EQ(animator->GetFloat("Ammo"), 7.0f);
    animator->ResetTrigger("Fire");
    EXPECT_FALSE(animator->GetBool("Fire"));

    // Writing to an unknown name declares it with the type of the setter. Reading one, as with
    // Nothing below, returns false and declares nothing.
    animator->SetBool("Crouch", true);
    ASSERT_TRUE(animator->HasParameter("Crouch"));
    EXPECT_EQ(animator->parameter("Crouch")->type, AnimatorParameterType::Bool);
    EXPECT_FALSE(animator->GetBool("Nothing"));
    EXPECT_FALSE(animator->HasParameter("Nothing"));
}

TEST_F(AnimatorTest, AWriteOfTheWrongTypeIsLoggedAndChangesNothing) {
    LoadSoldier(R"(, "parameters": {"Walk": true, "Ammo": 3})");
    LogCapture cap;
    // Each refused write logs one line and leaves the value and the change count as they were.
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
    // Moves the frame number to 3, which the records of the next changes carry.
    Frames(3);
    animator->SetBool("Walk", true);
    // Walk is already true, so this adds nothing, and the total is two with the Speed change.
    animator->SetBool("Walk", true);
    animator->SetFloat("Speed", 1.5f);
    ASSERT_EQ(animator->changeCount(), 2);
    auto recent = animator->RecentChanges();
    ASSERT_EQ(recent.size(), 2u);
    // A record holds the parameter's index, not its name, and its value as a float, so true is
    // kept as 1.
    EXPECT_EQ(animator->parameters()[static_cast<size_t>(recent[0].parameter)].name, "Walk");
    EXPECT_FLOAT_EQ(recent[0].value, 1.0f);
    EXPECT_EQ(recent[0].frame, 3);
    EXPECT_FLOAT_EQ(recent[1].value, 1.5f);
    EXPECT_EQ(animator->parameter("Walk")->changes, 1);

    // Speed stands at 1.5, so even the write of 0 is a change, and the count becomes 2 + 100 =
    // 102.
    for (int i = 0; i < 100; ++i) animator->SetFloat("Speed", static_cast<float>(i));
    recent = animator->RecentChanges();
    ASSERT_EQ(recent.size(), Animator::kKeptChanges);
    EXPECT_FLOAT_EQ(recent.back().value, 99.0f);
    // The oldest records are dropped first. With values 0 to 99 written, the last kKeptChanges of
    // them begin at 100 - kKeptChanges, which holds as long as that constant is at most 100.
    EXPECT_FLOAT_EQ(recent.front().value, static_cast<float>(100 - Animator::kKeptChanges));
    EXPECT_EQ(animator->changeCount(), 102);
}

TEST_F(AnimatorTest, PlayMakesTheStateCurrentAndPlaysItsClipAtTheAnimatorsSpeed) {
    LoadSoldier(R"(, "speed": 2, "defaultState": "Idle",
                  "clips": [{"name": "Fire", "length": 1, "events": [{"time": 0.5, "operation": "Ping"}]}])");
    AnimProbe* probe = engine().FindAny("Soldier")->GetComponent<AnimProbe>();
    // A state needs no clip of its own to be current; Idle has none here.
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->Play("Fire");
    EXPECT_TRUE(animator->IsInState("Fire"));
    // At speed 2 the playhead is at 0.467 s after 14 frames and 0.533 s after 16, on either side
    // of the event.
    Frames(14);
    EXPECT_TRUE(probe->calls.empty());
    Frames(2);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Ping"});

    animator->Play("Fire");
    animator->Play("Reload");  // no clip: the state changes, the old clip stops
    // If Fire kept running, 30 frames at speed 2 would take it through 0.5 s and add a second
    // Ping.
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
    // Values are not bent to fit: an int given 0.5 fails instead of being cut to 0, and a string
    // other than "trigger" is no parameter value.
    for (const Bad& b : {Bad{R"([1, 2])", "expected parameters"}, Bad{R"({"Walk": "yes"})", "parameter Walk: expected true/false"},
                         Bad{R"({"Aim": {"type": "vector"}})", "parameter Aim: unknown type 'vector'"},
                         Bad{R"({"Aim": {"type": "int", "value": 0.5}})", "parameter Aim: expected int"},
                         Bad{R"({"Aim": {"value": 1}})", "parameter Aim: needs a \"type\""}}) {
        std::string error = LoadError(std::string(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "parameters": )") +
                                      b.params + "}]}]}");
        // The message must name the bad parameter, and the next check wants the component field as
        // well.
        EXPECT_NE(error.find(b.error), std::string::npos) << b.params << ": " << error;
        EXPECT_NE(error.find("field parameters"), std::string::npos) << error;
    }
}

}  // namespace
