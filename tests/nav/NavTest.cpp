// The navigation mesh from the scene's colliders, paths around obstacles,
// and agents walking them.

#include <cmath>

#include "physics/PhysicsFixture.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshDoor.h"
#include "platform/physics/Rigidbody.h"
#include "platform/nav/NavMeshSystem.h"

using namespace rifle;

namespace {

class NavTest : public PhysicsFixture {
protected:
    NavMeshSystem& nav() { return *GetSystem<NavMeshSystem>(); }
    // A floor with a wall across the straight line from (-5, 0, 0) to (5, 0, 0).
    GameObject* FloorAndWall() {
        Floor();
        return Box("Wall", {0, 1, 0}, {1, 2, 8});
    }
    static float Length(const std::vector<Vec3>& corners) {
        float total = 0;
        for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
        return total;
    }
};

TEST_F(NavTest, AgentWalksAroundAnObstacleAndStopsWithinTheStoppingDistance) {
    FloorAndWall();
    ASSERT_TRUE(nav().Rebuild());
    GameObject* walker = Make("Walker", {-5, 0, 0});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->speed = 3;
    agent->stoppingDistance = 0.5f;
    const Vec3 goal(5, 0, 0);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPartial());
    // Around the 8 m wall, not through it.
    EXPECT_GT(agent->remainingDistance(), 12);

    float walked = 0;
    Vec3 last = walker->transform()->position();
    for (int frame = 0; frame < 60 * 15 && agent->hasPath(); ++frame) {
        Frames(1);
        Vec3 p = walker->transform()->position();
        walked += glm::distance(last, p);
        last = p;
        // Never inside the wall (its half-thickness plus nothing to spare).
        ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 4) << "at " << p.x << ", " << p.z;
        ASSERT_NEAR(p.y, 0, 0.15f);
        ASSERT_LE(glm::length(agent->velocity()), agent->speed + 1e-3f);
    }
    ASSERT_FALSE(agent->hasPath()) << "did not arrive";
    float left = glm::distance(Vec2(last.x, last.z), Vec2(goal.x, goal.z));
    EXPECT_LE(left, 0.5f + 0.05f);
    EXPECT_GT(left, 0.3f);  // stopped early, did not walk on to the point
    EXPECT_GT(walked, 12);
    EXPECT_EQ(agent->velocity(), Vec3(0));
    // It faces the way it came in: towards the goal, roughly.
    Vec3 fwd = walker->transform()->forward();
    EXPECT_GT(glm::dot(glm::normalize(Vec2(fwd.x, fwd.z)), glm::normalize(Vec2(goal.x - last.x, goal.z - last.z))), 0.7f);

    // Standing still afterwards.
    Frames(30);
    EXPECT_EQ(walker->transform()->position(), last);
}

struct BlockerCase {
    const char* name;
    bool trigger;
    int body;  // 0 none, 1 kinematic, 2 dynamic
    bool detour;
};

class NavBlockerTest : public NavTest, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(NavBlockerTest, OnlyStaticAndKinematicSolidsShapeTheMesh) {
    Floor();
    GameObject* wall = Box("Wall", {0, 1, 0}, {1, 2, 8}, GetParam().trigger);
    if (GetParam().body) {
        Rigidbody* rb = Body(wall);
        rb->SetKinematic(GetParam().body == 1);
    }
    ASSERT_TRUE(nav().Rebuild());
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, corners));
    EXPECT_EQ(Length(corners) > 11, GetParam().detour) << Length(corners);
    EXPECT_EQ(corners.size() > 2, GetParam().detour);
}

INSTANTIATE_TEST_SUITE_P(Blockers, NavBlockerTest,
                         ::testing::Values(BlockerCase{"staticWall", false, 0, true}, BlockerCase{"kinematicWall", false, 1, true},
                                           BlockerCase{"dynamicCrate", false, 2, false}, BlockerCase{"trigger", true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, QueriesOffTheMeshFailAndUnreachablePlacesGiveAPartialPath) {
    EXPECT_FALSE(nav().Rebuild());  // nothing to walk on
    GameObject* walker = Make("Walker", {0, 0, 0});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));

    Floor();
    // A platform 3 m up: no way to climb it.
    Box("Platform", {0, 2.5f, 9}, {4, 1, 2});
    ASSERT_TRUE(nav().Rebuild());
    Vec3 onMesh;
    EXPECT_TRUE(nav().SamplePosition({2, 0.3f, 2}, 1, onMesh));
    EXPECT_NEAR(onMesh.y, 0, 0.15f);
    EXPECT_FALSE(nav().SamplePosition({2, 30, 2}, 1, onMesh));
    EXPECT_FALSE(agent->SetDestination({0, 40, 0}));

    ASSERT_TRUE(agent->SetDestination({0, 3, 9}));
    EXPECT_TRUE(agent->pathPartial());
    Seconds(8);
    Vec3 p = walker->transform()->position();
    EXPECT_NEAR(p.y, 0, 0.15f);
    EXPECT_GT(p.z, 8);  // got as near as the floor allows, under the platform
}

// A wall across the floor whose only gap a gate of kinematic planks closes:
// no path crosses until the planks are released, then one runs straight
// through without a rebuild, and an agent sent on again walks through.
TEST_F(NavTest, DoorClosesItsGapUntilItsWallFalls) {
    Floor();
    Box("WallSouth", {0, 1, -5.6f}, {1, 2, 8.8f});
    Box("WallNorth", {0, 1, 5.6f}, {1, 2, 8.8f});
    GameObject* gate = Make("Gate", {0, 0, 0});
    GameObject* plank = Box("Plank", {0, 1, 0}, {0.6f, 2, 2.4f});
    plank->transform()->SetParent(gate->transform(), true);
    auto* body = plank->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    auto* door = gate->AddComponent<NavMeshDoor>();
    door->center = {0, 0.5f, 0};
    door->size = {1.6f, 3, 2.6f};
    Steps(1);
    ASSERT_TRUE(nav().Rebuild());

    std::vector<Vec3> corners;
    ASSERT_TRUE(nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, corners));
    EXPECT_LT(corners.back().x, 0.5f) << "no way through or round the closed gate";
    GameObject* walker = Make("Walker", {-5, 0, 0});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->speed = 4;
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_TRUE(agent->pathPartial());
    Seconds(3);
    EXPECT_LT(walker->transform()->position().x, 0) << "waits on its side of the gate";

    const int generation = nav().generation();
    body->SetKinematic(false);  // the wall released
    Steps(1);
    EXPECT_TRUE(door->isOpen);
    EXPECT_GT(nav().generation(), generation);
    ASSERT_TRUE(nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, corners));
    EXPECT_NEAR(corners.back().x, 5, 0.1f);
    EXPECT_NEAR(Length(corners), 10, 0.5f) << "straight through the gap";
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_FALSE(agent->pathPartial());
    Seconds(4);
    EXPECT_GT(walker->transform()->position().x, 4) << "walks on through the gap";

    // A rebuild keeps the opened door open; the planks (its own colliders) never shape the mesh.
    ASSERT_TRUE(nav().Rebuild());
    ASSERT_TRUE(nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, corners));
    EXPECT_NEAR(Length(corners), 10, 0.5f);
}

TEST_F(NavTest, StopResumeWarpAndMovesByCode) {
    Floor();
    ASSERT_TRUE(nav().Rebuild());
    GameObject* walker = Make("Walker", {-5, 0, 0});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    Seconds(1);
    float x = walker->transform()->position().x;
    EXPECT_GT(x, -4);

    agent->SetStopped(true);
    Seconds(1);
    EXPECT_EQ(walker->transform()->position().x, x);
    EXPECT_TRUE(agent->hasPath());
    agent->SetStopped(false);
    Seconds(1);
    EXPECT_GT(walker->transform()->position().x, x + 1);

    // Moved by code: it walks on from the new place.
    walker->transform()->SetPosition({0, 0, 5});
    Seconds(6);
    EXPECT_FALSE(agent->hasPath());
    Vec3 p = walker->transform()->position();
    EXPECT_LT(glm::distance(Vec2(p.x, p.z), Vec2(5, 0)), 0.05f);

    ASSERT_TRUE(agent->Warp({-7, 3, -7}));  // snapped down onto the floor
    EXPECT_NEAR(walker->transform()->position().y, 0, 0.15f);
    EXPECT_FALSE(agent->hasPath());
    agent->ResetPath();
    EXPECT_EQ(agent->remainingDistance(), 0);
}

TEST_F(NavTest, SceneLoadBuildsTheMeshAndSetsAgentFields) {
    LoadScene(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 8]}]},
      {"name": "Guard", "position": [-5, 0, 0], "components": [
         {"type": "NavMeshAgent", "speed": 5, "angularSpeed": 360, "acceleration": 20, "stoppingDistance": 0.25,
          "baseOffset": 1, "autoBraking": false, "updateRotation": true, "isStopped": false}]}]})");
    ASSERT_TRUE(nav().hasMesh());
    auto* agent = engine().FindAny("Guard")->GetComponent<NavMeshAgent>();
    EXPECT_EQ(agent->speed, 5);
    EXPECT_EQ(agent->angularSpeed, 360);
    EXPECT_EQ(agent->acceleration, 20);
    EXPECT_EQ(agent->stoppingDistance, 0.25f);
    EXPECT_EQ(agent->baseOffset, 1);
    EXPECT_FALSE(agent->autoBraking);

    Json result = agent->type()->FindOperation("SetDestination")->call(agent, Json::array({Json::array({5, 0, 0})}),
                                                                        GlobalValueContext::Get());
    EXPECT_EQ(result, true);
    Seconds(6);
    Vec3 p = engine().FindAny("Guard")->transform()->position();
    EXPECT_NEAR(p.y, 1, 0.15f);  // the origin rides baseOffset above the floor
    EXPECT_LE(glm::distance(Vec2(p.x, p.z), Vec2(5, 0)), 0.3f);
}

// Levels Recast cannot grid: an error line and no mesh, never a crash.
TEST_F(NavTest, UngriddableLevelsGoOnWithoutAMesh) {
    struct Level {
        const char* what;
        Vec3 size;
        const char* why;
    };
    const Level levels[] = {
        {"a 1 cm wall", {0.01f, 2, 8}, "thinner than one cell"},
        {"a 1 cm slab", {8, 2, 0.01f}, "thinner than one cell"},
        {"one huge box", {50000, 1, 50000}, "more than 4096 a side"},
        {"a box past any level", {1e7f, 1, 1e7f}, "beyond"},
    };
    for (const Level& l : levels) {
        GameObject* box = Box("Only", {0, 0, 0}, l.size);
        LogCapture cap;
        EXPECT_FALSE(nav().Rebuild()) << l.what;
        EXPECT_FALSE(nav().hasMesh()) << l.what;
        ASSERT_EQ(cap.Lines().size(), 1u) << l.what;
        EXPECT_NE(cap.Lines()[0].text.find("no navigation mesh"), std::string::npos) << cap.Lines()[0].text;
        EXPECT_NE(cap.Lines()[0].text.find(l.why), std::string::npos) << cap.Lines()[0].text;
        DestroyImmediate(box);
    }
    // Bad settings are refused the same way.
    FloorAndWall();
    nav().settings.cellSize = 0;
    EXPECT_FALSE(nav().Rebuild());
    nav().settings.cellSize = 0.15f;
    EXPECT_TRUE(nav().Rebuild());
}

}  // namespace

// The project file sets the build's sizes; a bad entry is named and skipped.
TEST_F(NavTest, ProjectFileSetsTheBuildSizes) {
    WriteFile("scenes/project.json", R"({"scenes": ["First"], "navigation": {"cellSize": 0.5, "agentRadius": 0.6,
        "cellHeight": -1, "voxels": 3}})");
    LogCapture log;
    StartEngine();
    EXPECT_FLOAT_EQ(nav().settings.cellSize, 0.5f);
    EXPECT_FLOAT_EQ(nav().settings.agentRadius, 0.6f);
    EXPECT_FLOAT_EQ(nav().settings.cellHeight, NavMeshSettings{}.cellHeight);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "navigation.cellHeight must be a number above 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "navigation: unknown key 'voxels'"));
    FloorAndWall();
    EXPECT_TRUE(nav().Rebuild());
}

// Reading the project file again starts from the defaults: what the old file
// set and the new one leaves out does not linger.
TEST_F(NavTest, ReloadingTheProjectFileStartsFromTheDefaults) {
    WriteFile("scenes/project.json", R"({"scenes": ["First", "Second"], "layers": {"Player": 8},
        "physics": {"gravity": [0, -20, 0], "ignoreLayerCollisions": [[0, 5]]}, "navigation": {"cellSize": 0.5}})");
    StartEngine();
    ASSERT_FLOAT_EQ(nav().settings.cellSize, 0.5f);
    ASSERT_TRUE(Physics::GetIgnoreLayerCollision(0, 5));

    WriteFile("scenes/project.json", R"({"scenes": ["Second"], "navigation": {"agentRadius": 0.6}})");
    engine().ReloadProjectSettings();
    EXPECT_EQ(engine().buildList(), std::vector<std::string>{"Second"});
    EXPECT_EQ(engine().LayerFromName("Player"), -1);
    EXPECT_NEAR(Physics::gravity().y, -9.81, 1e-4);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 5));
    EXPECT_FLOAT_EQ(nav().settings.cellSize, NavMeshSettings{}.cellSize);
    EXPECT_FLOAT_EQ(nav().settings.agentRadius, 0.6f);

    // A file that does not read is logged once and leaves every default.
    WriteFile("scenes/project.json", "{\"scenes\": [");
    LogCapture log;
    engine().ReloadProjectSettings();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(engine().buildList().empty());
    EXPECT_FLOAT_EQ(nav().settings.agentRadius, NavMeshSettings{}.agentRadius);
}
