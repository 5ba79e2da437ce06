// The navigation HUD: compass, minimap, objective indicators and the
// damage arrow.

#include "HudFixture.h"
#include "mission/DamageArrow.h"
#include "mission/IndicatorDamage.h"
#include "mission/NavigationCompass.h"
#include "mission/NavigationIndicators.h"
#include "mission/NavigationMinimap.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using namespace rifle;

namespace {

// Checks the navigation HUD at two levels. Bearing, angle and edge-placement maths are static
// functions called directly, with no scene. The component tests load a small JSON scene, run
// frames and then read what the components wrote into texts, rectangles, pixels and active flags.
// A frame has to run after every change to the scene before its effect is checked, because the
// components refresh as frames pass.
class NavigationHudTest : public HudFixture {};

TEST(NavigationCompassMath, BearingsAndFoldedDifferences) {
    // Bearings run clockwise from +z and ignore height: (1, 5, 1) gives 45 just as (1, 0, 1)
    // would. A vector pointing straight up has no horizontal part and gives 0.
    struct Case {
        Vec3 forward;
        float bearing;
    } cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{-1, 0, 0}, 270}, {{1, 5, 1}, 45}, {{0, 1, 0}, 0}};
    for (const Case& c : cases) EXPECT_NEAR(NavigationCompass::Bearing(c.forward), c.bearing, 1e-3f);
    // The result is the first angle minus the second, folded to the short way round: 10 - 350 =
    // -340 becomes 20. From 0 to 180 the half turn comes out as -180, not 180.
    EXPECT_NEAR(NavigationCompass::DeltaAngle(10, 350), 20, 1e-4f);
    EXPECT_NEAR(NavigationCompass::DeltaAngle(350, 10), -20, 1e-4f);
    EXPECT_NEAR(NavigationCompass::DeltaAngle(0, 180), -180, 1e-4f);
}

TEST_F(NavigationHudTest, CompassSlidesItsMarksAndShowsTheBearing) {
    LoadScene(R"({"objects": [
        {"name": "Player", "rotation": [0, 30, 0]},
        {"name": "Strip", "components": [{"type": "NavigationCompass", "player": "/Player", "bearingText": "/Strip/Deg",
            "marks": ["/Strip/N", "/Strip/E", "/Strip/S"], "markHeadings": [0, 90, 180], "pixelsPerDegree": 2, "halfWidth": 150}],
         "children": [{"name": "Deg", "components": [{"type": "Text"}]},
                      {"name": "N", "components": [{"type": "RectTransform"}]},
                      {"name": "E", "components": [{"type": "RectTransform"}]},
                      {"name": "S", "components": [{"type": "RectTransform"}]}]}]})");
    Frames(1);
    EXPECT_EQ(Get<Text>("Deg")->text, "030");
    // A mark sits at (heading - player's yaw) * pixelsPerDegree: N is (0 - 30) * 2 = -60 and E is
    // (90 - 30) * 2 = 120. S would be at 300, past the half width of 150.
    EXPECT_NEAR(Get<RectTransform>("N")->anchoredPosition.x, -60, 1e-3f);
    EXPECT_NEAR(Get<RectTransform>("E")->anchoredPosition.x, 120, 1e-3f);
    EXPECT_FALSE(engine().FindAny("S")->activeSelf());  // 150 degrees off: beyond the strip
    // Hiding is decided afresh as the player turns: at 120 degrees S comes to (180 - 120) * 2 =
    // 120 and returns, while N moves to -240 and goes.
    engine().FindAny("Player")->transform()->SetEulerAngles(Vec3(0, 120, 0));
    Frames(1);
    EXPECT_EQ(Get<Text>("Deg")->text, "120");
    EXPECT_TRUE(engine().FindAny("S")->activeSelf());
    EXPECT_FALSE(engine().FindAny("N")->activeSelf());
}

TEST_F(NavigationHudTest, MinimapDrawsTheWalkableFloorAndPlacesMarkers) {
    WriteFile("scenes/templates/Dot.template.json",
              R"({"name": "Dot", "components": [{"type": "RectTransform", "sizeDelta": [6, 6]}, {"type": "Image"}]})");
    // A 20 x 20 floor west of the origin; the map is 200 units a side.
    LoadScene(R"({"objects": [
        {"name": "Floor", "position": [-10, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Player", "position": [-10, 0, 0]},
        {"name": "C4Point", "position": [-15, 0, 5], "components": [{"type": "NavigationObjective"}]},
        {"name": "Map", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
            {"type": "NavigationMinimap", "player": "/Player", "map": "/Map", "playerMarker": "/Map/Me",
             "markerTemplate": "Dot", "maxMarkers": 4, "resolution": 64}],
         "children": [{"name": "Me", "components": [{"type": "RectTransform"}]}]}]})");
    Frames(1);
    auto* mm = Get<NavigationMinimap>("Map");
    const auto& sprite = Get<Image>("Map")->sprite;
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->width, 64);
    // Four bytes a pixel with alpha last, and rows stored from the top down.
    auto alpha = [&](int x, int yFromTop) { return sprite->pixels[(static_cast<size_t>(yFromTop) * 64 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(32, 32), std::lround(0.85f * 255));  // the middle of the floor is walkable
    EXPECT_EQ(alpha(0, 0), std::lround(0.55f * 255));    // the corner margin is not

    // The floor centre is the map centre; 5 m north is up on the map.
    EXPECT_NEAR(Get<RectTransform>("Me")->anchoredPosition.x, 0, 1.0f);
    // Map points are measured from the centre with y up. At most 10 map units cover a metre, so 5
    // m west and north could reach (-50, 50); the looser bound of 30 leaves room for the margin
    // round the floor.
    const Vec2 c4 = mm->MapPoint(Vec3(-15, 0, 5));
    EXPECT_LT(c4.x, -30);
    EXPECT_GT(c4.y, 30);
    EXPECT_EQ(mm->objectivesShown, 1);
    int shown = 0;
    // Only active copies of the template count, so a spare marker kept switched off would not
    // upset the total.
    for (Transform* ch : engine().FindAny("Map")->transform()->children())
        if (ch->gameObject()->name == "Dot" && ch->gameObject()->activeSelf()) {
            ++shown;
            EXPECT_EQ(ch->gameObject()->GetComponent<RectTransform>()->anchoredPosition, c4);
        }
    EXPECT_EQ(shown, 1);

    engine().FindAny("C4Point")->SetActive(false);  // blown up
    Frames(1);
    EXPECT_EQ(mm->objectivesShown, 0);
}

TEST(NavigationIndicatorsPlace, InViewOffToTheSideAndBehind) {
    const Vec2 screen(800, 600);
    Vec2 at;
    float angle = 0;
    // The input is a fraction of the screen plus a depth: 0.25 * 800 = 200 and 0.5 * 600 = 300.
    EXPECT_TRUE(NavigationIndicators::Place(Vec3(0.25f, 0.5f, 10), screen, 40, at, angle));
    EXPECT_NEAR(at.x, 200, 1e-3f);
    EXPECT_NEAR(at.y, 300, 1e-3f);

    // Off screen, the point is held 40 inside the edge, 800 - 40 = 760, and the angle runs
    // clockwise from up, so 90 is right.
    EXPECT_FALSE(NavigationIndicators::Place(Vec3(1.5f, 0.5f, 10), screen, 40, at, angle));  // far right
    EXPECT_NEAR(at.x, 760, 1e-3f);
    EXPECT_NEAR(at.y, 300, 1e-3f);
    EXPECT_NEAR(angle, 90, 1e-3f);

    // Behind and to the right projects to the left: the arrow still points right.
    EXPECT_FALSE(NavigationIndicators::Place(Vec3(0.2f, 0.5f, -10), screen, 40, at, angle));
    // With negative depth the point is mirrored through the centre: 0.2 becomes 0.8. That would
    // lie on the screen, yet it is still pushed out to the edge at 760.
    EXPECT_NEAR(at.x, 760, 1e-3f);
    EXPECT_NEAR(angle, 90, 1e-3f);

    EXPECT_FALSE(NavigationIndicators::Place(Vec3(0.5f, -3.0f, 5), screen, 40, at, angle));  // far below
    EXPECT_NEAR(at.y, 40, 1e-3f);
    // Straight down may come out as 180 or -180, so only the size is compared.
    EXPECT_NEAR(std::abs(angle), 180, 1e-3f);
}

TEST_F(NavigationHudTest, DamageArrowShowsOnTheAttackersSideForTwoSeconds) {
    LoadScene(R"({"objects": [
        {"name": "Player"}, {"name": "Shooter", "position": [10, 0, 0]},
        {"name": "Hud", "components": [{"type": "IndicatorDamage", "player": "/Player"},
            {"type": "DamageArrow", "arrow": "/Hud/Arrow", "radius": 100}],
         "children": [{"name": "Arrow", "components": [{"type": "RectTransform"}]}]}]})");
    GameObject* arrow = engine().FindAny("Arrow");
    Frames(1);
    EXPECT_FALSE(arrow->activeSelf());
    // The player stands at the origin facing +z, so a shooter at +x is at 90 degrees, which puts
    // the arrow at radius 100 along x.
    IndicatorDamage::GlobalRefrence()->indicatorArrow(engine().FindAny("Shooter")->transform());
    Frames(1);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(Get<IndicatorDamage>("Hud")->angle, 90, 1e-3f);
    const Vec2 p = arrow->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(p.x, 100, 1e-3f);  // the right-hand side of the crosshair
    EXPECT_NEAR(p.y, 0, 1e-3f);
    // The two waits straddle the two-second limit: still shown after about 1.9 s, gone after about
    // 2.1 s.
    Seconds(1.9);
    EXPECT_TRUE(arrow->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
