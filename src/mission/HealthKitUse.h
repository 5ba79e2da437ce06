#pragma once
// The mission's health kits: one press of "HealthRecover" spends one kit
// and heals the player by kHeal, while kits are left and the player is
// below kHeal hit points. The latch (GamePlay::healthUse) keeps a held
// press from spending a second kit until the input layer clears it.

struct GamePlayFields;

class HealthKitUse {
public:
    static constexpr float kHeal = 300.0f;

    HealthKitUse(GamePlayFields& fields, bool& latch) : f_(fields), latch_(latch) {}

    // The mission starts: the latch open, the kits shown.
    void Start();
    void Update();

private:
    void ShowCount();
    GamePlayFields& f_;
    bool& latch_;
};
