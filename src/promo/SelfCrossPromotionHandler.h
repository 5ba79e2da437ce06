#pragma once
// The promo window: one app of the catalogue, chosen at random, its icon in
// PromoImage, and PlayBtn and OkBtn opening its store page. The window
// object itself (PromoWindow) is the scene's to show and hide.

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "promo/CrossPromoHandler.h"

namespace rifle {

class SelfCrossPromotionHandler : public CrossPromoHandler {
public:
    SelfCrossPromotionHandler();

    Ref<Image> PromoImage;
    Ref<Button> PlayBtn;
    Ref<Button> OkBtn;
    Ref<GameObject> PromoWindow;
    int randomNumberofApps = 0;
    std::string id;
    static inline bool _updatesChecked = false;

    static void Describe(TypeInfo<SelfCrossPromotionHandler>& t);

protected:
    bool& UpdatesChecked() override { return _updatesChecked; }
    void ShowCatalogue(const CrossPromoDescriptor& desc) override;

private:
    ButtonAction playAction_;
    ButtonAction okAction_;
};

}  // namespace rifle
