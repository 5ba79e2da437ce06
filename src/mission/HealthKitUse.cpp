/*
 * Polls the kit input once a frame and turns it into a heal, a lower kit count and a rewritten
 * label.
 */
#include "mission/HealthKitUse.h"

#include <string>

#include "mission/GamePlayFields.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/InputControl.h"
#include "platform/ui/Text.h"

using namespace rifle;

void HealthKitUse::Start() {
    latch_ = false;
    ShowCount();
}

void HealthKitUse::Update() {
    InputControl* in = f_.input.get();
    FPSPlayer* player = f_.fPSPlayer.get();
    // At 299 hit points a kit is still spent. At 300 it is not, and the latch stays open, so a
    // press still held can spend one once the hit points drop.
    if (!in || !in->healthKitUse || latch_ || f_.HealthKit <= 0 || !player || player->hitPoints >= kHeal) return;
    latch_ = true;
    --f_.HealthKit;
    player->HealPlayer(kHeal, false);
    ShowCount();
}

void HealthKitUse::ShowCount() {
    if (Text* t = f_.HealthkitCountText.get()) t->text = std::to_string(f_.HealthKit);
}
