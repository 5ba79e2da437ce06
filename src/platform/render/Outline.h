#pragma once
// A constant outline around the renderers of this object and its children
// (pickups, the marked C4 points): their shapes drawn a little larger in
// `color` behind themselves, visible at any distance.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Outline : public Component {
public:
    Color color{1, 0.85f, 0.2f, 1};
    float width = 0.04f;  // world units

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Outline>& t) { t.field("color", &Outline::color).field("width", &Outline::width); }
};

}  // namespace rifle
