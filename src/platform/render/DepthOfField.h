#pragma once
// The depth-of-field post effect on a camera's object: what lies near
// `focusDistance` (metres from the camera) stays sharp, the rest blurs by
// its distance from there over `focusRange`, up to `maxBlur` pixels. Drawn
// on high quality only; the focus distance is kept and moved at every
// quality, so switching to high shows the current focus at once.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class DepthOfField : public Component {
public:
    float focusDistance = 10.0f;
    float focusRange = 8.0f;
    float maxBlur = 3.0f;

    static void Describe(TypeInfo<DepthOfField>& t) {
        t.field("focusDistance", &DepthOfField::focusDistance)
            .field("focusRange", &DepthOfField::focusRange)
            .field("maxBlur", &DepthOfField::maxBlur);
    }
};

}  // namespace rifle
