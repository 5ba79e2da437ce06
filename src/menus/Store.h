#pragma once
// The weapon store: browse the guns, buy them with coins, confirm the gun
// for the next mission. Guns are numbered 0..n-1, n the length of Items;
// every per-gun array runs parallel to Items. The owned list lives in saved
// data ("PurchasedItem"); gun 0 is owned from the start and gun
// unlockGunDefult is given once, the first time the store runs.

#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "state/SoundManager.h"

class Store : public rifle::Component {
public:
    std::vector<rifle::Ref<rifle::GameObject>> Items;
    std::vector<int> price;
    std::vector<rifle::Ref<rifle::Image>> allGunsBtnImage;
    std::shared_ptr<rifle::Sprite> hoverImageGunBtn;
    std::shared_ptr<rifle::Sprite> normalImageGunBtn;
    rifle::Ref<rifle::Animator> currentImageAnim;
    std::vector<float> clip, range, accuracy, fire;  // ratings, 0..1
    rifle::Ref<rifle::Image> clipBar, rangeBar, accuracyBar, fireBar;
    rifle::Ref<rifle::GameObject> buyButton;
    rifle::Ref<rifle::GameObject> pricePannel;
    rifle::Ref<rifle::Text> priceText;
    rifle::Ref<rifle::GameObject> selectButton;
    rifle::Ref<rifle::GameObject> errorPannel;
    rifle::Ref<rifle::Text> totalCoins;
    rifle::Ref<rifle::GameObject> weaponMenu;
    rifle::Ref<rifle::GameObject> MainControl;
    rifle::Ref<rifle::Image> mainBg;
    std::shared_ptr<rifle::Sprite> gunSlectionBg;
    rifle::Ref<rifle::GameObject> levelSelection;
    rifle::Ref<rifle::GameObject> WatchVideoPannel;
    rifle::Ref<rifle::GameObject> gunStor;
    rifle::Ref<SoundManager> soundmanager;

    int index = 0;            // the gun shown; what buy and select act on
    int unlockGunDefult = 1;  // given to every new player besides gun 0
    std::vector<int> purchasedItemList;
    std::vector<int> purcaseItemindexList;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void SelectedGun(int gunItem);
    void Buy();
    void SelectBtn();
    void Close();
    void CancelBtn();
    void WatchVideo();
    void ResetItem();
    void ShowSelectGun();
    void HideSelectGun();
    void ShowSelectedGun() {}
    void GunImageChange() {}

    static void Describe(rifle::TypeInfo<Store>& t);

private:
    int GunCount() const { return static_cast<int>(Items.size()); }
    bool Owned(int gun) const;
    void ShowOwnedButtons(bool owned);
    int shownCoins_ = -1;  // the coins totalCoins shows, so it is formatted only on a change
};
