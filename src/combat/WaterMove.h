#pragma once
// Scrolling water: the material's main texture slides with game time,
// `scrollSpeed` along one axis and `scrollSpeed2` along the other. With no
// material set it scrolls the material of the object's own renderer.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/Material.h"

class WaterMove : public rifle::Component {
public:
    float scrollSpeed = 0.9f;
    float scrollSpeed2 = 0.9f;
    rifle::MaterialRef material;

    void Start() override;
    void FixedUpdate() override;

    static void Describe(rifle::TypeInfo<WaterMove>& t);
};
