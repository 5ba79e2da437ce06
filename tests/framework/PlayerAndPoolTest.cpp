// The player's health, the character damage path and the object pool,
// with no game hooks installed (the framework's plain behaviour).

#include "FrameworkFixture.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

using namespace rifle;

// Drives health, damage and pool components by direct calls in small arenas and reads the result
// straight after, so the tests themselves wait for no frames. Damage to a character enters through
// a body part, which scales it and hands it on, or goes to the character itself; either way death
// shows in its event and in the AI's state. The pool test follows one cursor through spawning,
// reuse and recycling of the same two copies.
class PlayerAndPoolTest : public FrameworkFixture {};

TEST_F(PlayerAndPoolTest, HealingCapsAtTheMaximumAndNeverRevives) {
    LoadArena(R"({"name": "Hud", "components": [{"type": "Text"}]})");
    FPSPlayer* p = player();
    p->healthText = Get<Text>("/Hud");
    struct Case {
        float hp, max, heal, after;
        const char* shown;
    } cases[] = {
        {290, 300, 300, 300, "300"},   // capped
        {0.5f, 100, 300, 0.5f, ""},    // below 1: nothing, not even the read-out
        {100, 300, 20.5f, 120.5f, "120"},  // a half goes to the even neighbour
        {100, 300, 21.5f, 121.5f, "122"},
    };
    for (const Case& c : cases) {
        p->hitPoints = c.hp;
        p->maximumHitPoints = c.max;
        // Cleared for each case, so an empty read-out means this call wrote nothing; else the
        // second case would still show the first one's "300".
        p->healthText->text = "";
        p->HealPlayer(c.heal, false);
        EXPECT_FLOAT_EQ(p->hitPoints, c.after) << c.hp << " + " << c.heal;
        EXPECT_EQ(p->healthText->text, c.shown) << c.hp << " + " << c.heal;
    }
}

TEST_F(PlayerAndPoolTest, PlayerDamageStopsAtZeroAndTheDeadOnlyClamp) {
    LoadArena("");
    FPSPlayer* p = player();
    p->ApplyDamage(30, nullptr, false);
    EXPECT_FLOAT_EQ(p->hitPoints, 70);
    p->ApplyDamage(500, nullptr, false);
    EXPECT_FLOAT_EQ(p->hitPoints, 0);
    // Health forced below zero stands for a player already dead: the blow brings -5 up to 0 and
    // does not take it on to -15.
    p->hitPoints = -5;
    p->ApplyDamage(10, nullptr, false);
    EXPECT_FLOAT_EQ(p->hitPoints, 0);
    // Health goes back above zero first, so that the unchanged 50 is owed to the invulnerable
    // flag.
    p->hitPoints = 50;
    p->invulnerable = true;
    p->ApplyDamage(10, nullptr, false);
    EXPECT_FLOAT_EQ(p->hitPoints, 50);
}

TEST_F(PlayerAndPoolTest, ACharacterDiesOnceAndBodyPartsScaleOnlyThePlayersBlows) {
    LoadArena(EnemyObject("Guard", "[0, 0, 10]"));
    auto* cd = Get<CharacterDamage>("/Guard");
    int died = 0;
    cd->onDie.AddListener([&] { ++died; });
    auto* head = Get<LocationDamage>("/Guard/Head");
    head->ApplyDamage(Blow{.damage = 10, .isPlayer = true});  // × 3
    EXPECT_FLOAT_EQ(cd->hitPoints, 70);
    head->ApplyDamage(Blow{.damage = 10});  // not the player: × 1
    EXPECT_FLOAT_EQ(cd->hitPoints, 60);
    // The first of these blows takes the last 60 points. The next two reach the dead character
    // directly and through the head, and neither may raise onDie again.
    cd->ApplyDamage(Blow{.damage = 1000, .isPlayer = true});
    cd->ApplyDamage(Blow{.damage = 1000, .isPlayer = true});
    head->ApplyDamage(Blow{.damage = 10, .isPlayer = true});
    EXPECT_FLOAT_EQ(cd->hitPoints, 0);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(cd->dead());
    EXPECT_EQ(Get<AI>("/Guard")->state(), AIState::Dead);
}

TEST_F(PlayerAndPoolTest, ABodyPartWithoutItsAIOnlyLogs) {
    LoadArena(R"({"name": "Dummy", "components": [{"type": "BoxCollider"}, {"type": "LocationDamage"}]})");
    LogCapture log;
    Get<LocationDamage>("/Dummy")->ApplyDamage(Blow{.damage = 10, .isPlayer = true});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the body part has no reference to its main AI component"));
}

TEST_F(PlayerAndPoolTest, ThePoolHandsOutCopiesInTurnAndTakesThemBack) {
    // Written before the arena loads, because the pool in the scene names this template. Entry 0
    // is left blank, so the two copies belong to index 1.
    WriteFile("scenes/templates/Spark.template.json", R"({"name": "Spark", "components": [{"type": "SphereCollider", "isTrigger": true}]})");
    LoadArena(R"({"name": "Pool", "components": [{"type": "ObjectPool", "objRegistry": [{}, {"obj": "Spark", "poolSize": 2}]}]})");
    ObjectPool* pool = ObjectPool::Instance;
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->Entry(1)->pooledObjs.size(), 2u);
    for (const auto& copy : pool->Entry(1)->pooledObjs) EXPECT_FALSE(copy->activeSelf());

    // With two copies, two spawns bring the cursor back to 0, and a third takes the first copy
    // again although it is still active, moving it to the new place.
    Ref<GameObject> a = pool->SpawnPooledObj(1, {1, 2, 3}, QuatIdentity());
    Ref<GameObject> b = pool->SpawnPooledObj(1, {4, 5, 6}, QuatIdentity());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->position(), Vec3(1, 2, 3));
    EXPECT_EQ(pool->Entry(1)->nextActive, 0);  // back to the first after the last
    EXPECT_EQ(pool->SpawnPooledObj(1, {7, 8, 9}, QuatIdentity()).get(), a.get());
    EXPECT_EQ(a->transform()->position(), Vec3(7, 8, 9));

    EXPECT_EQ(pool->RecyclePooledObj(1, b).get(), b.get());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(b->transform()->IsChildOf(Obj("/Pool")->transform()));

    LogCapture log;
    // Index 0 exists but has no template and index 7 is past the end; both give back null.
    EXPECT_FALSE(pool->SpawnPooledObj(0, {}, QuatIdentity()));
    EXPECT_FALSE(pool->SpawnPooledObj(7, {}, QuatIdentity()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no pooled objects at index 7"));
}
