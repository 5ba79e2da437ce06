#pragma once
// A sprite in the 3D world. Its quad spans the sprite's pixels divided by
// pixelsPerUnit around the sprite's pivot, then the object's transform.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Sprite.h"

namespace rifle {

class SpriteRenderer : public Component {
public:
    struct Bounds {
        Vec3 center{0, 0, 0};
        Vec3 size{0, 0, 0};
        Vec3 min() const { return center - size * 0.5f; }
        Vec3 max() const { return center + size * 0.5f; }
    };

    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    // World-space box around the quad (axis aligned; a rotated quad gets
    // the box around its corners). Without a sprite: a point at the object.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<SpriteRenderer>& t);
};

}  // namespace rifle
