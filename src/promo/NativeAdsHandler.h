#pragma once
// The promo window's native variant: the chosen app's icon in PromoImage,
// PlayBtn opening its page and a close button object (crossBtn) that is
// hidden while the game's own entry is chosen.

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "promo/CrossPromoHandler.h"

namespace rifle {

class NativeAdsHandler : public CrossPromoHandler {
public:
    NativeAdsHandler();

    Ref<Image> PromoImage;
    Ref<GameObject> crossBtn;
    Ref<Button> PlayBtn;
    int randomNumberofApps = 0;
    std::string id;
    static inline bool _updatesChecked = false;

    Routine updateNativeAds(std::string responseJson) { return updateMoreAppsPage(std::move(responseJson)); }

    static void Describe(TypeInfo<NativeAdsHandler>& t);

protected:
    bool& UpdatesChecked() override { return _updatesChecked; }
    Routine VersionCheck(std::string responseJson) override { return updateNativeAds(std::move(responseJson)); }
    void ShowCatalogue(const CrossPromoDescriptor& desc) override;

private:
    ButtonAction playAction_;
};

}  // namespace rifle
