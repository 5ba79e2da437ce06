#pragma once
// Something a canvas draws: a colour, a rect (from the object's
// RectTransform) and whether it takes pointer hits. The drawn colour is
// `color` times `tint`; a Selectable's colour transition sets the tint.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    Color tint{1, 1, 1, 1};

    Color drawColor() const { return Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    RectTransform* rectTransform() const;
    Canvas* canvas() const;

protected:
    template <class T>
    static void DescribeGraphic(TypeInfo<T>& t) {
        t.template field<Color>("color", &T::color).template field<bool>("raycastTarget", &T::raycastTarget);
    }
};

}  // namespace rifle
