#pragma once
// The mission controller. It holds the mission's scene fields and
// operations, resets the shared mission state when the mission starts, and
// every frame hands the work to its duties in this order: the health kit
// (HealthKitUse), the pause menu's sensitivity (PauseAndAds), the coin
// chest, the near-death and grenades-finished panels and the outcome
// (MissionOutcome), the HUD counters (HudCounters), the C4 countdown and
// planting (C4Planting), and the war sound at the first shot. Its buttons
// go to the duty they belong to.

#include <string>

#include "mission/C4Planting.h"
#include "mission/GamePlayFields.h"
#include "mission/HealthKitUse.h"
#include "mission/HudCounters.h"
#include "mission/MissionOutcome.h"
#include "mission/PauseAndAds.h"
#include "platform/adnetworks/ShowResult.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class GamePlay : public rifle::Component, public GamePlayFields {
public:
    static inline GamePlay* Instance = nullptr;
    static inline bool healthUse = false;  // one health-kit press spends one kit

    static constexpr int kCoinsPerChest = 1000;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void BtnClick(const std::string& name);
    void C4buttonDown();
    void C4buttonUp();
    void BtnAutoShoot();
    void RateUs();
    void AnimEventCoinsSplash();
    void ShowRewardedAd();
    void HandleShowResult(rifle::ShowResult result);
    void GameOverPannel();
    void GameSuccessPannel();
    rifle::Routine PlayText();

    static void Describe(rifle::TypeInfo<GamePlay>& t);

private:
    // The duties, each working on the fields.
    HealthKitUse healthKit_{*this, healthUse};
    PauseAndAds pause_{*this, *this};
    MissionOutcome outcome_{*this, *this};
    HudCounters hud_{*this};
    C4Planting c4_{*this, *this};
};
