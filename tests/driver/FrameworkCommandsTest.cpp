// The driver's framework commands take what a script sends them, however
// large: the view turns towards points a float's largest apart, and blows
// and heals only count up.

#include <cmath>

#include "framework/FrameworkFixture.h"
#include "platform/automation/Automation.h"

using namespace rifle;

namespace {

class FrameworkCommandsTest : public FrameworkFixture {
protected:
    Json Run(const Json& cmd) { return Automation::Execute(cmd); }
    Vec3 ViewForward() { return Obj("/Player/Camera")->transform()->forward(); }
    bool ViewFinite() {
        for (const char* path : {"/Player", "/Player/Camera"}) {
            Transform* t = Obj(path)->transform();
            const Vec3 p = t->position();
            const Quat q = t->rotation();
            for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                if (!std::isfinite(v)) return false;
        }
        return true;
    }
};

// The camera stands at y 1.65 (feet at 0, eyes 0.75 above the body's centre).
TEST_F(FrameworkCommandsTest, TheViewTurnsTowardsPointsAFloatsLargestAway) {
    LoadArena(R"({"name": "FarNorthEast", "position": [3e38, 1.65, 3e38]},
                 {"name": "FarEast", "position": [3e38, 1.65, 0]})");
    struct Case {
        const char* what;
        Json cmd;
        Vec3 forward;
    };
    const Case cases[] = {
        // Its length overflows a float: it once left the view looking north.
        {"a point 4e38 away", {{"op", "aim"}, {"name", "FarNorthEast"}}, {0.70710678f, 0, 0.70710678f}},
        {"a direction 3e38 long", {{"op", "aimdir"}, {"dir", {-3e38, 0, 0}}}, {-1, 0, 0}},
        {"a direction 5e38 long", {{"op", "aimdir"}, {"dir", {3e38, 0, -3e38}}}, {0.70710678f, 0, -0.70710678f}},
    };
    for (const Case& c : cases) {
        Json r = Run(c.cmd);
        EXPECT_TRUE(r["ok"].get<bool>()) << c.what << ": " << r.dump();
        EXPECT_NEAR(glm::distance(ViewForward(), c.forward), 0.0f, 1e-4f) << c.what;
    }
    // From the far west to the far east the way is 6e38, more than a float.
    Obj("/Player")->transform()->SetPosition({-3e38f, 0.9f, 0});
    Json r = Run({{"op", "aim"}, {"name", "FarEast"}});
    EXPECT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_TRUE(ViewFinite());
    EXPECT_NEAR(glm::distance(ViewForward(), Vec3(1, 0, 0)), 0.0f, 1e-4f);

    r = Run({{"op", "aimdir"}, {"dir", {0, 0, 0}}});
    EXPECT_EQ(r["error"], "\"dir\" must not be zero");
}

TEST_F(FrameworkCommandsTest, NegativeBlowsAndHealsAreRefused) {
    LoadArena(EnemyObject("Guard", "[0, 0, 10]"));
    const float playerBefore = player()->hitPoints;
    const float guardBefore = Get<CharacterDamage>("Guard")->hitPoints;
    const Json cases[] = {
        {{"op", "damage"}, {"name", "Guard"}, {"amount", -1e9}},
        {{"op", "damage"}, {"name", "/Guard/Torso"}, {"amount", -5}},
        {{"op", "damage"}, {"name", "Player"}, {"amount", -1e9}},
        {{"op", "heal"}, {"name", "Player"}, {"amount", -1}},
    };
    for (const Json& cmd : cases) {
        Json r = Run(cmd);
        EXPECT_FALSE(r["ok"].get<bool>()) << cmd.dump();
        EXPECT_NE(r.value("error", "").find("\"amount\" must not be negative"), std::string::npos) << r.dump();
    }
    EXPECT_EQ(player()->hitPoints, playerBefore);
    EXPECT_EQ(Get<CharacterDamage>("Guard")->hitPoints, guardBefore);
    // Nought is a blow of nothing, not an error.
    EXPECT_TRUE(Run({{"op", "damage"}, {"name", "Player"}, {"amount", 0}})["ok"].get<bool>());
}

}  // namespace
