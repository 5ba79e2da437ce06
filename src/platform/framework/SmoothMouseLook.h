#pragma once
// Mouse and stick look for the player: turns the player's object about the
// world up axis (yaw) and the camera about its own right axis (pitch),
// smoothed, with pitch limits. Recoil kicks add to the look and settle back.
// The look sensitivity is taken once, when it starts (lookSensitivity hook).
// The look starts from the camera's facing at its start, so a start pose
// given to the camera before the first frame holds.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class InputControl;
class Transform;

class SmoothMouseLook : public Component {
public:
    float sensitivity = 1.0f;
    float sensitivityAmt = 1.0f;  // the working copy
    float degreesPerUnit = 3.0f;  // look axis unit × sensitivity → degrees
    float smoothSpeed = 20.0f;    // 0: no smoothing
    float minimumY = -80.0f;
    float maximumY = 80.0f;
    float recoilRecovery = 8.0f;  // how fast a kick settles (1/s)
    Ref<Transform> cameraTransform;  // pitched; the own object is yawed
    Ref<InputControl> input;

    // Current look angles, degrees (yaw about world up, pitch up positive).
    float rotationX = 0;
    float rotationY = 0;

    // Turns at once (no smoothing) so the view looks along `dir`.
    void LookAlong(Vec3 dir);
    void AddRecoil(float pitchDegrees, float yawDegrees);
    // True while the view turned noticeably this frame.
    bool rotating() const { return rotating_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<SmoothMouseLook>& t);

private:
    void Apply();
    float targetX_ = 0, targetY_ = 0;
    float kickY_ = 0, kickX_ = 0;
    bool rotating_ = false;
};

}  // namespace rifle
