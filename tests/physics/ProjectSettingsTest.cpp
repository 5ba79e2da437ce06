// Gravity and the layer-ignore matrix from the project file.

#include "physics/PhysicsFixture.h"

using namespace rifle;

namespace {

class ProjectSettingsTest : public EngineFixture {};

// Layers in a pair may be given by name or by number. "Player" and "Bullets" resolve to 8 and 9
// through the layers table.
TEST_F(ProjectSettingsTest, PhysicsSectionSetsGravityAndIgnoredPairs) {
    WriteFile("scenes/project.json", R"({"scenes": [], "layers": {"Player": 8, "Bullets": 9},
        "physics": {"gravity": [0, -20, 0], "ignoreLayerCollisions": [["Player", "Bullets"], [0, 5]]}})");
    StartEngine();
    EXPECT_NEAR(Physics::gravity().y, -20, 1e-5);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 5));
    // Layers 0 and 8 each appear in a pair, but not together.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 8));
}

TEST_F(ProjectSettingsTest, BadEntriesAreLoggedAndSkipped) {
    WriteFile("scenes/project.json", R"({"scenes": [], "physics": {"gravity": "down", "ignoreLayerCollisions": [["Nope", 1], [0, 5]], "drag": 1}})");
    // The capture must exist before the engine starts, because the file is read during the start.
    LogCapture cap;
    StartEngine();
    EXPECT_NEAR(Physics::gravity().y, -9.81, 1e-4);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 5));
    // One line each for the gravity that is not a vector, the unknown layer "Nope" and the unknown
    // key "drag". Gravity keeps its default and the valid pair still counts.
    ASSERT_EQ(cap.Lines().size(), 3u);
    for (const auto& l : cap.Lines()) EXPECT_NE(l.text.find("project.json: physics"), std::string::npos) << l.text;
}

}  // namespace
