// The small utilities: the frame-time display, the curve builder, the focus
// that follows the view, the constant outline, the fire-button sound, the
// background fitted to the view, waving foliage, and the pointer label.

#include "EffectsFixture.h"
#include "effects/AnimCurveCreator.h"
#include "effects/ChangeColorText.h"
#include "effects/DeActiveEvent.h"
#include "effects/PlaySound.h"
#include "effects/SpriteResize.h"
#include "effects/FPSDisplay.h"
#include "effects/SetDofFocusPointToCameraRay.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/Debug.h"
#include "platform/framework/Highlighter.h"
#include "platform/render/Camera.h"
#include "platform/render/DepthOfField.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

using namespace rifle;

namespace {

using UtilitiesTest = EffectsFixture;

TEST_F(UtilitiesTest, FrameTimeDisplayConvergesOn60FpsWhateverTheTimeScale) {
    LoadScene(R"({"objects": [{"name": "Fps", "components": [{"type": "FPSDisplay"}]}]})");
    Time::timeScale = 0.05f;  // slow motion changes nothing
    // The average moves a tenth of the way each frame, so after 120 frames 0.9^120, a few
    // millionths, of the starting error is left. That is far below the one decimal shown.
    Frames(120);
    Time::timeScale = 1;
    ScreenText* screen = GetSystem<ScreenText>();
    ASSERT_EQ(screen->labels().size(), 1u);
    const ScreenText::Label& l = screen->labels()[0];
    EXPECT_EQ(l.text, "16.7 ms (60 fps)");
    // 720 pixels high: a 14-pixel rect across the top, a 28-pixel font.
    EXPECT_EQ(l.x, 0);
    EXPECT_EQ(l.y, 0);
    EXPECT_EQ(l.width, 1280);
    EXPECT_EQ(l.height, 14);
    EXPECT_EQ(l.fontSize, 28);
    EXPECT_EQ(l.alignment, TextAnchor::UpperCenter);
    EXPECT_EQ(l.color, (Color{1, 1, 1, 1}));
}

TEST_F(UtilitiesTest, FrameTimeLabelRoundsAndAveragesOnlyAFifthAfterTwoFrames) {
    const std::pair<float, const char*> cases[] = {
        {1.0f / 30, "33.3 ms (30 fps)"}, {0.0125f, "12.5 ms (80 fps)"}, {0.1f, "100.0 ms (10 fps)"}, {0.0f, "0.0 ms (Infinity fps)"}};
    // Label works from the time alone, so no scene is needed yet. A time of 0 has no finite rate,
    // and the text then spells out Infinity.
    for (auto [dt, text] : cases) EXPECT_EQ(FPSDisplay::Label(dt), text) << dt;
    LoadScene(R"({"objects": [{"name": "Fps", "components": [{"type": "FPSDisplay"}]}]})");
    Frames(2);
    // 0.1 of the way each frame from 0: 1 - 0.9² of a frame's time.
    EXPECT_NEAR(Get<FPSDisplay>("Fps")->deltaTime, 0.19f * kDt, 1e-6f);
}

// Full gives the keys (0, 5), (1, 7) and (2, 3). Short has no y for its third x, so it keeps the
// two complete pairs and logs an error that names the object.
TEST_F(UtilitiesTest, CurveBuilderPairsThePointsAndLogsAShortList) {
    LoadScene(R"({"objects": [
      {"name": "Full", "components": [{"type": "AnimCurveCreator", "curvePointsX": [0, 1, 2], "curvePointsY": [5, 7, 3]}]},
      {"name": "Short", "components": [{"type": "AnimCurveCreator", "curvePointsX": [0, 1, 2], "curvePointsY": [5, 7]}]}]})");
    // Must be in place before the frame below, in which the invoked calls run and the error is
    // logged.
    LogCapture log;
    Get<AnimCurveCreator>("Full")->Invoke("GenerateCurve", 0);
    Get<AnimCurveCreator>("Short")->Invoke("GenerateCurve", 0);
    Frames(1);
    const AnimationCurve& full = Get<AnimCurveCreator>("Full")->thisCurve;
    ASSERT_EQ(full.length(), 3);
    EXPECT_FLOAT_EQ(full.Evaluate(1), 7);
    EXPECT_FLOAT_EQ(full.Evaluate(2), 3);
    EXPECT_EQ(Get<AnimCurveCreator>("Short")->thisCurve.length(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AnimCurveCreator on /Short: curvePointsY has 2 values"));
    // Called directly this time. Three keys and not six show that the old ones are dropped.
    Get<AnimCurveCreator>("Full")->GenerateCurve();
    EXPECT_EQ(Get<AnimCurveCreator>("Full")->thisCurve.length(), 3) << "a new curve each time";
}

// Wall's near face is at 4.5 - 0.5 = 4. The focus goes from 10 towards it at 2 a second: 6 after 2
// s, and 4 after 3 s, so it has settled by 3.5.
TEST_F(UtilitiesTest, FocusMovesTowardsWhatTheViewHitsByAtMostLerpSpeedASecond) {
    LoadScene(R"({"objects": [
      {"name": "View", "components": [{"type": "DepthOfField", "focusDistance": 10}, {"type": "SetDofFocusPointToCameraRay"}]},
      {"name": "Wall", "position": [0, 0, 4.5], "components": [{"type": "BoxCollider"}]}]})");
    auto* dof = Get<DepthOfField>("View");
    auto* ray = Get<SetDofFocusPointToCameraRay>("View");
    Frames(1);
    EXPECT_NEAR(dof->focusDistance, 10 - 2 * kDt, 1e-5f);
    EXPECT_EQ(ray->currentHitObject.get(), engine().FindAny("Wall"));
    const std::vector<DebugLines::Line> lines = GetSystem<DebugLines>()->Current();
    ASSERT_EQ(lines.size(), 1u);
    // The line ends at the hit on the near face, not at Wall's centre at 4.5.
    EXPECT_NEAR(lines[0].end.z, 4.0f, 1e-4f) << "the ray drawn to the hit";
    RunUntil(2.0);
    EXPECT_NEAR(dof->focusDistance, 10 - 2 * 2.0f, 0.05f);
    RunUntil(3.5);
    EXPECT_FLOAT_EQ(dof->focusDistance, 4.0f) << "settles on the hit";
    // With Wall inactive the ray meets nothing. Focus and currentHitObject then keep their last
    // values, and no line is drawn.
    engine().FindAny("Wall")->SetActive(false);
    Frames(10);
    EXPECT_FLOAT_EQ(dof->focusDistance, 4.0f) << "no hit, no change";
    EXPECT_TRUE(ray->currentHitObject);
    EXPECT_TRUE(GetSystem<DebugLines>()->Current().empty());
}

// The scene lists neither a Highlighter nor an Outline, so both have to be added when
// ConstantHighlighting starts.
TEST_F(UtilitiesTest, ConstantHighlightingShowsItsOutlineAtOnceInCyan) {
    LoadScene(R"({"objects": [{"name": "Crate", "components": [
      {"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}, {"type": "ConstantHighlighting"}]}]})");
    Frames(1);
    auto* h = Get<Highlighter>("Crate");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->intensity(), 1.0f) << "no fade-in";
    EXPECT_EQ(h->constantColor, (Color{0, 1, 1, 1}));
    auto* outline = Get<Outline>("Crate");
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isActiveAndEnabled());
    EXPECT_EQ(outline->color, (Color{0, 1, 1, 1}));
    // Turning the highlight off fades it over some frames, and the outline is disabled only at the
    // end of that, hence the 30 frames.
    h->ConstantOff();
    Frames(30);
    EXPECT_FALSE(outline->enabled()) << "the highlight faded out";
}

TEST_F(UtilitiesTest, FireReleasePlaysTheSoundOnceOrStopsThePlayingSource) {
    LoadScene(R"({"objects": [{"name": "Gun", "components": [{"type": "AudioSource"}, {"type": "PlaySound"}]}]})");
    // 80000 samples at 8000 a second last 10 s, so the source is still playing when the second
    // release comes. The clip is set before the first frame because the component hands it to the
    // source at start.
    Get<PlaySound>("Gun")->sound = AudioClip::Create("shot", 1, 8000, std::vector<float>(80000, 0.1f));
    auto* source = Get<AudioSource>("Gun");
    Frames(1);
    EXPECT_EQ(source->clip, Get<PlaySound>("Gun")->sound) << "the source takes the clip at start";
    // Takes the recorded events, which empties the record, and returns the kinds of those for this
    // clip. A bare call therefore discards what came before, so the next one reports only newer
    // events.
    auto kinds = [] {
        std::vector<std::string> out;
        for (const AudioEvent& e : AudioListener::TakeRecord())
            if (e.clip == "shot") out.push_back(AudioEvent::KindName(e.kind));
        return out;
    };
    kinds();
    input().SetKey("mouse 0", true);
    Frames(1);
    EXPECT_TRUE(kinds().empty()) << "a press does nothing";
    input().SetKey("mouse 0", false);
    Frames(1);
    // With the source idle, the release plays the sound once, as a oneshot. The source's own
    // playback is not started.
    EXPECT_EQ(kinds(), std::vector<std::string>{"oneshot"});
    source->Play();
    // Drops the event of the Play above, which would otherwise fail the check for stop events
    // only.
    kinds();
    input().SetKey("mouse 0", true);
    Frames(1);
    input().SetKey("mouse 0", false);
    Frames(1);
    const std::vector<std::string> second = kinds();
    EXPECT_FALSE(second.empty());
    for (const std::string& k : second) EXPECT_EQ(k, "stop") << "stopped, not played again";
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(UtilitiesTest, BackgroundSpriteCoversTheOrthographicView) {
    LoadScene(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
      {"name": "Back", "scale": [3, 3, 3], "components": [{"type": "SpriteRenderer"}, {"type": "SpriteResize"}]},
      {"name": "Bare", "scale": [3, 3, 3], "components": [{"type": "SpriteResize"}]}]})");
    // Set before the first frame, since the sprite's size is needed for the fit: 200 × 100 pixels
    // at 100 a unit.
    Get<SpriteRenderer>("Back")->sprite = Sprite::Create("sky", 200, 100, 100.0f);  // 2 × 1 units
    Frames(1);
    // 720 high, 1280 wide: the view is 10 × 17.78 units.
    const Vec3 s = engine().FindAny("Back")->transform()->localScale();
    // The view's width over the sprite's, 17.78 / 2, plus 0.02 gives about 8.91. The scale of 3
    // from the scene plays no part, and z is set to 1.
    EXPECT_NEAR(s.x, 10.0f / 720 * 1280 / 2 + 0.02f, 1e-4f);
    EXPECT_NEAR(s.y, 10.0f, 1e-4f);
    EXPECT_EQ(s.z, 1.0f);
    EXPECT_EQ(engine().FindAny("Bare")->transform()->localScale(), Vec3(3, 3, 3)) << "no sprite renderer, nothing done";
    engine().FindAny("Cam")->GetComponent<Camera>()->orthographicSize = 2;
    // The fit is made again on request: an orthographicSize of 2 gives a view 4 units high, and
    // the sprite is 1 unit high, so y becomes 4.
    Get<SpriteResize>("Back")->Invoke("Resize", 0);
    Frames(1);
    EXPECT_NEAR(engine().FindAny("Back")->transform()->localScale().y, 4.0f, 1e-4f);
}

TEST_F(UtilitiesTest, WavingDriftsTheWaveVectorOfItsOwnMaterialWithNumbersOfItsOwn) {
    Random::InitState(7);
    // The first number after seed 7 is noted, then the seed is set again. If waving took even one
    // number from Random, the last check would see a different one.
    const float gamesNext = Random::value();
    Random::InitState(7);
    LoadScene(R"({"objects": [{"name": "Bush", "components": [{"type": "MeshFilter", "mesh": "quad"},
      {"type": "MeshRenderer", "materials": [{"name": "Leaves", "vectors": {"_WaveAndDistance": [1, 1, 0.5, 10]}}]},
      {"type": "WavingAnimationScript"}]}]})");
    auto* r = Get<MeshRenderer>("Bush");
    RunUntil(1.0);
    const Vec4 v = r->sharedMaterial()->GetVector("_WaveAndDistance");
    // The drift is written to the renderer's own copy, so other users of Leaves would keep their
    // wave vector.
    EXPECT_TRUE(r->OwnsMaterial(0));
    // Up to w × 0.1 = 1 a second, on average half that.
    EXPECT_GT(v.x, 1.3f);
    EXPECT_LE(v.x, 2.0f + 1e-4f);
    // y drifts the opposite way to x: from 1 down by at most 1 in this second, so it ends between
    // 0 and 0.7 while x rises. z and w are left as they were.
    EXPECT_LT(v.y, 0.7f);
    EXPECT_GE(v.y, 0.0f - 1e-4f);
    EXPECT_EQ(v.z, 0.5f);
    EXPECT_EQ(v.w, 10.0f);
    EXPECT_EQ(Random::value(), gamesNext) << "a second of waving left the game's random numbers alone";
}

TEST_F(UtilitiesTest, DeactivateEventAndPointerLabel) {
    LoadScene(R"({"objects": [
      {"name": "Panel", "components": [{"type": "DeActiveEvent", "Obj": "/Smoke"}]},
      {"name": "Smoke"},
      {"name": "Label", "components": [{"type": "Text"}]},
      {"name": "Sign", "components": [{"type": "BoxCollider"}, {"type": "ChangeColorText", "t": "/Label"}]}]})");
    // Invoke calls Deactive by name with no delay; the frame below lets it run.
    Get<DeActiveEvent>("Panel")->Invoke("Deactive", 0);
    Frames(1);
    EXPECT_FALSE(engine().FindAny("Smoke")->activeSelf());
    GameObject* sign = engine().FindAny("Sign");
    // Takes the place of a real pick in the world, so the scene needs no camera: a pointer left of
    // x = 100 is over Sign, one further right is over nothing.
    ui().SetWorldPicker([&](Vec2 at) { return at.x < 100 ? sign : nullptr; });
    auto* label = Get<Text>("Label");
    input().SetMousePosition({50, 50});
    Frames(2);
    EXPECT_EQ(label->color, (Color{0, 0, 0, 1}));
    // At x = 500 the picker returns null, so the pointer leaves Sign and the label goes from black
    // to grey.
    input().SetMousePosition({500, 50});
    Frames(1);
    EXPECT_EQ(label->color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

}  // namespace
