/*
 * Displays one gun at a time with its price and ratings, sells it for coins and passes the chosen
 * one on to the level selection. index is the gun on display, set by SelectedGun, and Buy,
 * SelectBtn and the rating bars all act on it. GameData holds the ownership; purchasedItemList is
 * a local copy that must be reread before Owned is asked. OnEnable shows the saved gun first, then
 * Start grants the default gun and corrects the buttons. Update eases the bars and follows the
 * coin total.
 */
#include "menus/Store.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "menus/MenuUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/TimeScale.h"
#include "state/Coins.h"
#include "state/GlobalConstant.h"
#include "state/SavedData.h"

using namespace rifle;

RIFLEMAN_COMPONENT(Store);

void Store::Describe(TypeInfo<Store>& t) {
    t.field("Items", &Store::Items)
        .field("price", &Store::price)
        .field("allGunsBtnImage", &Store::allGunsBtnImage)
        .field("hoverImageGunBtn", &Store::hoverImageGunBtn)
        .field("normalImageGunBtn", &Store::normalImageGunBtn)
        .field("currentImageAnim", &Store::currentImageAnim)
        .field("clip", &Store::clip)
        .field("range", &Store::range)
        .field("accuracy", &Store::accuracy)
        .field("fire", &Store::fire)
        .field("clipBar", &Store::clipBar)
        .field("rangeBar", &Store::rangeBar)
        .field("accuracyBar", &Store::accuracyBar)
        .field("fireBar", &Store::fireBar)
        .field("buyButton", &Store::buyButton)
        .field("pricePannel", &Store::pricePannel)
        .field("priceText", &Store::priceText)
        .field("selectButton", &Store::selectButton)
        .field("errorPannel", &Store::errorPannel)
        .field("totalCoins", &Store::totalCoins)
        .field("weaponMenu", &Store::weaponMenu)
        .field("MainControl", &Store::MainControl)
        .field("mainBg", &Store::mainBg)
        .field("gunSlectionBg", &Store::gunSlectionBg)
        .field("levelSelection", &Store::levelSelection)
        .field("WatchVideoPannel", &Store::WatchVideoPannel)
        .field("gunStor", &Store::gunStor)
        .field("soundmanager", &Store::soundmanager)
        .field("index", &Store::index)
        .field("unlockGunDefult", &Store::unlockGunDefult)
        .field("purchasedItemList", &Store::purchasedItemList)
        .operation("SelectedGun", &Store::SelectedGun)
        .operation("Buy", &Store::Buy)
        .operation("SelectBtn", &Store::SelectBtn)
        .operation("Close", &Store::Close)
        .operation("CancelBtn", &Store::CancelBtn)
        .operation("WatchVideo", &Store::WatchVideo)
        .operation("ResetItem", &Store::ResetItem)
        .operation("ShowSelectGun", &Store::ShowSelectGun)
        .operation("HideSelectGun", &Store::HideSelectGun)
        .operation("ShowSelectedGun", &Store::ShowSelectedGun)
        .operation("GunImageChange", &Store::GunImageChange);
}

namespace {

// Gives null for an index outside the list as well as for an empty entry, so the item and button
// lists may be shorter than the range of guns.
template <class T>
T* At(const std::vector<Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].get() : nullptr;
}

float RatingAt(const std::vector<float>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0.0f;
}

void EaseBar(const Ref<Image>& bar, float target) {
    if (Image* b = bar.get()) {
        const float f = b->fillAmount();
        // Each call closes a tenth of the remaining gap: from 0 towards 1 the fill goes 0.1, 0.19,
        // 0.271. It slows as it nears the target and does not overshoot.
        b->SetFillAmount(f + (target - f) * 0.1f);
    }
}

}  // namespace

bool Store::Owned(int gun) const {
    return std::find(purchasedItemList.begin(), purchasedItemList.end(), gun) != purchasedItemList.end();
}

void Store::ShowOwnedButtons(bool owned) {
    menus::SetShown(buyButton, !owned);
    menus::SetShown(pricePannel, !owned);
    menus::SetShown(selectButton, owned);
}

void Store::OnEnable() {
    TimeScale::Set("store", 1.0f);
    TimeScale::SetPhysicsStep("store", 0.05f);
    // Returns to the saved gun on every enable, so a gun that was only looked at last time does
    // not stay on display.
    SelectedGun(menus::Data().GetSelectedGun());
}

void Store::Start() {
    GameData& data = menus::Data();
    // Read at start and ignored: no part stores it.
    (void)Prefs().GetInt(SavedKey::kStoreUnlockLevel, 1);
    GlobalConstant::isbuyItem = false;
    // Serves as the once-only mark: 0 means the default gun has not been granted yet. Setting it
    // to 1 keeps later starts from adding unlockGunDefult to the list again.
    if (data.GetDefultGun() == 0) {
        data.SetDefultGun(1);
        std::vector<int> owned = data.GetPurchaseItemList();
        owned.push_back(unlockGunDefult);
        data.SetPurchasedItemList(owned);
    }
    // The gun on display stays the subject of buy and select: the first
    // activation has just shown the saved gun, and resetting index to 0
    // here would confirm and rate gun 0 while another one is shown.
    purcaseItemindexList = data.GetPurchaseItemList();
    purchasedItemList = purcaseItemindexList;
    shownCoins_ = data.GetCoins();
    if (Text* t = totalCoins.get()) t->text = std::to_string(shownCoins_);
    if (!Owned(0)) {
        SelectedGun(0);
        menus::SetShown(Ref<GameObject>(At(Items, 0)), true);
    } else {
        // The buttons were chosen in OnEnable, before the grant above. If the gun on display is
        // the one just granted, this swaps its price and buy button for select.
        ShowOwnedButtons(Owned(index));
    }
}

void Store::Update() {
    if (Time::timeScale <= 0.0f) TimeScale::Set("store", 1.0f);
    EaseBar(clipBar, RatingAt(clip, index));
    EaseBar(rangeBar, RatingAt(range, index));
    EaseBar(accuracyBar, RatingAt(accuracy, index));
    EaseBar(fireBar, RatingAt(fire, index));
    const int coins = menus::Data().GetCoins();
    // Coins can change outside the store, so the total is polled, but the text is formatted only
    // when the number differs.
    if (coins != shownCoins_) {
        shownCoins_ = coins;
        if (Text* t = totalCoins.get()) t->text = std::to_string(coins);
    }
}

void Store::SelectedGun(int gunItem) {
    if (Animator* a = currentImageAnim.get()) a->SetTrigger("Click");
    const int n = GunCount();
    if (gunItem > n - 1) {
        index = n - 1;
        return;
    }
    if (gunItem < 0) return;  // no such gun: nothing to show
    index = gunItem;
    GameData& data = menus::Data();
    // This call takes the gun counted from 1, so gun 0 goes in as 1, while SetSelectedGun in
    // SelectBtn takes the plain index. Mixing the two would shift the gun by one.
    data.SetCurrentGunIndex(gunItem + 1);
    for (auto& item : Items) menus::SetShown(item, false);
    for (auto& img : allGunsBtnImage)
        if (Image* i = img.get()) i->sprite = normalImageGunBtn;
    if (Image* i = At(allGunsBtnImage, index)) i->sprite = hoverImageGunBtn;
    menus::SetShown(Ref<GameObject>(At(Items, index)), true);
    // Owned looks only at the local copy, so it is refreshed first; otherwise a gun granted since
    // the last read would still show a price.
    purchasedItemList = data.GetPurchaseItemList();
    if (!Owned(index)) {
        ShowOwnedButtons(false);
        if (Text* t = priceText.get()) t->text = std::to_string(index < static_cast<int>(price.size()) ? price[static_cast<size_t>(index)] : 0);
    } else {
        ShowOwnedButtons(true);
    }
    menus::Click(soundmanager);
}

// Meant for a gun not owned yet: ShowOwnedButtons keeps to that by hiding the buy button for owned
// ones.
void Store::Buy() {
    GameData& data = menus::Data();
    const int cost = index >= 0 && index < static_cast<int>(price.size()) ? price[static_cast<size_t>(index)] : 0;
    const int coins = data.GetCoins();
    // An exact amount is enough: 500 coins buy a gun priced 500 and leave 0. With less, nothing is
    // changed except that the error panel opens.
    if (coins < cost) {
        menus::SetShown(errorPannel, true);
    } else {
        // The price is taken off by adding its negative, widened to 64 bits before the sign is
        // changed so that the negation cannot overflow.
        Coins::Add(-std::int64_t{cost});
        menus::SetShown(buyButton, false);
        menus::SetShown(pricePannel, false);
        data.SetGuns(index);
        menus::SetShown(selectButton, true);
        std::vector<int> owned = data.GetPurchaseItemList();
        owned.push_back(index);
        data.SetPurchasedItemList(owned);
        purchasedItemList = data.GetPurchaseItemList();
        GlobalConstant::isbuyItem = true;
    }
    menus::Click(soundmanager);
}

void Store::SelectBtn() {
    // Within the store, this alone makes the gun on display the saved choice that OnEnable returns
    // to; browsing with SelectedGun does not.
    menus::Data().SetSelectedGun(index);
    menus::SetShown(weaponMenu, false);
    menus::SetShown(levelSelection, true);
    menus::Click(soundmanager);
}

void Store::ResetItem() {
    purchasedItemList = menus::Data().GetPurchaseItemList();
    // Leaves a gun that was viewed but not bought by going back to gun 0; an owned gun stays on
    // display.
    if (!Owned(index)) SelectedGun(0);
    else ShowOwnedButtons(true);
}

void Store::Close() {
    // The items are switched off one by one as well as the menu; the next OnEnable shows the saved
    // gun's item again.
    for (auto& item : Items) menus::SetShown(item, false);
    menus::SetShown(weaponMenu, false);
    menus::SetShown(MainControl, true);
    if (Image* bg = mainBg.get()) bg->sprite = gunSlectionBg;
    menus::Click(soundmanager);
}

void Store::CancelBtn() {
    menus::SetShown(errorPannel, false);
    menus::Click(soundmanager);
}

void Store::WatchVideo() {
    menus::SetShown(errorPannel, false);
    menus::SetShown(WatchVideoPannel, true);
    // Set before gunStor is hidden, so anything that runs because of the hiding already sees it.
    GlobalConstant::isGunStor = true;
    menus::SetShown(gunStor, false);
    menus::Click(soundmanager);
}

// An index without an item gives an empty reference, which SetShown skips.
void Store::ShowSelectGun() { menus::SetShown(Ref<GameObject>(At(Items, index)), true); }

void Store::HideSelectGun() { menus::SetShown(Ref<GameObject>(At(Items, index)), false); }
