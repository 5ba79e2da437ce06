/*
 * Turns two parallel lists of numbers into the keys of an animation curve.
 */
#include "effects/AnimCurveCreator.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using namespace rifle;

RIFLEMAN_COMPONENT(AnimCurveCreator);

void AnimCurveCreator::GenerateCurve() {
    // Starting from an empty curve makes a repeated call replace the keys.
    thisCurve = AnimationCurve();
    const size_t n = curvePointsX.size();
    // The shorter list sets the count; surplus Y values are dropped without a message.
    const size_t keys = std::min(n, curvePointsY.size());
    if (keys < n)
        Log::Error("AnimCurveCreator on " + ObjectPath(gameObject()) + ": curvePointsY has " + std::to_string(curvePointsY.size()) +
                   " values for the " + std::to_string(n) + " of curvePointsX; the curve gets " + std::to_string(keys) + " keys");
    for (size_t i = 0; i < keys; ++i) thisCurve.AddKey(curvePointsX[i], curvePointsY[i]);
}
