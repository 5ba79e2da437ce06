// The player's capsule: walking covers the same ground at any frame rate,
// walls stop it at any frame rate, low steps are climbed and high ones are
// not, a jump leaves the ground and comes back, a crouch lowers the capsule.

#include "FrameworkFixture.h"

using namespace rifle;

// Drives the player through simulated input and checks where the capsule ends up. Walk sets the
// axis and buttons and steps the engine at a chosen frame rate, and At reads the position back.
// Tests load an arena first, so z reads as the distance walked from the start.
class MovementTest : public FrameworkFixture {
protected:
    void Walk(float forward, float seconds, float fps, bool sprint = false) {
        auto* in = GetSystem<InputSystem>();
        in->SetAxis("Vertical", forward);
        if (sprint) in->SetButton("Sprint", true);
        // Rounds to the nearest frame, so a product just under a whole number does not lose one: 2
        // s is 60 frames at 30 fps and 288 at 144.
        const int n = static_cast<int>(seconds * fps + 0.5f);
        for (int i = 0; i < n; ++i) engine().Frame(1.0f / fps);
        in->SetAxis("Vertical", 0);
        in->SetButton("Sprint", false);
    }
    Vec3 At() { return player()->transform()->position(); }
};

TEST_F(MovementTest, WalkingCoversTheSameGroundAtThirtyAndAHundredFortyFourFramesASecond) {
    float covered[2] = {};
    const float rates[2] = {30, 144};
    for (int k = 0; k < 2; ++k) {
        LoadArena("");
        Walk(1, 2, rates[k]);
        covered[k] = At().z;
        EXPECT_TRUE(player()->grounded());
        EXPECT_NEAR(At().y, 0.9f, 0.05f) << "stays on the floor at " << rates[k] << " fps";
    }
    EXPECT_GT(covered[0], 6.5f);  // 4 m/s for 2 s, less the start
    EXPECT_NEAR(covered[0], covered[1], 0.3f);
}

TEST_F(MovementTest, AThinWallStopsASprintAtAnyFrameRate) {
    for (float fps : {30.0f, 144.0f}) {
        // At 30 fps even a 4 m/s walk moves 0.13 a frame, more than the wall's 0.1, so testing
        // just the end position of a step could miss it.
        LoadArena(R"({"name": "Wall", "position": [0, 1.5, 3], "components": [{"type": "BoxCollider", "size": [10, 3, 0.1]}]})");
        Walk(1, 3, fps, true);
        EXPECT_LT(At().z, 3.0f - 0.3f) << fps << " fps";
        EXPECT_GT(At().z, 2.0f) << fps << " fps";
    }
}

TEST_F(MovementTest, LowStepsAreClimbedAndHighOnesAreNot) {
    struct Case {
        float height;
        bool climbed;
    } cases[] = {{0.25f, true}, {0.4f, true}, {0.6f, false}};
    for (const Case& c : cases) {
        // A block from z = 2 to z = 6.
        LoadArena(R"({"name": "Step", "position": [0, )" + std::to_string(c.height / 2) +
                  R"(, 4], "components": [{"type": "BoxCollider", "size": [6, )" + std::to_string(c.height) + R"(, 4]}]})");
        Walk(1, c.climbed ? 1.2f : 2.5f, 60);
        if (c.climbed) {
            EXPECT_GT(At().z, 2.5f) << c.height;
            EXPECT_NEAR(At().y, 0.9f + c.height, 0.05f) << c.height;
        } else {
            EXPECT_LT(At().z, 2.0f) << c.height;
            EXPECT_NEAR(At().y, 0.9f, 0.05f) << c.height;
        }
    }
}

// Walking into a wall at a slant slides along it rather than sticking, and
// so does walking into a barrier too high to step onto.
TEST_F(MovementTest, WalkingIntoAWallAtASlantSlidesAlongIt) {
    for (float height : {3.0f, 0.6f}) {
        // A wall across the way at 40 degrees, its near face through (0, 2).
        LoadArena(R"({"name": "Wall", "position": [0, )" + std::to_string(height / 2) +
                  R"(, 2.2], "rotation": [0, 40, 0], "components": [{"type": "BoxCollider", "size": [20, )" + std::to_string(height) +
                  R"(, 0.3]}]})");
        Walk(1, 2.5f, 60);
        EXPECT_GT(std::fabs(At().x), 2.5f) << height << " m: slid along the wall";
        EXPECT_NEAR(At().y, 0.9f, 0.05f) << height;
    }
}

TEST_F(MovementTest, AJumpLeavesTheGroundAndLands) {
    LoadArena("");
    Press("Jump");
    Frames(8);
    EXPECT_FALSE(player()->grounded());
    EXPECT_GT(At().y, 1.3f);
    Frames(90);
    EXPECT_TRUE(player()->grounded());
    EXPECT_NEAR(At().y, 0.9f, 0.05f);
}

TEST_F(MovementTest, CrouchingLowersTheCapsuleAndNeedsRoomToStandUp) {
    // The roof's underside is at 1.5, above the 1.1 crouched capsule, and it spans z = 2 to 4.
    LoadArena(R"({"name": "Roof", "position": [0, 1.6, 3], "components": [{"type": "BoxCollider", "size": [4, 0.2, 2]}]})");
    auto* in = GetSystem<InputSystem>();
    in->SetButton("Crouch", true);
    Frames(3);
    EXPECT_TRUE(player()->crouched());
    EXPECT_FLOAT_EQ(player()->height(), 1.1f);
    Walk(1, 1.5f, 60);  // under the low roof
    ASSERT_GT(At().z, 2.3f);
    // Walk never touches Crouch, so the button stayed down until here.
    in->SetButton("Crouch", false);
    Frames(3);
    EXPECT_TRUE(player()->crouched()) << "no room to stand under the roof";
    Walk(1, 1.5f, 60);
    Frames(3);
    EXPECT_FALSE(player()->crouched());
    EXPECT_NEAR(At().y, 0.9f, 0.08f);
}
