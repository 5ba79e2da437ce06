#pragma once
// A constant outline around the renderers of this object and its children
// (pickups, the marked C4 points): their shapes drawn a little larger in
// `color` behind themselves, visible at any distance.
//
// The renderers are collected when the set may have changed (a renderer
// switched on or off anywhere, counted by RenderWorld), not every frame, so
// drawing an outline allocates nothing.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Renderer;

class Outline : public Component {
public:
    Color color{1, 0.85f, 0.2f, 1};
    float width = 0.04f;  // world units

    void OnEnable() override;
    void OnDisable() override;

    // The renderers on this object and below (switched on or not).
    const std::vector<Ref<Renderer>>& renderers();

    static void Describe(TypeInfo<Outline>& t) { t.field("color", &Outline::color).field("width", &Outline::width); }

private:
    void Collect(GameObject* go);

    std::vector<Ref<Renderer>> renderers_;
    std::uint64_t collectedAt_ = ~std::uint64_t{0};  // RenderWorld's renderer count when collected
};

}  // namespace rifle
