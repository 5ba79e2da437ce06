// How riflemen engage, as the scene sets it: how many attack the player at
// once (the rest hold where they stand, without firing, until a place comes
// free) and how their hit chance falls off with distance.

#include <algorithm>

#include "FrameworkFixture.h"
#include "platform/framework/NPCAttack.h"

using namespace rifle;

class EngagementTest : public FrameworkFixture {
protected:
    // An enemy at `pos` with a gun that hits on every roll it may (accuracy
    // 1) and does no harm, and the AI and gun fields given.
    static std::string Gunman(const std::string& name, const std::string& pos, const std::string& aiFields,
                              const std::string& gunFields = "") {
        std::string e = EnemyObject(name, pos);
        const std::string ai = R"({"type": "AI", )";
        e.replace(e.find(ai), ai.size(),
                  R"({"type": "NPCAttack", "damage": 0, "accuracy": 1, "range": 60)" + gunFields +
                      R"(}, {"type": "AI", )" + aiFields);
        return e;
    }
    int Firing(const std::vector<std::string>& names) {
        return static_cast<int>(std::count_if(names.begin(), names.end(), [&](const std::string& n) {
            return Get<NPCAttack>(n)->roundsFired() > 0;
        }));
    }
};

// Three riflemen in the open, 30 m off (beyond where they stop to shoot):
// with a cap, that many fire and close in, the others hold their ground;
// when an engaged one falls, a waiting one takes his place. 0 is no cap.
TEST_F(EngagementTest, NoMoreThanTheCapAttackAtOnceAndTheRestWaitTheirTurn) {
    struct Case {
        int cap;
        int firing;
    };
    for (const Case c : {Case{0, 3}, Case{1, 1}, Case{2, 2}}) {
        SCOPED_TRACE(c.cap);
        const std::string fields = R"("engageAtOnce": )" + std::to_string(c.cap) + ", ";
        LoadArena(Gunman("A", "[-4, 0, 30]", fields) + ", " + Gunman("B", "[0, 0, 31]", fields) + ", " +
                  Gunman("C", "[4, 0, 32]", fields));
        const std::vector<std::string> all{"/A", "/B", "/C"};
        std::vector<Vec3> from;
        for (const auto& n : all) from.push_back(Obj(n)->transform()->position());
        Seconds(3);
        EXPECT_EQ(Firing(all), c.firing);
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(all[i]);
            AI* ai = Get<AI>(all[i]);
            EXPECT_TRUE(ai->targetVisible);
            EXPECT_EQ(ai->engaged(), Get<NPCAttack>(all[i])->roundsFired() > 0);
            const float moved = glm::length(Obj(all[i])->transform()->position() - from[i]);
            if (ai->engaged()) EXPECT_GT(moved, 2.0f);  // closes in to shooting range
            else EXPECT_LT(moved, 0.01f);                // holds where it stands
        }
        if (c.cap != 1) continue;
        // The engaged one falls: one of the two waiting takes his place.
        std::string engaged;
        for (const auto& n : all)
            if (Get<AI>(n)->engaged()) engaged = n;
        ASSERT_FALSE(engaged.empty());
        Get<AI>(engaged)->OnDeath();
        std::vector<std::string> rest;
        for (const auto& n : all)
            if (n != engaged) rest.push_back(n);
        Seconds(2);
        EXPECT_EQ(Firing(rest), 1);
        EXPECT_EQ(std::count_if(rest.begin(), rest.end(), [&](const std::string& n) { return Get<AI>(n)->engaged(); }), 1);
    }
}

// The hit chance: full accuracy to accuracyFullRange, half at
// accuracyHalfRange, straight between and on beyond, never below
// accuracyFloor of it. The defaults are full to 10 m, half at 30 m, a sixth.
TEST_F(EngagementTest, HitChanceFallsOffOverDistanceAsTheSceneSetsIt) {
    LoadArena(Gunman("Default", "[-20, 0, 40]", "") + ", " +
              Gunman("Set", "[20, 0, 40]", "", R"(, "accuracyFullRange": 20, "accuracyHalfRange": 60, "accuracyFloor": 0.4)"));
    auto* byDefault = Get<NPCAttack>("/Default");
    auto* set = Get<NPCAttack>("/Set");
    byDefault->accuracy = set->accuracy = 0.8f;
    struct Case {
        NPCAttack* gun;
        float distance;
        float chance;
    };
    for (const Case c : {Case{byDefault, 5, 0.8f}, Case{byDefault, 10, 0.8f}, Case{byDefault, 20, 0.6f},
                         Case{byDefault, 30, 0.4f}, Case{byDefault, 50, 0.8f / 6}, Case{byDefault, 500, 0.8f / 6},
                         Case{set, 20, 0.8f}, Case{set, 40, 0.6f}, Case{set, 60, 0.4f}, Case{set, 70, 0.32f},
                         Case{set, 200, 0.32f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(c.gun->HitChance(c.distance), c.chance, 1e-5f);
    }
}

// The rounds follow the chance: 20 m off, a gun whose fall-off starts
// beyond it hits with every round, one whose chance has fallen to nothing
// by then hits with none.
TEST_F(EngagementTest, RoundsHitOrMissByTheChanceAtTheirDistance) {
    LoadArena(Gunman("Near", "[-3, 0, 20]", "", R"(, "accuracyFullRange": 30)") + ", " +
              Gunman("Far", "[3, 0, 20]", "", R"(, "accuracyFullRange": 5, "accuracyHalfRange": 6, "accuracyFloor": 0)"));
    Seconds(3);
    auto* near = Get<NPCAttack>("/Near");
    auto* far = Get<NPCAttack>("/Far");
    ASSERT_GT(near->roundsFired(), 4);
    ASSERT_GT(far->roundsFired(), 4);
    EXPECT_EQ(near->hits(), near->roundsFired());
    EXPECT_EQ(far->hits(), 0);
}
