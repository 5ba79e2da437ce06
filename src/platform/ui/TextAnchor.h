#pragma once
// Where text sits in its rect (Text) or around its object (TextMesh).

#include "platform/ui/NamedEnum.h"

namespace rifle {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
RIFLEMAN_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                    "LowerCenter", "LowerRight");

// The anchor as a point of a box: (0, 1) upper left ... (1, 0) lower right.
inline Vec2 AnchorPoint(TextAnchor a) {
    int i = static_cast<int>(a);
    return Vec2(static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f);
}

}  // namespace rifle
