#pragma once
// A sprite (or a plain colour block when there is none) on a UI rect.
// Filled images show `fillAmount` (clamped to 0..1) of themselves: a bar
// growing from the fill origin, or a pie for the radial methods.

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/NamedEnum.h"
#include "platform/ui/Sprite.h"

namespace rifle {

enum class ImageType { Simple, Sliced, Tiled, Filled };
RIFLEMAN_ENUM_NAMES(ImageType, "Simple", "Sliced", "Tiled", "Filled");

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
RIFLEMAN_ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;  // "imageType" in scene files
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the
    // corner or edge the fill starts from (0 bottom, 1 right, 2 top, 3 left
    // for Radial360).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // The picture of the camera whose targetTexture has this name, drawn
    // in place of the sprite (a 3D model shown on a menu); empty: none.
    std::string cameraTexture;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    static void Describe(TypeInfo<Image>& t);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace rifle
