// Mission triggers: coin chests, C4 points, helicopter spawners and the
// ledge trigger; the helicopter's route. The trigger callbacks are called
// as the physics world calls them; the driver scenarios play them through
// real volumes.

#include "HudFixture.h"
#include "mission/CoinsHandlers.h"
#include "mission/EdgeClimbTriggerActivate.h"
#include "mission/HeliGenObj.h"
#include "mission/HelicopterRoute.h"
#include "mission/NavigationObjective.h"
#include "mission/TargetPlace.h"
#include "platform/framework/ExplosiveObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalConstant.h"

using namespace rifle;

namespace {

// Calls the trigger callbacks by hand with objects of different tags and checks which are accepted
// and what changes. Results travel in three ways: through static GlobalConstant fields, through
// the active or enabled state of other objects, and through objects created or destroyed. A flag
// or a count can be read straight after the call, while a destroyed object is looked for only
// after a frame. The route test at the end runs on time instead, moving a helicopter along points
// and then bringing it down.
class TriggersTest : public HudFixture {
protected:
    // The tags are written before the engine starts because the triggers choose by them: Player
    // for chests and C4 points, heli for the spawner.
    void SetUp() override {
        HudFixture::SetUp();
        WriteFile("scenes/project.json", R"({"scenes": ["First"], "tags": ["Player", "Enemy", "heli", "scene"]})");
        StartEngine();
    }
    GameObject* Obj(const char* name) { return engine().FindAny(name); }
};

TEST_F(TriggersTest, ChestIsTakenByThePlayerOnly) {
    LoadScene(R"({"objects": [
        {"name": "Box", "components": [{"type": "CoinsHandlers", "Chest": "/Box/Model"}], "children": [{"name": "Model"}]},
        {"name": "Hero", "tag": "Player"}, {"name": "Guard", "tag": "Enemy"}]})");
    auto* box = Get<CoinsHandlers>("Box");
    // An enemy walking in must neither raise the flag nor cost the player the chest.
    box->OnTriggerEnter(Obj("Guard"));
    Frames(1);
    EXPECT_FALSE(GlobalConstant::coinsBoxTrigger);
    EXPECT_NE(Obj("Model"), nullptr);

    box->OnTriggerEnter(Obj("Hero"));
    EXPECT_TRUE(GlobalConstant::coinsBoxTrigger);
    // The flag is up as soon as the callback returns, but the model is looked for a frame later,
    // once its destruction has taken effect. The next entry then runs with Chest pointing at a
    // destroyed object.
    Frames(1);
    EXPECT_EQ(Obj("Model"), nullptr);
    box->OnTriggerEnter(Obj("Hero"));  // the model is gone; the flag still rises
    EXPECT_TRUE(GlobalConstant::coinsBoxTrigger);
}

TEST_F(TriggersTest, C4PointShowsItsButtonUnlessAChargeIsBeingArmed) {
    LoadScene(R"({"objects": [
        {"name": "Point", "components": [{"type": "TargetPlace", "C4Button": "/Btn", "id": 2}]},
        {"name": "Btn", "active": false}, {"name": "Hero", "tag": "Player"}, {"name": "Guard", "tag": "Enemy"}]})");
    auto* point = Get<TargetPlace>("Point");
    GameObject* btn = Obj("Btn");
    // Both fields start at values the point has to change, so the checks below cannot pass on
    // leftovers: -1 must become the point's id of 2, and the press must be cleared.
    GlobalConstant::c4pointId = -1;
    GlobalConstant::isC4buttonPress = true;

    point->OnTriggerStay(Obj("Guard"));
    EXPECT_FALSE(btn->activeSelf());
    point->OnTriggerStay(Obj("Hero"));
    EXPECT_TRUE(btn->activeSelf());
    EXPECT_EQ(GlobalConstant::c4pointId, 2);
    EXPECT_FALSE(GlobalConstant::isC4buttonPress);

    // The player pressed C4-ready: the mission hid the button and arms.
    btn->SetActive(false);
    // The stay callback repeats for as long as the player stands in the volume. Without this state
    // holding it off, the next call would show the button again and wipe the press. The id of 0 is
    // there to reveal an overwrite with 2.
    GlobalConstant::isInC4State = true;
    GlobalConstant::isC4buttonPress = true;
    GlobalConstant::c4pointId = 0;
    point->OnTriggerStay(Obj("Hero"));
    EXPECT_FALSE(btn->activeSelf());
    EXPECT_TRUE(GlobalConstant::isC4buttonPress);
    EXPECT_EQ(GlobalConstant::c4pointId, 0);

    GlobalConstant::isInC4State = false;
    point->OnTriggerStay(Obj("Hero"));
    // The guard leaving must not take the button away from a player who is still inside.
    point->OnTriggerExit(Obj("Guard"));
    EXPECT_TRUE(btn->activeSelf());
    point->OnTriggerExit(Obj("Hero"));
    EXPECT_FALSE(btn->activeSelf());
}

TEST_F(TriggersTest, HelicopterSpawnerLimitsShareOneCount) {
    WriteFile("scenes/templates/Crate.template.json", R"({"name": "Crate"})");
    WriteFile("scenes/templates/Para.template.json", R"({"name": "Para"})");
    // All entries share genObjectCount, and each compares it with its own limit in list order.
    // With limits 1 and 2, the first entry makes a crate (count 1), then a para (count 2), and
    // later entries make nothing. With 2 and 1, a crate brings the count to 1, which already shuts
    // out the para; the second entry makes another crate, and the third makes nothing.
    struct Case {
        int first, second;      // the entries' limits
        int crates, paras;      // copies after three helicopter entries
        int afterFirstEntry;    // the count after the first
    } cases[] = {
        {1, 2, 1, 1, 2},  // one of each at once, nothing later
        {2, 1, 2, 0, 1},  // only the first entry, once per entry, twice in all
    };
    for (const Case& c : cases) {
        LoadScene(R"({"objects": [
            {"name": "Gen", "components": [{"type": "HeliGenObj", "ObjectActive": [
                {"genObject": "Crate", "genposition": "/A", "numOfObject": )" + std::to_string(c.first) + R"(},
                {"genObject": "Para", "genposition": "/B", "numOfObject": )" + std::to_string(c.second) + R"(}]}]},
            {"name": "A", "position": [1, 2, 3], "rotation": [0, 45, 0]}, {"name": "B", "position": [-4, 0, 0]},
            {"name": "Heli", "tag": "heli"}, {"name": "Hero", "tag": "Player"}]})");
        auto* gen = Get<HeliGenObj>("Gen");
        // The player does not set off the spawner: the count stays at 0 until the object tagged
        // heli enters.
        gen->OnTriggerEnter(Obj("Hero"));
        EXPECT_EQ(gen->genObjectCount, 0);
        gen->OnTriggerEnter(Obj("Heli"));
        EXPECT_EQ(gen->genObjectCount, c.afterFirstEntry) << c.first << "," << c.second;
        gen->OnTriggerEnter(Obj("Heli"));
        gen->OnTriggerEnter(Obj("Heli"));
        Frames(1);
        int crates = 0, paras = 0;
        // Returning false keeps the walk going, so every copy is counted; each comparison adds 0
        // or 1.
        engine().Walk([&](GameObject* go) {
            crates += go->name == "Crate";
            paras += go->name == "Para";
            if (go->name == "Crate") {
                EXPECT_EQ(go->transform()->position(), Vec3(1, 2, 3));
                // A copy takes only the position of its place: A is turned by 45 degrees, yet the
                // crate stays unrotated.
                EXPECT_EQ(go->transform()->rotation(), QuatIdentity());
            }
            return false;
        }, true);
        EXPECT_EQ(crates, c.crates) << c.first << "," << c.second;
        EXPECT_EQ(paras, c.paras) << c.first << "," << c.second;
    }
}

TEST_F(TriggersTest, SpawnEntriesInSceneFilesNameTheirFaults) {
    // A bad entry fails the whole load, and the message has to name both the list and the key so
    // that the scene's author can find it.
    const std::string e = LoadError(R"({"objects": [{"name": "Gen", "components": [{"type": "HeliGenObj",
        "ObjectActive": [{"genObject": "Nope", "numOfObject": 1}]}]}]})");
    EXPECT_NE(e.find("ObjectActive"), std::string::npos) << e;
    EXPECT_NE(e.find("genObject"), std::string::npos) << e;
    // The misspelt key numOfObjects is refused; if it were ignored, the entry would quietly run
    // without its limit.
    const std::string e2 = LoadError(R"({"objects": [{"name": "Gen", "components": [{"type": "HeliGenObj",
        "ObjectActive": [{"numOfObjects": 1}]}]}]})");
    EXPECT_NE(e2.find("unknown key"), std::string::npos) << e2;
}

TEST_F(TriggersTest, LedgeTriggerSwitchesOnTheNextVolume) {
    LoadScene(R"({"objects": [
        {"name": "Edge", "components": [{"type": "EdgeClimbTriggerActivate", "triggerToActivate": "/Ledge"}]},
        {"name": "Ledge", "components": [{"type": "BoxCollider", "enabled": false, "isTrigger": true}]},
        {"name": "Crate"}]})");
    auto* ledge = Get<BoxCollider>("Ledge");
    EXPECT_FALSE(ledge->enabled());
    // The crate carries no tag, so this trigger does not ask for the player. It enables the
    // collider component; the ledge object itself was active all along.
    Get<EdgeClimbTriggerActivate>("Edge")->OnTriggerEnter(Obj("Crate"));
    EXPECT_TRUE(ledge->enabled());
}

}  // namespace

namespace {

// Inherits the set-up for its tags, since the helicopter below carries heli.
class HelicopterRouteTest : public TriggersTest {};

TEST_F(HelicopterRouteTest, FliesItsLoopSkippingLostPointsAndFallsOnceBroughtDown) {
    LoadScene(R"({"objects": [
        {"name": "P0", "position": [10, 20, 0]}, {"name": "P1", "position": [10, 20, 10]}, {"name": "P2", "position": [0, 20, 10]},
        {"name": "Heli", "tag": "heli", "position": [0, 20, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 2, 4]},
            {"type": "ExplosiveObject", "hitPoints": 100, "isheli": true, "destroyOnDetonate": false, "detonationDelay": 0,
             "radius": 1, "explosionDamage": 0},
            {"type": "NavigationObjective"},
            {"type": "HelicopterRoute", "route": ["/P0", "/P1", "/P2"], "speed": 10, "turnSpeed": 720}]}]})");
    auto* route = Get<HelicopterRoute>("Heli");
    Transform* heli = Obj("Heli")->transform();
    // At speed 10, half a second covers 5 of the 10 units to P0. P0 is reached after about 1 s, so
    // at 1.1 s the route already aims at index 1.
    Seconds(0.5);
    EXPECT_NEAR(heli->position().x, 5, 0.3);
    EXPECT_NEAR(heli->position().y, 20, 1e-4);
    EXPECT_GT(heli->forward().x, 0.99f);  // nose along the way
    Seconds(0.6);
    EXPECT_EQ(route->routeIndex, 1);
    // P2 goes: it is passed over, back round to P0.
    Destroy(Obj("P2"));
    // P1 is reached at about 2 s, and the check comes at 2.3 s. Flying on towards P2 would have
    // brought x down to about 7; x still at 10 shows that the helicopter turned back along the
    // line to P0.
    Seconds(1.2);
    EXPECT_EQ(route->routeIndex, 0);
    EXPECT_NEAR(heli->position().x, 10, 0.3);

    // The damage equals the hit points and the detonation delay is 0, so it blows up at once.
    // destroyOnDetonate is false, which leaves the wreck in the scene to fall.
    Get<ExplosiveObject>("Heli")->ApplyDamage(100);
    Frames(2);
    EXPECT_TRUE(route->crashed);
    // The body has to stop being kinematic, or gravity would not move it. Its objective is
    // switched off along with that.
    EXPECT_FALSE(Get<Rigidbody>("Heli")->isKinematic());
    EXPECT_FALSE(Get<NavigationObjective>("Heli")->enabled());
    const float y = heli->position().y;
    Seconds(0.5);
    // Half a second of free fall under normal gravity is about 1.2 units, well past the 0.5 asked
    // for.
    EXPECT_LT(heli->position().y, y - 0.5f);  // falling, no longer flying
}

}  // namespace
