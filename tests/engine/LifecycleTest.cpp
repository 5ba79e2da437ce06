// The lifecycle contract: which callback comes when, and that nothing is
// called on what has been destroyed.

#include <algorithm>

#include "EngineFixture.h"
#include "engine/Recorder.h"

using namespace rifle;

namespace {

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The journal outlives a single test, so each one starts by emptying it.
        Journal().clear();
    }
    // Lists the journal entries that start with prefix, which by default is all of them. Update
    // entries are left out, so the expected lists do not depend on how many frames a test runs.
    std::vector<std::string> Calls(const std::string& prefix = "") {
        std::vector<std::string> out;
        for (auto& s : Journal())
            if (s.rfind(prefix, 0) == 0 && s.find(".Update") == std::string::npos) out.push_back(s);
        return out;
    }
};

TEST_F(LifecycleTest, SceneLoadAwakesEveryoneBeforeAnyStart) {
    LoadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}]},
        {"name": "B", "components": [{"type": "Recorder"}], "children": [
            {"name": "C", "components": [{"type": "Recorder"}]}]}]})");
    // Creation steps run during the load; Start waits for the next frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));
    Frames(1);
    // Entries 0 to 5 are the creation steps checked above, so the first frame begins at 6. The
    // journal is read directly because Calls would hide the updates. All three Starts come before
    // the first Update.
    EXPECT_EQ(std::vector<std::string>(Journal().begin() + 6, Journal().begin() + 12),
              (std::vector<std::string>{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}));
    Frames(2);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.Start"), 1);
    // One frame and then two more make three updates, while Start still ran only once.
    EXPECT_EQ(engine().FindAny("A")->GetComponent<Recorder>()->updates, 3);
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivation) {
    LoadScene(R"({"objects": [{"name": "P", "active": false, "children": [
        {"name": "Kid", "components": [{"type": "Recorder"}]}]}]})");
    Frames(2);
    EXPECT_TRUE(Journal().empty());
    // No frame runs between this and the check, so Awake and OnEnable happen inside SetActive
    // itself. Only Start waits for a frame.
    engine().FindAny("P")->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Kid.Awake", "Kid.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Calls().back(), "Kid.Start");
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
    LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "enabled": false}]}]})");
    Recorder* r = engine().FindAny("A")->GetComponent<Recorder>();
    Frames(2);
    // Awake depends on the object being active, not on the component being enabled. OnEnable,
    // Start and Update need both.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake"}));
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start"}));
    // Start and the first Update share a frame, so one frame after enabling gives one update.
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, ActivationTogglesEnableAndDisableOnTheWholeTree) {
    LoadScene(R"({"objects": [{"name": "P", "components": [{"type": "Recorder"}], "children": [
        {"name": "K", "components": [{"type": "Recorder"}]}]}]})");
    Frames(1);
    Journal().clear();
    GameObject* p = engine().FindAny("P");
    GameObject* k = engine().FindAny("K");
    p->SetActive(false);
    // The parent's state shows only in activeInHierarchy; the child's own flag is untouched, which
    // is how it knows to come back.
    EXPECT_FALSE(k->activeInHierarchy());
    EXPECT_TRUE(k->activeSelf());
    Frames(1);
    p->SetActive(true);
    Frames(1);
    // The parent goes before the child in both directions, and there is no second Start after
    // switching back on.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"P.OnDisable", "K.OnDisable", "P.OnEnable", "K.OnEnable"}));
    // A child switched off stays off when its parent comes back.
    k->SetActive(false);
    p->SetActive(false);
    p->SetActive(true);
    EXPECT_FALSE(k->activeInHierarchy());
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
    Frames(1);
    GameObject* go = engine().CreateObject("N");
    Recorder* r = go->AddComponent<Recorder>();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"N.Awake", "N.OnEnable"}));
    EXPECT_EQ(r->type()->name, "Recorder");
    Frames(1);
    // Unlike Awake, Start did not run inside AddComponent; it came with the next frame.
    EXPECT_EQ(Calls().back(), "N.Start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DestroyWaitsForTheFrameEndThenNeverCallsAgain) {
    LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}], "children": [
        {"name": "B", "components": [{"type": "Recorder"}]}]}]})");
    Frames(1);
    GameObject* a = engine().FindAny("A");
    // A Ref turns false when its target is destroyed. The raw pointer a gives no such sign and
    // must not be used after the frame below.
    Ref<Recorder> ra = a->GetComponent<Recorder>();
    Ref<GameObject> child = engine().FindAny("B");
    Journal().clear();
    Destroy(a);
    EXPECT_TRUE(ra);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(child);
    // The whole tree is disabled before the first OnDestroy, so no object is torn down while
    // another in the tree is still enabled.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
    Journal().clear();
    Frames(3);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(engine().FindAny("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterADelayCountsGameTime) {
    LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    Ref<GameObject> a = engine().FindAny("A");
    Destroy(a.get(), 0.5f);
    // At 60 frames a second the delay of 0.5 s lasts 30 frames. These 20 leave it pending, the 60
    // at time scale 0 add nothing, and the last 12 bring the count to 32, about 0.53 s.
    Frames(20);  // 0.33 s
    EXPECT_TRUE(a);
    Time::timeScale = 0;
    Frames(60);
    EXPECT_TRUE(a);
    Time::timeScale = 1;
    Frames(12);
    EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, DestroyImmediateFromInsideUpdateIsSafe) {
    // One component destroys the other object mid-update; the victim gets
    // no more calls and the frame carries on.
    class Killer : public Recorder {
    public:
        // Turns false after the kill, so the second frame does not destroy the victim again.
        Ref<GameObject> victim;
        void Update() override {
            if (victim) DestroyImmediate(victim.get());
        }
    };
    GameObject* k = engine().CreateObject("Killer");
    GameObject* v = engine().CreateObject("Victim");
    // The killer's component is added first and so updates first. The victim is gone before its
    // first Update, which is why the count below is zero.
    k->AddComponent<Killer>()->victim = v;  // updates before the victim
    Recorder* vr = v->AddComponent<Recorder>();
    Ref<Recorder> ref = vr;
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Victim.Update"), 0);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = engine().CreateObject("G");
    Ref<Recorder> r = go->AddComponent<Recorder>();
    Frames(1);
    // Only the component is destroyed, so go stays valid and can be used after the frame.
    Destroy(r.get());
    Frames(1);
    EXPECT_FALSE(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine().FindAny("G"), go);
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    class Thrower : public Component {
    public:
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture cap;
    // The thrower is created first, so its exception comes before R's turn; R's one update proves
    // that the pass went on.
    engine().CreateObject("T")->AddComponent<Thrower>();
    Recorder* r = engine().CreateObject("R")->AddComponent<Recorder>();
    Frames(1);
    EXPECT_EQ(r->updates, 1);
    ASSERT_FALSE(cap.Lines().empty());
    EXPECT_NE(cap.Lines().back().text.find("boom"), std::string::npos);
}

}  // namespace
