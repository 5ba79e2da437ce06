#pragma once
// A camera: projection settings and the conversions between world points
// and the screen. It looks along its object's forward (+Z) with +Y up.
// Screen points are pixels from the bottom-left of Screen::width × height,
// with z the distance in front of the camera along its forward; viewport
// points are the same in 0..1.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/NamedEnum.h"

namespace rifle {

struct CameraRay {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
};

// What a camera does before it draws: the scene's sky (or its background
// colour without a sky), the plain background colour, depth only (a camera
// drawn over another, e.g. the weapon's), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
RIFLEMAN_ENUM_NAMES(CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing");

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, in world units
    float depth = 0;  // cameras draw from low depth to high
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // The layers it draws, a bit a layer (every layer by default): the gun
    // in hand's own camera draws only its layer, the main camera the rest.
    int cullingMask = -1;
    // Whether the desktop's field-of-view setting widens it (the gun in
    // hand's camera keeps its own angle, so the gun keeps its size).
    bool followsFieldOfViewSetting = true;
    // A camera with a target texture draws into a picture of its own of
    // targetSize pixels (before the screen's cameras, each frame it is on)
    // instead of the screen; an Image whose cameraTexture has the name
    // shows it. Empty: the screen.
    std::string targetTexture;
    Vec2 targetSize{512, 512};

    // The desktop's field-of-view setting: every perspective camera sees
    // this much wider (the tangent of half its angle scaled), so a weapon's
    // zoom keeps its ratio. 1: the scenes' own angles.
    static inline float fieldOfViewScale = 1.0f;
    // The vertical angle drawn: fieldOfView widened by fieldOfViewScale
    // (when followsFieldOfViewSetting).
    float effectiveFieldOfView() const;

    // The first enabled camera on an active object tagged "MainCamera"
    // (in hierarchy order when there are several), or null.
    static Camera* main();
    // Enabled cameras on active objects, by depth (ties in enable order).
    static std::vector<Camera*> allCameras();
    // Whether it draws what is on the object's layer.
    bool Draws(const GameObject& go) const;

    float aspect() const;  // Screen width / height (targetSize's for a camera with a target texture)
    // World to the camera's view space (right-handed, looking down -Z, as
    // the projection expects), and the projection to clip space (GL style).
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    CameraRay ScreenPointToRay(const Vec3& screen) const;
    CameraRay ViewportPointToRay(const Vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Camera>& t);
};

}  // namespace rifle
