#pragma once
// The compass strip: the player's bearing (0 north = +z, 90 east = +x) as
// text, and the strip's marks (N, NE, E...) slid sideways so that each sits
// where its heading lies relative to the view; marks beyond halfWidth hide.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class NavigationCompass : public rifle::Component {
public:
    rifle::Ref<rifle::Transform> player;  // the object tagged "Player" when unset
    rifle::Ref<rifle::Text> bearingText;
    std::vector<rifle::Ref<rifle::RectTransform>> marks;
    std::vector<float> markHeadings;  // degrees, one per mark
    float pixelsPerDegree = 2.0f;
    float halfWidth = 180.0f;  // strip units either side of the centre

    float bearing = 0.0f;  // degrees, [0, 360)

    // The heading of a forward axis, degrees in [0, 360).
    static float Bearing(const rifle::Vec3& forward);
    // a - b folded into [-180, 180).
    static float DeltaAngle(float a, float b);

    void Start() override;
    void LateUpdate() override;

    static void Describe(rifle::TypeInfo<NavigationCompass>& t);

private:
    int shownBearing_ = -1;
};
