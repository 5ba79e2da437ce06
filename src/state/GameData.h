#pragma once
// The saved-data accessor. Every getter and setter goes straight to the
// engine's key-value store: nothing is cached, and a getter on a missing key
// returns its default without writing it back.
//
// GameData::Instance is the first GameData to wake while no other lives; a
// later one never replaces it. Callers use it unchecked, so the object sits
// in the first scene (Splash) and survives every load.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class GameData : public rifle::Component {
public:
    static inline GameData* Instance = nullptr;

    // Registration and the survive-loads mark both happen here rather than in
    // Start: users read Instance in their own Awake or Start.
    void Awake() override;
    void OnDestroy() override;

    int GetCoins() const;
    void SetCoins(int coins);
    std::vector<int> GetPurchaseItemList() const;
    void SetPurchasedItemList(const std::vector<int>& items);
    int GetDefultGun() const;
    void SetDefultGun(int value);
    int GetCurrentGunIndex() const;
    void SetCurrentGunIndex(int index);
    int GetSelectedGun() const;
    void SetSelectedGun(int gun);
    int GetGuns() const;
    void SetGuns(int gun);
    int GetWatchVideo1() const;
    void SetWatchVideo1(int count);
    int GetWatchVideo2() const;
    void SetWatchVideo2(int count);
    int GetWatchVideo3() const;
    void SetWatchVideo3(int count);
    int GetWatchVideo4() const;
    void SetWatchVideo4(int count);
    int GetGraphicLevel() const;
    void SetGraphicLevel(int level);
    float GetVolum() const;
    void SetVolum(float volume);
    float GetSenstivty() const;
    void SetSenstivty(float sensitivity);
    int GetPlayFirstTime() const;
    void SetPlayFirstTime(int value);

    // Accessors nothing in the game calls; they pin down keys and defaults.
    int GetPlayer() const;
    void SetPlayer(int value);
    int GetPurchasedPlayer() const;
    void SetPurchasedPlayer(int value);
    int getAmmo() const;
    void SetAmmo(int value);
    int GetFirestTimeRun() const;
    void SetFirstTimeRun(int value);
    int GetToutial() const;
    void SetToutial(int value);
    int GetUnlockChapter() const;
    void SetUnlockChapter(int value);

    // Forgets the coins, the last gun bought, the owned guns and the ammo.
    void DeleteData();

    static void Describe(rifle::TypeInfo<GameData>& t);
};
