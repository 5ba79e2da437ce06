// Cameras: which one is main, and world <-> screen conversions that agree
// with the projection and with each other; lights from scene files.

#include "EngineFixture.h"
#include "platform/engine/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"

using namespace rifle;

namespace {

// Builds cameras and lights from scene text and checks which camera counts as main, where world
// points land on an 800 × 600 screen, and which lights the render world lists. The projection
// tests use positions whose answers can be worked out by hand, then send points there and back to
// show that the two conversions undo each other. Screen size is shared state that the expected
// pixels depend on, so it is set before a test and reset after it.
class CameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(800, 600);
    }
    void TearDown() override {
        Screen::SetSize(1280, 720);
        EngineFixture::TearDown();
    }
    // The object found is used without a null check, so the name must exist in the loaded scene.
    // Disabled cameras and those on inactive objects are found too, which the test of main relies
    // on.
    Camera* Cam(const std::string& name) { return engine().FindAny(name)->GetComponent<Camera>(); }
};

// Compares axis by axis, so a failure shows which coordinate is off, with the label telling which
// point it was.
void ExpectNear(const Vec3& a, const Vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    LoadScene(R"({"objects": [
        {"name": "Minimap", "components": [{"type": "Camera"}]},
        {"name": "Scope", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
        {"name": "Eyes", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Spare", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]}]})");
    // Each other camera fails one condition: Minimap has no tag, Scope is disabled and Spare's
    // object is inactive.
    EXPECT_EQ(Camera::main(), Cam("Eyes"));
    Cam("Spare")->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), Cam("Eyes"));  // hierarchy order, not the latest switched on
    Cam("Scope")->SetEnabled(true);
    // Scope stands before Eyes in the file, so once enabled it takes over.
    EXPECT_EQ(Camera::main(), Cam("Scope"));
    Cam("Scope")->gameObject()->SetActive(false);
    // With Scope's object off and Eyes untagged, Spare is the only candidate left.
    Cam("Eyes")->gameObject()->tag = "Untagged";
    EXPECT_EQ(Camera::main(), Cam("Spare"));
    Destroy(Cam("Spare")->gameObject());
    // Destruction is carried out by the time a frame has run, so the checks wait for one.
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 2u);  // Minimap and Eyes
}

TEST_F(CameraTest, KnownPointsLandWhereTheProjectionPutsThem) {
    LoadScene(R"({"objects": [{"name": "Cam", "position": [0, 1, -10], "components": [{"type": "Camera", "fieldOfView": 90}]},
                              {"name": "Ortho", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3}]}]})");
    Camera* cam = Cam("Cam");
    // The third component is the distance along the view direction: the camera stands at z = -10,
    // so a point at z = 0 has depth 10. Screen y grows upwards, which puts the top edge at 600.
    ExpectNear(cam->WorldToScreenPoint(Vec3(0, 1, 0)), Vec3(400, 300, 10), 1e-3f, "straight ahead");
    // 90 degrees: the top edge is as high above the axis as the point is far.
    ExpectNear(cam->WorldToScreenPoint(Vec3(0, 11, 0)), Vec3(400, 600, 10), 1e-3f, "top edge");
    // The field of view is vertical. At depth 10 the half-height is 10, and the aspect of 4:3
    // widens it to 13.33 for the half-width.
    ExpectNear(cam->WorldToScreenPoint(Vec3(-10 * 800.0f / 600, 1, 0)), Vec3(0, 300, 10), 1e-3f, "left edge");
    ExpectNear(cam->WorldToViewportPoint(Vec3(0, 1, 5)), Vec3(0.5f, 0.5f, 15), 1e-5f, "viewport");
    CameraRay ray = cam->ScreenPointToRay(Vec3(400, 600, 0));
    ExpectNear(ray.direction, glm::normalize(Vec3(0, 1, 1)), 1e-5f, "ray to the top edge");

    Camera* ortho = Cam("Ortho");
    // An orthographic size of 3 is half the view's height. The aspect makes the half-width 4, so
    // (4, 3) is exactly the upper right corner.
    ExpectNear(ortho->WorldToScreenPoint(Vec3(4, 3, 7)), Vec3(800, 600, 7), 1e-3f, "ortho corner");
    ExpectNear(ortho->WorldToScreenPoint(Vec3(4, 3, 70)), Vec3(800, 600, 70), 1e-3f, "ortho ignores distance");

    // The matrices the renderer will use say the same.
    Vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vec4(0, 11, 0, 1);
    // After the division by w the top edge of the view lies at y = 1.
    EXPECT_NEAR(clip.y / clip.w, 1.0f, 1e-5);
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    LoadScene(R"({"objects": [
        {"name": "Default", "components": [{"type": "Camera"}]},
        {"name": "Turned", "position": [5, 2, -3], "rotation": [20, -35, 10], "components": [{"type": "Camera", "fieldOfView": 40}]},
        {"name": "Ortho", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 8}]}]})");
    // The third number is a depth and must stay above zero: at depth 0 a perspective camera sees
    // every pixel at its own position, and nothing could be converted back.
    const Vec3 screenPoints[] = {{0, 0, 1}, {800, 600, 50}, {123, 456, 7.5f}, {400, 300, 0.3f}};
    for (const char* name : {"Default", "Turned", "Ortho"}) {
        Camera* cam = Cam(name);
        for (const Vec3& s : screenPoints) {
            Vec3 world = cam->ScreenToWorldPoint(s);
            // The allowed error grows with depth, as float error does: 0.002 pixels up to depth 1,
            // 0.1 pixels at depth 50.
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z), std::string(name) + " screen→world→screen");
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world, 1e-3f * std::max(1.0f, s.z),
                       std::string(name) + " world→screen→world");
        }
    }
}

TEST_F(CameraTest, LightsReadTheirTypeByNameAndAreListedWhileOn) {
    LoadScene(R"({"objects": [{"name": "Sun", "components": [{"type": "Light", "lightType": "directional", "intensity": 1.2}]},
                              {"name": "Torch", "components": [{"type": "Light", "lightType": "spot", "spotAngle": 45, "range": 20, "color": "#ffcc00"}]}]})");
    RenderWorld* w = GetSystem<RenderWorld>();
    ASSERT_EQ(w->lights().size(), 2u);
    Light* torch = engine().FindAny("Torch")->GetComponent<Light>();
    EXPECT_EQ(torch->type, LightType::Spot);
    EXPECT_FLOAT_EQ(torch->spotAngle, 45);
    EXPECT_EQ(engine().FindAny("Sun")->GetComponent<Light>()->type, LightType::Directional);
    torch->SetEnabled(false);
    // A disabled light leaves the list at once, with no frame in between.
    EXPECT_EQ(w->lights().size(), 1u);

    std::string error = LoadError(R"({"objects": [{"name": "L", "components": [{"type": "Light", "lightType": "laser"}]}]})");
    EXPECT_NE(error.find("expected light type"), std::string::npos) << error;
}

}  // namespace
