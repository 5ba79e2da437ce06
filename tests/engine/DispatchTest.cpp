// The per-frame lists: who gets Update, FixedUpdate and LateUpdate, in what
// order, while components come, go and switch each other off mid-frame.

#include "EngineFixture.h"
#include "platform/engine/TypeInfo.h"

using namespace rifle;

namespace {

// One journal for the whole program, made on first use. It outlives each test, which is why SetUp
// and Frame clear it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Updates, and may switch another component off or destroy an object.
class Ticker : public Component {
public:
    // A Ref reads as null once its target is gone, so a ticker may keep pointing at something it
    // destroyed in an earlier frame.
    Ref<Component> disableOnUpdate;
    Ref<GameObject> destroyOnUpdate;
    bool loadOnUpdate = false;
    // The call is recorded before any side effect, so a ticker that ends its own scene still shows
    // up in the journal.
    void Update() override {
        Calls().push_back(name() + ".Update");
        if (Component* c = disableOnUpdate.get()) c->SetEnabled(false);
        if (GameObject* g = destroyOnUpdate.get()) DestroyImmediate(g);
        if (loadOnUpdate) {
            // Cleared before the load, because finishing the load replaces the scene this ticker
            // belongs to.
            loadOnUpdate = false;
            SceneManager::LoadScene("First");
            Engine::Get().FinishPendingLoads();
        }
    }
    static void Describe(TypeInfo<Ticker>&) {}
};
// Registration is what lets a scene file name the type, as the last test does with "type":
// "Ticker".
RIFLEMAN_COMPONENT(Ticker);

// Only late.
class Follower : public Component {
public:
    void LateUpdate() override { Calls().push_back(name() + ".LateUpdate"); }
    static void Describe(TypeInfo<Follower>&) {}
};
RIFLEMAN_COMPONENT(Follower);

// Inherits its Update from Ticker.
class LoudTicker : public Ticker {
public:
    // Needed although it is empty: the inherited Describe takes a TypeInfo<Ticker>, not one for
    // this class.
    static void Describe(TypeInfo<LoudTicker>&) {}
};
RIFLEMAN_COMPONENT(LoudTicker);

class DispatchTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Calls().clear();
    }
    // Returns a copy of what exactly one frame recorded, without anything from earlier frames.
    std::vector<std::string> Frame() {
        Calls().clear();
        Frames(1);
        return Calls();
    }
};

TEST_F(DispatchTest, OverriddenCallbacksAreFoundThroughTheTypeAndItsBases) {
    // The comparison is for equality, so a callback reported without an override would fail as
    // well.
    EXPECT_EQ(CallbacksOf<Ticker>(), Component::kUpdate);
    EXPECT_EQ(CallbacksOf<LoudTicker>(), Component::kUpdate);
    EXPECT_EQ(CallbacksOf<Follower>(), Component::kLateUpdate);
    EXPECT_EQ(TypeRegistry::Of<Follower>()->callbacks, Component::kLateUpdate);
}

TEST_F(DispatchTest, ListsKeepCreationOrderThroughDisableEnableAndDestroy) {
    Ticker* a = engine().CreateObject("A")->AddComponent<Ticker>();
    engine().CreateObject("B")->AddComponent<Follower>();
    Ticker* c = engine().CreateObject("C")->AddComponent<LoudTicker>();
    GameObject* d = engine().CreateObject("D");
    d->AddComponent<Ticker>();
    // LoudTicker takes its turn among the plain tickers by age. B is older than C and D but comes
    // last, since LateUpdate runs after every Update.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A.Update", "C.Update", "D.Update", "B.LateUpdate"}));

    a->SetEnabled(false);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"C.Update", "D.Update", "B.LateUpdate"}));
    c->gameObject()->SetActive(false);
    a->SetEnabled(true);  // back in its old place, not at the end
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A.Update", "D.Update", "B.LateUpdate"}));
    c->gameObject()->SetActive(true);
    // Destroy waits for the end of the frame, so D updates once more and is missing only from the
    // second list.
    Destroy(d);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A.Update", "C.Update", "D.Update", "B.LateUpdate"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A.Update", "C.Update", "B.LateUpdate"}));
}

TEST_F(DispatchTest, WhatAnUpdateSwitchesOffOrDestroysIsNotCalledInThatPass) {
    Ticker* a = engine().CreateObject("A")->AddComponent<Ticker>();
    Ticker* b = engine().CreateObject("B")->AddComponent<Ticker>();
    GameObject* c = engine().CreateObject("C");
    c->AddComponent<Ticker>();
    c->AddComponent<Follower>();
    Frames(1);
    a->disableOnUpdate = b;
    a->destroyOnUpdate = c;
    // A runs first and acts on objects still ahead in the same pass. B loses its Update; C loses
    // its Update and also the LateUpdate that was due later in the frame.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A.Update"}));
    a->disableOnUpdate = nullptr;
    b->SetEnabled(true);
    // B was only disabled, so it returns. A still holds its reference to C, which now reads as
    // null, and nothing is destroyed twice.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A.Update", "B.Update"}));
}

TEST_F(DispatchTest, ASceneLoadFinishedFromAnUpdateFreesNothingUnderThePass) {
    LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Ticker"}]},
                              {"name": "B", "components": [{"type": "Ticker"}]}]})");
    Frames(1);
    engine().FindAny("A")->GetComponent<Ticker>()->loadOnUpdate = true;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A.Update"}));  // ASan: B is gone but not freed mid-pass
    EXPECT_EQ(engine().activeScene().name, "First");
    // Neither ticker of the old scene is called any more, and First brings none of its own.
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
