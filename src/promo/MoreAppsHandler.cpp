/*
 * Fills the more-apps list, first from static entries and later from the catalogue, leaving out
 * the game itself. BeforeLoad runs ahead of the cache load, IconStep adds one app per icon during
 * a refresh, and ShowCatalogue then sets the page button by the list's count. The firstIcon flag
 * owned by the running refresh makes the list be cleared once.
 */
#include "promo/MoreAppsHandler.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "promo/MoreAppsStaticList.h"

namespace rifle {

RIFLEMAN_COMPONENT(MoreAppsHandler);

MoreAppsHandler::MoreAppsHandler()
    : CrossPromoHandler(SelfCrossPromoUtils("Korvane_MoreApps.json", "MoreAppIcon_", "MoreAppsPage: "), "MoreAppsPage: ") {}

void MoreAppsHandler::Describe(TypeInfo<MoreAppsHandler>& t) {
    DescribeCommon(t);
    // updateMoreAppsPage is inherited, so the cast turns its pointer into one of this class's
    // type.
    t.field("_moreAppsBtn", &MoreAppsHandler::_moreAppsBtn)
        .field("appsList", &MoreAppsHandler::appsList)
        .staticField("_updatesChecked", &MoreAppsHandler::_updatesChecked)
        .operation("updateMoreAppsPage", static_cast<Routine (MoreAppsHandler::*)(std::string)>(&MoreAppsHandler::updateMoreAppsPage));
}

void MoreAppsHandler::ShowButton() {
    if (Button* b = _moreAppsBtn.get()) {
        MoreAppsList* list = appsList.get();
        b->gameObject()->SetActive(list && list->count() > 0);
    }
}

// The button is hidden first; without static entries it stays so until a refresh reaches
// ShowCatalogue.
void MoreAppsHandler::BeforeLoad() {
    if (Button* b = _moreAppsBtn.get()) b->gameObject()->SetActive(false);
    if (auto* statics = gameObject()->GetComponent<MoreAppsStaticList>()) {
        if (MoreAppsList* list = appsList.get())
            for (const MoreAppsStaticItem& item : statics->items)
                if (item.appId != Application::Identifier()) list->AddItem(item.icon, item.appName, getBtnAction(item.appId));
        ShowButton();
        Destroy(statics, 0.1f);
    }
}

void MoreAppsHandler::IconStep(const CrossPromoDescriptor& desc, int index, bool available, bool& firstIcon) {
    MoreAppsList* list = appsList.get();
    // Leaving before the clear means static entries survive a refresh in which no icon could be
    // had.
    if (!available || !list || index >= static_cast<int>(desc.Items.size())) return;
    if (!firstIcon) {
        list->Clear();  // the catalogue's entries replace the static ones
        firstIcon = true;
    }
    const AppItem& item = desc.Items[static_cast<std::size_t>(index)];
    // Tested after the clear, so the game's own icon also ends the static entries. If it is the
    // sole available one, the list ends empty and ShowButton hides the button.
    if (item.Id == Application::Identifier()) return;
    list->AddItem(files().GetSprite(index), item.AppTitle, getBtnAction(item.Id));
}

void MoreAppsHandler::ShowCatalogue(const CrossPromoDescriptor&) {
    ShowButton();
}

}  // namespace rifle
