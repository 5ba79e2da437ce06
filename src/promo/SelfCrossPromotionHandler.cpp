/*
 * Picks one app at random from the catalogue and puts it in the promo window. ShowCatalogue runs
 * at the end of a refresh, stores the choice in randomNumberofApps and id, and derives the image
 * and both click actions from it. PromoWindow is registered here but not shown or hidden.
 */
#include "promo/SelfCrossPromotionHandler.h"

#include "platform/engine/Application.h"
#include "platform/engine/Random.h"

namespace rifle {

RIFLEMAN_COMPONENT(SelfCrossPromotionHandler);

SelfCrossPromotionHandler::SelfCrossPromotionHandler()
    : CrossPromoHandler(SelfCrossPromoUtils("Korvane_SelfCrossPromo.json", "SelfCrossPromo_", "SelfCrossPromo: "),
                        "SelfCrossPromo: ") {}

void SelfCrossPromotionHandler::Describe(TypeInfo<SelfCrossPromotionHandler>& t) {
    DescribeCommon(t);
    t.field("PromoImage", &SelfCrossPromotionHandler::PromoImage)
        .field("PlayBtn", &SelfCrossPromotionHandler::PlayBtn)
        .field("OkBtn", &SelfCrossPromotionHandler::OkBtn)
        .field("PromoWindow", &SelfCrossPromotionHandler::PromoWindow)
        .field("randomNumberofApps", &SelfCrossPromotionHandler::randomNumberofApps)
        .field("id", &SelfCrossPromotionHandler::id)
        .staticField("_updatesChecked", &SelfCrossPromotionHandler::_updatesChecked);
}

void SelfCrossPromotionHandler::ShowCatalogue(const CrossPromoDescriptor& desc) {
    // Range needs at least one item to choose from; leaving here also keeps the previous choice
    // and actions.
    if (desc.Items.empty()) return;
    // The upper end must be excluded, as the result indexes Items directly: with 3 items the
    // choice is 0, 1 or 2.
    randomNumberofApps = Random::Range(0, static_cast<int>(desc.Items.size()));
    id = desc.Items[static_cast<std::size_t>(randomNumberofApps)].Id;
    if (Image* image = PromoImage.get()) {
        if (id == Application::Identifier()) {
            image->SetEnabled(false);  // the window never advertises the game itself
        } else {
            // Enabled again explicitly, since an earlier refresh may have picked the game itself
            // and turned the image off.
            image->SetEnabled(true);
            image->sprite = files().GetSprite(randomNumberofApps);
        }
    }
    // Each button has its own slot, because a slot remembers a single listener to remove at the
    // next refresh.
    SetAction(playAction_, PlayBtn.get(), getBtnAction(id));
    SetAction(okAction_, OkBtn.get(), getBtnAction(id));
}

}  // namespace rifle
