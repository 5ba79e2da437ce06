#pragma once
// A display object the player turns by dragging across it (a gun on its
// stand): while dragged it turns about the world vertical by the horizontal
// look axis, and once let go it eases back to the way it stood at start.
// It also starts time again (the store it sits in may follow a pause).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/PointerHandler.h"

class ObjectRotateController : public rifle::Component, public rifle::PointerHandler {
public:
    static constexpr float kDegreesPerAxisUnit = 0.017453292f;

    float rotatSpeed = 200.0f;
    bool isMouseDraging = false;
    rifle::Quat idleRotation = rifle::QuatIdentity();

    void Start() override;
    void Update() override;
    void OnPointerDown(const rifle::PointerEvent& e) override;
    void OnPointerUp(const rifle::PointerEvent& e) override;
    void OnDisable() override;

    static void Describe(rifle::TypeInfo<ObjectRotateController>& t);
};
