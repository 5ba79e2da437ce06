#include "state/GameData.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "state/Coins.h"
#include "state/StoredArrays.h"

using namespace rifle;

RIFLEMAN_COMPONENT(GameData);

void GameData::Describe(TypeInfo<GameData>& t) {
    t.operation("GetCoins", &GameData::GetCoins)
        .operation("SetCoins", &GameData::SetCoins)
        .operation("GetPurchaseItemList", &GameData::GetPurchaseItemList)
        .operation("SetPurchasedItemList", &GameData::SetPurchasedItemList)
        .operation("GetDefultGun", &GameData::GetDefultGun)
        .operation("SetDefultGun", &GameData::SetDefultGun)
        .operation("GetCurrentGunIndex", &GameData::GetCurrentGunIndex)
        .operation("SetCurrentGunIndex", &GameData::SetCurrentGunIndex)
        .operation("GetSelectedGun", &GameData::GetSelectedGun)
        .operation("SetSelectedGun", &GameData::SetSelectedGun)
        .operation("GetGuns", &GameData::GetGuns)
        .operation("SetGuns", &GameData::SetGuns)
        .operation("GetWatchVideo1", &GameData::GetWatchVideo1)
        .operation("SetWatchVideo1", &GameData::SetWatchVideo1)
        .operation("GetWatchVideo2", &GameData::GetWatchVideo2)
        .operation("SetWatchVideo2", &GameData::SetWatchVideo2)
        .operation("GetWatchVideo3", &GameData::GetWatchVideo3)
        .operation("SetWatchVideo3", &GameData::SetWatchVideo3)
        .operation("GetWatchVideo4", &GameData::GetWatchVideo4)
        .operation("SetWatchVideo4", &GameData::SetWatchVideo4)
        .operation("GetGraphicLevel", &GameData::GetGraphicLevel)
        .operation("SetGraphicLevel", &GameData::SetGraphicLevel)
        .operation("GetVolum", &GameData::GetVolum)
        .operation("SetVolum", &GameData::SetVolum)
        .operation("GetSenstivty", &GameData::GetSenstivty)
        .operation("SetSenstivty", &GameData::SetSenstivty)
        .operation("GetPlayFirstTime", &GameData::GetPlayFirstTime)
        .operation("SetPlayFirstTime", &GameData::SetPlayFirstTime)
        .operation("GetPlayer", &GameData::GetPlayer)
        .operation("SetPlayer", &GameData::SetPlayer)
        .operation("GetPurchasedPlayer", &GameData::GetPurchasedPlayer)
        .operation("SetPurchasedPlayer", &GameData::SetPurchasedPlayer)
        .operation("getAmmo", &GameData::getAmmo)
        .operation("SetAmmo", &GameData::SetAmmo)
        .operation("GetFirestTimeRun", &GameData::GetFirestTimeRun)
        .operation("SetFirstTimeRun", &GameData::SetFirstTimeRun)
        .operation("GetToutial", &GameData::GetToutial)
        .operation("SetToutial", &GameData::SetToutial)
        .operation("GetUnlockChapter", &GameData::GetUnlockChapter)
        .operation("SetUnlockChapter", &GameData::SetUnlockChapter)
        .operation("DeleteData", &GameData::DeleteData)
        .instance([] { return GameData::Instance; });
}

void GameData::Awake() {
    // Instance is cleared when its component goes, so empty here also covers
    // "the registered one has been destroyed".
    if (!Instance) Instance = this;
    DontDestroyOnLoad(gameObject());
}

void GameData::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

int GameData::GetCoins() const { return Coins::Balance(); }
void GameData::SetCoins(int coins) { Coins::Set(coins); }

std::vector<int> GameData::GetPurchaseItemList() const { return StoredArrays::GetIntArray("PurchasedItem", 0, 1); }
void GameData::SetPurchasedItemList(const std::vector<int>& items) { StoredArrays::SetIntArray("PurchasedItem", items); }

int GameData::GetDefultGun() const { return Prefs().GetInt("gunDefult", 0); }
void GameData::SetDefultGun(int value) { Prefs().SetInt("gunDefult", value); }
int GameData::GetCurrentGunIndex() const { return Prefs().GetInt("currentGun", 1); }
void GameData::SetCurrentGunIndex(int index) { Prefs().SetInt("currentGun", index); }
int GameData::GetSelectedGun() const { return Prefs().GetInt("SelectedGun", 0); }
void GameData::SetSelectedGun(int gun) { Prefs().SetInt("SelectedGun", gun); }
int GameData::GetGuns() const { return Prefs().GetInt("Guns", -1); }
void GameData::SetGuns(int gun) { Prefs().SetInt("Guns", gun); }

int GameData::GetWatchVideo1() const { return Prefs().GetInt("GetWatchVideo1", 0); }
void GameData::SetWatchVideo1(int count) { Prefs().SetInt("GetWatchVideo1", count); }
int GameData::GetWatchVideo2() const { return Prefs().GetInt("GetWatchVideo2", 0); }
void GameData::SetWatchVideo2(int count) { Prefs().SetInt("GetWatchVideo2", count); }
int GameData::GetWatchVideo3() const { return Prefs().GetInt("GetWatchVideo3", 0); }
void GameData::SetWatchVideo3(int count) { Prefs().SetInt("GetWatchVideo3", count); }
int GameData::GetWatchVideo4() const { return Prefs().GetInt("GetWatchVideo4", 0); }
void GameData::SetWatchVideo4(int count) { Prefs().SetInt("GetWatchVideo4", count); }

int GameData::GetGraphicLevel() const { return Prefs().GetInt("GraphicSetting", 2); }
void GameData::SetGraphicLevel(int level) { Prefs().SetInt("GraphicSetting", level); }
float GameData::GetVolum() const { return Prefs().GetFloat("SoundVolume", 1.0f); }
void GameData::SetVolum(float volume) { Prefs().SetFloat("SoundVolume", volume); }
float GameData::GetSenstivty() const { return Prefs().GetFloat("senstivity", 1.0f); }
void GameData::SetSenstivty(float sensitivity) { Prefs().SetFloat("senstivity", sensitivity); }
int GameData::GetPlayFirstTime() const { return Prefs().GetInt("GetPlayFirstTime", 0); }
void GameData::SetPlayFirstTime(int value) { Prefs().SetInt("GetPlayFirstTime", value); }

int GameData::GetPlayer() const { return Prefs().GetInt("Player", 0); }
void GameData::SetPlayer(int value) { Prefs().SetInt("Player", value); }
int GameData::GetPurchasedPlayer() const { return Prefs().GetInt("purchaseItem", 0); }
void GameData::SetPurchasedPlayer(int value) { Prefs().SetInt("purchaseItem", value); }
int GameData::getAmmo() const { return Prefs().GetInt("Ammo", 0); }
void GameData::SetAmmo(int value) { Prefs().SetInt("Ammo", value); }
int GameData::GetFirestTimeRun() const { return Prefs().GetInt("isFirstTimeRun", 0); }
void GameData::SetFirstTimeRun(int value) { Prefs().SetInt("isFirstTimeRun", value); }
int GameData::GetToutial() const { return Prefs().GetInt("Toturial", 0); }
void GameData::SetToutial(int value) { Prefs().SetInt("Toturial", value); }
int GameData::GetUnlockChapter() const { return Prefs().GetInt("GetUnlcokChapter", 0); }
void GameData::SetUnlockChapter(int value) { Prefs().SetInt("GetUnlcokChapter", value); }

void GameData::DeleteData() {
    for (const char* key : {"coins", "Guns", "PurchasedItem", "Ammo"}) Prefs().DeleteKey(key);
}
