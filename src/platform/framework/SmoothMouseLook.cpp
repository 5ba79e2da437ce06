#include "platform/framework/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/framework/FrameworkHooks.h"
#include "platform/framework/InputControl.h"

namespace rifle {

RIFLEMAN_COMPONENT(SmoothMouseLook);

void SmoothMouseLook::Describe(TypeInfo<SmoothMouseLook>& t) {
    t.field("sensitivity", &SmoothMouseLook::sensitivity)
        .field("sensitivityAmt", &SmoothMouseLook::sensitivityAmt)
        .field("degreesPerUnit", &SmoothMouseLook::degreesPerUnit)
        .field("smoothSpeed", &SmoothMouseLook::smoothSpeed)
        .field("minimumY", &SmoothMouseLook::minimumY)
        .field("maximumY", &SmoothMouseLook::maximumY)
        .field("recoilRecovery", &SmoothMouseLook::recoilRecovery)
        .field("cameraTransform", &SmoothMouseLook::cameraTransform)
        .field("input", &SmoothMouseLook::input)
        .field("rotationX", &SmoothMouseLook::rotationX)
        .field("rotationY", &SmoothMouseLook::rotationY)
        .operation("LookAlong", &SmoothMouseLook::LookAlong)
        .operation("AddRecoil", &SmoothMouseLook::AddRecoil);
}

void SmoothMouseLook::Awake() {
    if (!input) input = GetComponent<InputControl>();
    // Starts from the yaw the object was placed with, so the view does not swing round at first.
    rotationX = targetX_ = transform()->eulerAngles().y;
}

void SmoothMouseLook::Start() {
    if (Hooks().lookSensitivity) sensitivity = Hooks().lookSensitivity();
    sensitivityAmt = sensitivity;
    // Whatever turned the view before the first frame (a level's start
    // pose turns the camera) is where the look starts from.
    Transform* view = cameraTransform ? cameraTransform.get() : transform();
    LookAlong(view->forward());
}

void SmoothMouseLook::LookAlong(Vec3 dir) {
    // Scaled to its largest part first, so a long vector is no overflow.
    const float big = std::max({std::fabs(dir.x), std::fabs(dir.y), std::fabs(dir.z)});
    if (!std::isfinite(big) || big <= 0) return;
    dir /= big;
    float len = glm::length(dir);
    if (len < 1e-6f) return;
    dir /= len;
    rotationX = targetX_ = glm::degrees(std::atan2(dir.x, dir.z));
    rotationY = targetY_ = std::clamp(glm::degrees(std::asin(std::clamp(dir.y, -1.0f, 1.0f))), minimumY, maximumY);
    kickX_ = kickY_ = 0;
    Apply();
}

void SmoothMouseLook::AddRecoil(float pitchDegrees, float yawDegrees) {
    // A kick is never more than a half turn, whatever the weapon asks.
    kickY_ = std::isfinite(pitchDegrees) ? std::clamp(kickY_ + pitchDegrees, -180.0f, 180.0f) : kickY_;
    kickX_ = std::isfinite(yawDegrees) ? std::clamp(kickX_ + yawDegrees, -180.0f, 180.0f) : kickX_;
}

void SmoothMouseLook::Update() {
    const float dt = Time::deltaTime;
    if (dt <= 0) return;
    Vec2 look = input ? input->lookInput : Vec2(0);
    const float before = rotationX + rotationY;
    // A turn that overflows (a huge input or sensitivity) is no turn.
    auto turn = [&](float axis) {
        const float deg = axis * degreesPerUnit * sensitivityAmt;
        return std::isfinite(deg) ? deg : 0.0f;
    };
    const float addX = turn(look.x), addY = turn(look.y);
    if (std::isfinite(targetX_ + addX)) targetX_ += addX;
    if (std::isfinite(targetY_ + addY)) targetY_ = std::clamp(targetY_ + addY, minimumY, maximumY);
    float k = smoothSpeed > 0 ? 1.0f - std::exp(-smoothSpeed * dt) : 1.0f;
    if (std::isfinite(targetX_ - rotationX)) rotationX += (targetX_ - rotationX) * k;
    if (std::isfinite(targetY_ - rotationY)) rotationY += (targetY_ - rotationY) * k;
    // The yaw keeps within a turn of zero: whole turns come off the angle and
    // its target together, so the way still to turn stays as it was.
    if (std::isfinite(rotationX) && std::fabs(rotationX) > 360.0f) {
        const float whole = rotationX - std::fmod(rotationX, 360.0f);
        rotationX -= whole;
        targetX_ -= whole;
    }
    float settle = std::exp(-recoilRecovery * dt);
    kickX_ *= settle;
    kickY_ *= settle;
    rotating_ = std::fabs(rotationX + rotationY - before) > 0.5f;
    Apply();
}

void SmoothMouseLook::Apply() {
    // Clamped again because a kick can carry the pitch past the limits.
    float pitch = std::clamp(rotationY + kickY_, minimumY, maximumY);
    transform()->SetRotation(QuatAngleAxis(rotationX + kickX_, kVecUp));
    // A positive turn about +X tips the view down.
    if (cameraTransform) cameraTransform->SetLocalRotation(QuatAngleAxis(-pitch, kVecRight));
}

}  // namespace rifle
