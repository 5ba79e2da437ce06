#pragma once
// The player's state on the HUD: the health bar's fill follows the hit
// points, and the weapon in hand shows its magazine and reserve
// ("12 / 48"), with the reload prompt while the magazine is empty. Labels
// are written only when what they show changes.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/PlayerWeapons.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class PlayerStatusHud : public rifle::Component {
public:
    rifle::Ref<rifle::FPSPlayer> player;  // the scene's player when unset
    rifle::Ref<rifle::Image> healthFill;  // a filled image
    rifle::Ref<rifle::Text> ammoText;
    rifle::Ref<rifle::GameObject> reloadPrompt;

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<PlayerStatusHud>& t);

private:
    rifle::PlayerWeapons* weapons_ = nullptr;
    int shownMagazine_ = -2, shownReserve_ = -2;
};
