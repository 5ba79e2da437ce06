#pragma once
// `GenerateCurve()` (an editor action or a button) builds `thisCurve` from
// the paired lists: key i at time curvePointsX[i] with value curvePointsY[i].
// A `curvePointsY` shorter than `curvePointsX` is logged as an error naming
// the object, and the curve gets the keys that have both values.

#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class AnimCurveCreator : public rifle::Component {
public:
    std::vector<float> curvePointsX;
    std::vector<float> curvePointsY;
    rifle::AnimationCurve thisCurve;

    void GenerateCurve();

    static void Describe(rifle::TypeInfo<AnimCurveCreator>& t) {
        t.field("curvePointsX", &AnimCurveCreator::curvePointsX)
            .field("curvePointsY", &AnimCurveCreator::curvePointsY)
            .field("thisCurve", &AnimCurveCreator::thisCurve)
            .operation("GenerateCurve", &AnimCurveCreator::GenerateCurve);
    }
};
