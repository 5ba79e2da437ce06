#pragma once
// Objective indicators: a marker over every active NavigationObjective in
// view, and for one out of view (or behind the camera) an arrow held
// `margin` in from the screen edge on its side, turned to point at it.
// The markers are made from `indicatorTemplate` under this object, whose
// rect should fill the screen with its origin at the bottom left.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

class NavigationIndicators : public rifle::Component {
public:
    rifle::Template indicatorTemplate;
    int maxIndicators = 8;
    float margin = 40.0f;            // screen pixels
    float refreshInterval = 0.5f;    // seconds between look-ups of the objectives

    int offScreen = 0;  // arrows shown at the edge this frame

    void Start() override;
    void LateUpdate() override;

    // Where the indicator for a viewport point (x, y in 0..1, z the depth,
    // negative behind) goes, in screen pixels, and whether it is in view.
    // `angle` is the arrow's turn in degrees (0 up, positive clockwise).
    static bool Place(const rifle::Vec3& viewport, rifle::Vec2 screen, float margin, rifle::Vec2& out, float& angle);

    static void Describe(rifle::TypeInfo<NavigationIndicators>& t);

private:
    std::vector<rifle::Ref<rifle::RectTransform>> pool_;
    std::vector<rifle::Ref<rifle::Component>> objectives_;
    rifle::Ref<rifle::Camera> camera_;  // the main camera, else the first one drawing
    float nextRefresh_ = 0;
};
