/*
 * Shows one randomly chosen app of the catalogue in a native-style slot. The base class calls
 * ShowCatalogue at the end of each refresh that has a descriptor; it stores the choice in
 * randomNumberofApps and id, then sets image, close button and click action from it.
 */
#include "promo/NativeAdsHandler.h"

#include "platform/engine/Application.h"
#include "platform/engine/Random.h"

namespace rifle {

RIFLEMAN_COMPONENT(NativeAdsHandler);

NativeAdsHandler::NativeAdsHandler()
    : CrossPromoHandler(SelfCrossPromoUtils("Korvane_NativeAds.json", "NativeAds_", "NativeAds: "), "NativeAds: ") {}

void NativeAdsHandler::Describe(TypeInfo<NativeAdsHandler>& t) {
    DescribeCommon(t);
    t.field("PromoImage", &NativeAdsHandler::PromoImage)
        .field("crossBtn", &NativeAdsHandler::crossBtn)
        .field("PlayBtn", &NativeAdsHandler::PlayBtn)
        .field("randomNumberofApps", &NativeAdsHandler::randomNumberofApps)
        .field("id", &NativeAdsHandler::id)
        .staticField("_updatesChecked", &NativeAdsHandler::_updatesChecked)
        .operation("updateNativeAds", &NativeAdsHandler::updateNativeAds);
}

void NativeAdsHandler::ShowCatalogue(const CrossPromoDescriptor& desc) {
    if (desc.Items.empty()) return;
    // The result is used as an index unchecked, so this relies on Range leaving out its upper end:
    // 4 items give 0 to 3.
    randomNumberofApps = Random::Range(0, static_cast<int>(desc.Items.size()));
    id = desc.Items[static_cast<std::size_t>(randomNumberofApps)].Id;
    const bool own = id == Application::Identifier();
    if (GameObject* cross = crossBtn.get()) cross->SetActive(!own);
    if (Image* image = PromoImage.get()) {
        image->SetEnabled(!own);
        // The sprite is looked up by the same index as the app; it is null if that icon is not on
        // disk.
        if (!own) image->sprite = files().GetSprite(randomNumberofApps);
    }
    // Replaces the previous refresh's action, and is set even when the game itself was chosen.
    SetAction(playAction_, PlayBtn.get(), getBtnAction(id));
}

}  // namespace rifle
