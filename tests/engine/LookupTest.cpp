// How code reaches other code: components by type, services by type, the
// registration table's one name per type, and routines started by name.

#include "EngineFixture.h"
#include "engine/Recorder.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/TypeInfo.h"

using namespace rifle;

namespace {

// An interface a lower layer declares and game components implement.
struct Damageable {
    // Damageable does not derive from Component, so a search for it has to cross from the
    // component to its other base class.
    virtual ~Damageable() = default;
    virtual int Armour() const = 0;
};

class Crate : public Component, public Damageable {
public:
    int armour = 0;
    int Armour() const override { return armour; }
    static void Describe(TypeInfo<Crate>& t) { t.field("armour", &Crate::armour); }
};
RIFLEMAN_COMPONENT(Crate);

class SteelCrate : public Crate {
public:
    // The member is the one inherited from Crate, described again here so that scene files can set
    // it on a SteelCrate under the same key.
    static void Describe(TypeInfo<SteelCrate>& t) { t.field("armour", &SteelCrate::armour); }
};
RIFLEMAN_COMPONENT(SteelCrate);

class CounterSystem : public EngineSystem {
public:
    int frames = 0;
    // Runs once per frame, so the count equals the number of frames since the engine started.
    void EndFrame() override { ++frames; }
};
RIFLEMAN_SYSTEM(CounterSystem);

// Has no registration line, so no engine creates one and GetSystem finds nothing.
class NeverRegistered : public EngineSystem {};

class Nesting : public Component {
public:
    int outerSteps = 0, innerSteps = 0;
    // The first step runs inside StartCoroutine, up to the first co_await. Inner is therefore
    // started, and has taken its own first step, before the caller gets Outer's id back.
    Routine Outer() {
        StartCoroutine(Inner());  // a routine the first step starts must not take the starter's id
        while (true) {
            ++outerSteps;
            co_await NextFrame{};
        }
    }
    Routine Inner() {
        while (true) {
            ++innerSteps;
            co_await NextFrame{};
        }
    }
    Routine Quick() { co_return; }
    // Only routines listed here can be started by name. Inner is not listed; Outer starts it by
    // calling it directly.
    static void Describe(TypeInfo<Nesting>& t) { t.operation("Outer", &Nesting::Outer).operation("Quick", &Nesting::Quick); }
};
RIFLEMAN_COMPONENT(Nesting);

using LookupTest = EngineFixture;

TEST_F(LookupTest, ComponentsAreFoundByTypeBaseOrInterfaceAmongActiveObjects) {
    LoadScene(R"({"objects": [
        {"name": "Off", "active": false, "components": [{"type": "Crate", "armour": 1}]},
        {"name": "Yard", "children": [
            {"name": "Steel", "components": [{"type": "SteelCrate", "armour": 2}]},
            {"name": "Wood", "components": [{"type": "Crate", "armour": 3}]}]}]})");
    GameObject* kept = engine().CreateObject("Kept");
    kept->AddComponent<Crate>()->armour = 4;
    // Keeps the object apart from the active scene, which is why its armour of 4 comes last below.
    DontDestroyOnLoad(kept);

    // Off stands first in the scene with armour 1, but it is inactive and is passed over. Steel
    // comes next in the hierarchy, and a SteelCrate counts as a Crate.
    EXPECT_EQ(FindObjectOfType<Crate>()->armour, 2) << "hierarchy order, derived types count";
    EXPECT_EQ(FindObjectOfType<SteelCrate>()->armour, 2);
    EXPECT_EQ(FindObjectOfType<Damageable>()->Armour(), 2);
    std::vector<int> armours;
    for (Damageable* d : FindObjectsOfType<Damageable>()) armours.push_back(d->Armour());
    EXPECT_EQ(armours, (std::vector<int>{2, 3, 4})) << "active scene first, then the kept objects";
    // The table's lookup by name stays exact: the driver's "Crate" is not a SteelCrate.
    EXPECT_EQ(static_cast<Crate*>(FindObjectOfType(*TypeRegistry::Of<Crate>()))->armour, 3);

    // Takes effect at once, so the searches below need no frame in between.
    DestroyImmediate(engine().FindAny("Steel"));
    EXPECT_EQ(FindObjectOfType<SteelCrate>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LookupTest, ANameRegisteredTwiceStopsTheProgram) {
    // The threadsafe style runs the test program afresh for the dying part instead of only forking
    // the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(TypeRegistry::RegisterComponent<SteelCrate>("Crate"), "Type Crate is registered twice");
}

TEST_F(LookupTest, SystemsAreReachedByTypeAndReadAbsentOtherwise) {
    CounterSystem* counter = GetSystem<CounterSystem>();
    ASSERT_NE(counter, nullptr);
    Frames(2);
    EXPECT_EQ(counter->frames, 2);
    EXPECT_EQ(GetSystem<NeverRegistered>(), nullptr) << "a system whose module is not linked";
    // Destroys the engine; counter must not be used from here on.
    engine_.reset();
    EXPECT_EQ(GetSystem<CounterSystem>(), nullptr) << "no engine runs";
    StartEngine();
    EXPECT_NE(GetSystem<CounterSystem>(), nullptr) << "each engine makes its own";
}

TEST_F(LookupTest, ARoutineStartedByNameHandsItsOwnIdToTheStarter) {
    Nesting* n = engine().CreateObject("N")->AddComponent<Nesting>();
    // The id must be Outer's even though Inner was started while this call was still running.
    RoutineId outer = n->StartCoroutine("Outer");
    ASSERT_TRUE(outer);
    EXPECT_EQ(n->outerSteps, 1);
    EXPECT_EQ(n->innerSteps, 1);
    n->StopCoroutine(outer);
    Frames(2);
    EXPECT_EQ(n->outerSteps, 1) << "the id stopped the routine that was started by name";
    // One step at the start and one in each of the two frames make three.
    EXPECT_EQ(n->innerSteps, 3) << "and not the one its first step started";

    // Quick ends without ever waiting, so it is already over when its id is returned.
    RoutineId quick = n->StartCoroutine("Quick");
    EXPECT_FALSE(engine().routines().IsRunning(quick)) << "a routine over in its first step is not running";

    LogCapture cap;
    // An unknown name yields an id that reads as false, and an error in the log instead of an
    // exception.
    EXPECT_FALSE(n->StartCoroutine("Missing"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "StartCoroutine: Nesting has no routine Missing"));
}

}  // namespace
