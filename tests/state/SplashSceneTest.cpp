// The real Splash scene (build index 0) brings the saved-data and reward
// objects that every later scene relies on, and they outlive the load of
// the next scene.

#include <filesystem>

#include "StateFixture.h"
#include "state/GameData.h"
#include "state/RewardData.h"

using namespace rifle;

namespace {

class SplashSceneTest : public StateFixture {};

TEST_F(SplashSceneTest, SplashHoldsGameDataAndRewardDataThatSurviveLoads) {
    WriteFile("scenes/project.json", R"({"scenes": ["Splash", "FPS_Menu"]})");
    std::filesystem::copy_file(std::filesystem::path(RIFLEMAN_CONTENT_DIR) / "scenes" / "Splash.scene.json",
                               content_ / "scenes" / "Splash.scene.json");
    // The title screen's pictures, font and string tables.
    std::filesystem::copy(std::filesystem::path(RIFLEMAN_CONTENT_DIR) / "assets", content_ / "assets",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::copy_symlinks);
    WriteFile("scenes/FPS_Menu.scene.json", R"({"name": "FPS_Menu", "objects": [{"name": "Menu"}]})");
    StartEngine();

    SceneManager::LoadScene(0);
    Frames(1);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Splash");
    ASSERT_NE(GameData::Instance, nullptr);
    EXPECT_EQ(GameData::Instance->gameObject()->name, "GameData");
    Ref<GameData> data = GameData::Instance;
    Ref<RewardData> reward = engine().FindAny("RewardData")->GetComponent<RewardData>();
    ASSERT_TRUE(reward);

    SceneManager::LoadScene("FPS_Menu");
    Frames(1);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "FPS_Menu");
    EXPECT_TRUE(data);
    EXPECT_TRUE(reward);
    EXPECT_EQ(GameData::Instance, data.get());
    EXPECT_EQ(GameData::Instance->GetCoins(), 0) << "usable at once";
}

}  // namespace
