/*
 * Copies the player's hit points and the held weapon's ammunition to the HUD as frames pass. Start
 * looks up the player and then the weapons below it; Update compares the two counts with the pair
 * it last showed, and that comparison gates both the label and the reload prompt.
 */
#include "mission/PlayerStatusHud.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/framework/WeaponBehavior.h"

using namespace rifle;

RIFLEMAN_COMPONENT(PlayerStatusHud);

void PlayerStatusHud::Describe(TypeInfo<PlayerStatusHud>& t) {
    t.field("player", &PlayerStatusHud::player)
        .field("healthFill", &PlayerStatusHud::healthFill)
        .field("ammoText", &PlayerStatusHud::ammoText)
        .field("reloadPrompt", &PlayerStatusHud::reloadPrompt);
}

void PlayerStatusHud::Start() {
    if (!player) player = FindObjectOfType<FPSPlayer>();
    if (FPSPlayer* p = player.get()) weapons_ = p->GetComponentInChildren<PlayerWeapons>();
}

void PlayerStatusHud::Update() {
    FPSPlayer* p = player.get();
    if (!p) return;
    if (Image* fill = healthFill.get()) {
        const float f = p->maximumHitPoints > 0 ? std::clamp(p->hitPoints / p->maximumHitPoints, 0.0f, 1.0f) : 0.0f;
        if (fill->fillAmount() != f) fill->SetFillAmount(f);
    }
    // Empty hands (switching, the C4) show no count.
    const WeaponBehavior* w = weapons_ ? weapons_->CurrentWeaponBehavior() : nullptr;
    const int magazine = w ? w->bulletsLeft : -1;
    const int reserve = w ? w->ammo : -1;
    // No weapon counts as -1 and the remembered pair starts at -2, so the first pass that finds a
    // player gets through even with empty hands, blanking the label and hiding the prompt.
    if (magazine == shownMagazine_ && reserve == shownReserve_) return;
    shownMagazine_ = magazine;
    shownReserve_ = reserve;
    if (Text* t = ammoText.get()) t->text = w ? std::to_string(magazine) + " / " + std::to_string(reserve) : std::string();
    if (GameObject* r = reloadPrompt.get()) r->SetActive(w && magazine == 0);
}
