/*
 * Chooses one of two localisation keys on each enable. The clock is never read, so a missing
 * player, or one with 1 hit point or more, is reported as time up.
 */
#include "mission/GameOverReason.h"

#include "platform/engine/GameObject.h"
#include "platform/l10n/Localization.h"

using namespace rifle;

RIFLEMAN_COMPONENT(GameOverReason);

void GameOverReason::Describe(TypeInfo<GameOverReason>& t) {
    t.field("reasonText", &GameOverReason::reasonText)
        .field("player", &GameOverReason::player)
        .field("killedKey", &GameOverReason::killedKey)
        .field("timeUpKey", &GameOverReason::timeUpKey);
}

void GameOverReason::OnEnable() {
    // The player found is kept in the field, so later showings skip the search.
    if (!player) player = FindObjectOfType<FPSPlayer>();
    const FPSPlayer* p = player.get();
    // The mission is lost either way: below 1 hit point, or by the clock.
    if (Text* t = reasonText.get()) t->text = Localization::Get(p && p->hitPoints < 1.0f ? killedKey : timeUpKey);
}
