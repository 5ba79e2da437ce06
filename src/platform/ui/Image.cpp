#include "platform/ui/Image.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace rifle {

RIFLEMAN_COMPONENT(Image);

void Image::Describe(TypeInfo<Image>& t) {
    DescribeGraphic(t);
    t.field("sprite", &Image::sprite)
        .field("imageType", &Image::type)  // "type" names the component in scene files
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("cameraTexture", &Image::cameraTexture)
        .property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .operation("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    // Anchors collapse to a point, so the rect is exactly the sprite's pixels.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite->pixelSize();
}

}  // namespace rifle
