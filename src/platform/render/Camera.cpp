/*
 * Turns a camera's transform and lens settings into view and projection matrices, and converts
 * points between world, viewport and screen. World to viewport goes through the two matrices,
 * while the way back is built from the transform's axes and the tangent of half the angle, with no
 * matrix inverted. Both ways rest on effectiveFieldOfView() and aspect(), so a change to one must
 * be matched in the other or picking drifts from what is drawn. Enabling and disabling keep the
 * camera in RenderWorld's list, which main() and allCameras() read.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(Camera);

void Camera::Describe(TypeInfo<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("cullingMask", &Camera::cullingMask)
        .field("followsFieldOfViewSetting", &Camera::followsFieldOfViewSetting)
        .field("targetTexture", &Camera::targetTexture)
        .field("targetSize", &Camera::targetSize)
        .operation("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .operation("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .operation("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .operation("ViewportToWorldPoint", &Camera::ViewportToWorldPoint);
}

Camera* Camera::main() {
    RenderWorld* w = GetSystem<RenderWorld>();
    if (!w) return nullptr;
    Camera* first = nullptr;
    int tagged = 0;
    for (const auto& c : w->cameras())
        if (c && c->CompareTag("MainCamera") && ++tagged == 1) first = c.get();
    // With one tagged camera or none the answer is already known, so the hierarchy is walked only
    // to settle a tie.
    if (tagged <= 1) return first;
    // Several: the first in hierarchy order, so the answer does not depend
    // on which was switched on last.
    Camera* found = nullptr;
    Engine::Get().Walk([&](GameObject* g) {
        if (!g->CompareTag("MainCamera")) return false;
        for (Camera* c : g->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) {
                found = c;
                return true;
            }
        return false;
    }, false);
    return found ? found : first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (RenderWorld* w = GetSystem<RenderWorld>())
        for (const auto& c : w->cameras())
            if (c) out.push_back(c.get());
    // The stable sort keeps cameras of equal depth in the order of the world's list.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::aspect() const {
    if (!targetTexture.empty() && targetSize.x >= 1 && targetSize.y >= 1) return targetSize.x / targetSize.y;
    // A screen of no height gives a square aspect instead of a division by zero.
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The object's scale is left out, so a scaled parent cannot distort the view. A point 5 units
    // ahead has z = 5 after the inverse and -5 after the flip.
    Mat4 cameraToWorld = glm::translate(Mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    // Our forward is +Z; the projection looks down -Z.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

bool Camera::Draws(const GameObject& go) const {
    // The range is tested first because shifting by a negative count or by 32 and more is
    // undefined. A mask of 8 draws layer 3 alone: 8 >> 3 is 1.
    return go.layer >= 0 && go.layer < 32 && (static_cast<unsigned>(cullingMask) >> go.layer & 1u);
}

float Camera::effectiveFieldOfView() const {
    // Written as a negated comparison so that a NaN scale also falls back to the plain angle.
    if (!followsFieldOfViewSetting || fieldOfViewScale == 1.0f || !(fieldOfViewScale > 0)) return fieldOfView;
    // The tangent is scaled, not the angle: 60 degrees at scale 1.2 gives tan 30 * 1.2 = 0.693, so
    // about 69.4 degrees.
    return glm::degrees(2 * std::atan(std::tan(glm::radians(fieldOfView) / 2) * fieldOfViewScale));
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(effectiveFieldOfView()), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, d = vp.z;
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = orthographicSize * aspect();
    } else {
        // The view's half height grows with distance: at 90 degrees and d = 10 it is 10, so with
        // aspect 2 the viewport point (1, 0.5, 10) lies 20 right and 10 ahead.
        halfH = d * std::tan(glm::radians(effectiveFieldOfView()) / 2);
        halfW = halfH * aspect();
    }
    const Transform* t = transform();
    return t->position() + t->right() * (nx * halfW) + t->up() * (ny * halfH) + t->forward() * d;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    return Vec3(v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    const float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    return ViewportToWorldPoint(Vec3(s.x / w, s.y / h, s.z));
}

CameraRay Camera::ViewportPointToRay(const Vec3& vp) const {
    CameraRay r;
    if (orthographic) {
        r.origin = ViewportToWorldPoint(Vec3(vp.x, vp.y, nearClipPlane));
        r.direction = transform()->forward();
    } else {
        r.origin = transform()->position();
        // Depth 1 stands for the whole line, since normalizing removes the distance; depth 0 would
        // give the eye itself and no direction.
        r.direction = glm::normalize(ViewportToWorldPoint(Vec3(vp.x, vp.y, 1)) - r.origin);
    }
    return r;
}

CameraRay Camera::ScreenPointToRay(const Vec3& s) const {
    const float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    return ViewportPointToRay(Vec3(s.x / w, s.y / h, 0));
}

void Camera::OnEnable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Add(this);
}

void Camera::OnDisable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace rifle
