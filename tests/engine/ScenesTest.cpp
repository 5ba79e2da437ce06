// Scene switching: by name and index at the end of the frame, asynchronous
// loads, objects that survive loads, the active scene's name and index.

#include "EngineFixture.h"
#include "engine/Recorder.h"
#include "platform/engine/Scene.h"

using namespace rifle;

namespace {

class ScenesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // This file has no "name" key, so its scene takes the name First from the file; Second
        // states its own.
        WriteFile("scenes/First.scene.json", R"({"objects": [{"name": "One", "components": [{"type": "Recorder"}]}]})");
        WriteFile("scenes/Second.scene.json", R"({"name": "Second", "objects": [{"name": "Two"}]})");
    }
};

TEST_F(ScenesTest, LoadByNameOrIndexReplacesTheSceneAtTheFrameEnd) {
    SceneManager::LoadScene(0);
    // LoadScene only files a request, so the old scene stays active until the frame has run.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    // A Ref turns false when its object is destroyed, which lets the test watch One go without
    // touching a dead pointer.
    Ref<GameObject> one = engine().FindAny("One");
    ASSERT_TRUE(one);

    SceneManager::LoadScene("Second");
    EXPECT_TRUE(one);
    Frames(1);
    EXPECT_FALSE(one);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(engine().FindAny("Two"), nullptr);
}

TEST_F(ScenesTest, UnknownScenesAreLoggedAndNothingChanges) {
    SceneManager::LoadScene(0);
    Frames(1);
    // Both the unknown name and the index past the end of the list must log one line each and
    // leave no pending switch.
    LogCapture cap;
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(9);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_EQ(cap.Lines().size(), 2u);
}

TEST_F(ScenesTest, AsyncLoadCompletesOnALaterFrame) {
    auto op = SceneManager::LoadSceneAsync("Second");
    Frames(1);
    // The first frame leaves the load pending; isDone and the active scene change together on the
    // second.
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
}

TEST_F(ScenesTest, SurvivorsKeepLivingAcrossLoads) {
    SceneManager::LoadScene("First");
    Frames(1);
    GameObject* keep = engine().CreateObject("Keeper");
    Recorder* r = keep->AddComponent<Recorder>();
    DontDestroyOnLoad(keep);
    Frames(1);
    // Drops the earlier lines, so the check below covers only what the load caused.
    Journal().clear();
    SceneManager::LoadScene("Second");
    Frames(2);
    EXPECT_EQ(engine().FindAny("Keeper"), keep);
    // One update before the load plus two after the request; the switch costs the survivor no
    // frame.
    EXPECT_EQ(r->updates, 3);
    for (const auto& s : Journal()) EXPECT_NE(s, "Keeper.OnDestroy");
    EXPECT_EQ(GameObject::Find("Keeper"), keep);
}

}  // namespace
