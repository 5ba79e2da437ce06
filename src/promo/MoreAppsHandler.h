#pragma once
// The more-apps page: every app of the catalogue but the game itself as an
// entry of its list (icon, title, a button opening its store page), and
// _moreAppsBtn (the button that opens the page) shown exactly while the
// list holds an entry. Static entries (a MoreAppsStaticList on the same
// object) fill the list until the first icon of a catalogue is there; each
// refresh then clears it once and lists the catalogue's apps whose icon is
// available (an icon that fails to download skips its app).

#include "promo/CrossPromoHandler.h"
#include "promo/MoreAppsList.h"

namespace rifle {

class MoreAppsHandler : public CrossPromoHandler {
public:
    MoreAppsHandler();

    Ref<Button> _moreAppsBtn;
    Ref<MoreAppsList> appsList;
    static inline bool _updatesChecked = false;

    static void Describe(TypeInfo<MoreAppsHandler>& t);

protected:
    bool& UpdatesChecked() override { return _updatesChecked; }
    void BeforeLoad() override;
    void IconStep(const CrossPromoDescriptor& desc, int index, bool available, bool& firstIcon) override;
    void ShowCatalogue(const CrossPromoDescriptor& desc) override;

private:
    void ShowButton();
};

}  // namespace rifle
