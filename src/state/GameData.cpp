/*
 * Offers the saved game values as getters and setters and registers them by name as operations on
 * the live instance. Scalar getters read the key-value store directly with a fixed default, while
 * the coins and the gun list are read through Coins and StoredArrays. Setters write through Coins,
 * StoredArrays or SavedData, so whole numbers share one clamping rule. Awake has to run before
 * anyone uses Instance, and OnDestroy gives it up again.
 */
#include "state/GameData.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "state/Coins.h"
#include "state/StoredArrays.h"
#include "state/SavedData.h"

using namespace rifle;

RIFLEMAN_COMPONENT(GameData);

// The operation names are plain strings, separate from the C++ identifiers, so renaming a method
// does not rename its operation. The odd spellings match the methods and have to stay in step with
// whatever uses these names. The lambda at the end reads Instance when it is called, not when it
// is registered, so it follows a change of instance and yields null while there is none.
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
    // Runs for a later GameData too, not just the registered one. Such a spare does not take over
    // when the registered one is destroyed, because Instance is set only in Awake: it stays null
    // until another GameData wakes.
    DontDestroyOnLoad(gameObject());
}

void GameData::OnDestroy() {
    // A spare GameData can be destroyed while the registered one lives on, so only the holder may
    // clear the pointer. Without the test, the spare's end would leave callers with a null
    // Instance.
    if (Instance == this) Instance = nullptr;
}

int GameData::GetCoins() const { return Coins::Balance(); }
void GameData::SetCoins(int coins) { Coins::Set(coins); }

// The list is stored under one key in the form StoredArrays gives it, so the getter and the setter
// both have to go through StoredArrays. A plain Prefs read of this key would bypass that form.
std::vector<int> GameData::GetPurchaseItemList() const { return StoredArrays::GetIntArray(SavedKey::kPurchasedItems, 0, 1); }
void GameData::SetPurchasedItemList(const std::vector<int>& items) { StoredArrays::SetIntArray(SavedKey::kPurchasedItems, items); }

int GameData::GetDefultGun() const { return Prefs().GetInt(SavedKey::kDefaultGun, 0); }
void GameData::SetDefultGun(int value) { SavedData::SetInt(SavedKey::kDefaultGun, value); }
// Defaults to 1, unlike the default and selected gun, which start at 0. The three live under
// separate keys, and setting one does not move the others.
int GameData::GetCurrentGunIndex() const { return Prefs().GetInt(SavedKey::kCurrentGun, 1); }
void GameData::SetCurrentGunIndex(int index) { SavedData::SetInt(SavedKey::kCurrentGun, index); }
int GameData::GetSelectedGun() const { return Prefs().GetInt(SavedKey::kSelectedGun, 0); }
void GameData::SetSelectedGun(int gun) { SavedData::SetInt(SavedKey::kSelectedGun, gun); }
// The -1 default tells "nothing saved" apart from a saved 0, which the 0 defaults of the
// neighbouring getters cannot do.
int GameData::GetGuns() const { return Prefs().GetInt(SavedKey::kGuns, -1); }
void GameData::SetGuns(int gun) { SavedData::SetInt(SavedKey::kGuns, gun); }

int GameData::GetWatchVideo1() const { return Prefs().GetInt(SavedKey::kWatchVideo1, 0); }
void GameData::SetWatchVideo1(int count) { SavedData::SetInt(SavedKey::kWatchVideo1, count); }
int GameData::GetWatchVideo2() const { return Prefs().GetInt(SavedKey::kWatchVideo2, 0); }
void GameData::SetWatchVideo2(int count) { SavedData::SetInt(SavedKey::kWatchVideo2, count); }
int GameData::GetWatchVideo3() const { return Prefs().GetInt(SavedKey::kWatchVideo3, 0); }
void GameData::SetWatchVideo3(int count) { SavedData::SetInt(SavedKey::kWatchVideo3, count); }
int GameData::GetWatchVideo4() const { return Prefs().GetInt(SavedKey::kWatchVideo4, 0); }
void GameData::SetWatchVideo4(int count) { SavedData::SetInt(SavedKey::kWatchVideo4, count); }

// The key comes from the project settings, so it is asked for on each call instead of being a
// constant. Getter and setter must both use QualityKey, or a saved level would not be read back.
// With nothing saved the level is 2.
int GameData::GetGraphicLevel() const { return Prefs().GetInt(SavedData::QualityKey(), 2); }
void GameData::SetGraphicLevel(int level) { SavedData::SetInt(SavedData::QualityKey(), level); }
// Volume and sensitivity are floats and are stored as such, without the clamping that whole
// numbers get. A caller that needs a range has to enforce it before calling the setter.
float GameData::GetVolum() const { return Prefs().GetFloat(SavedKey::kSoundVolume, 1.0f); }
void GameData::SetVolum(float volume) { SavedData::SetFloat(SavedKey::kSoundVolume, volume); }
float GameData::GetSenstivty() const { return Prefs().GetFloat(SavedKey::kSensitivity, 1.0f); }
void GameData::SetSenstivty(float sensitivity) { SavedData::SetFloat(SavedKey::kSensitivity, sensitivity); }
int GameData::GetPlayFirstTime() const { return Prefs().GetInt(SavedKey::kPlayFirstTime, 0); }
void GameData::SetPlayFirstTime(int value) { SavedData::SetInt(SavedKey::kPlayFirstTime, value); }

int GameData::GetPlayer() const { return Prefs().GetInt(SavedKey::kPlayer, 0); }
void GameData::SetPlayer(int value) { SavedData::SetInt(SavedKey::kPlayer, value); }
// This key is spelled "purchaseItem", close to the gun list's "PurchasedItem" but a separate
// entry. Swapping the two constants would mix a single int with a stored array.
int GameData::GetPurchasedPlayer() const { return Prefs().GetInt(SavedKey::kPurchasedPlayer, 0); }
void GameData::SetPurchasedPlayer(int value) { SavedData::SetInt(SavedKey::kPurchasedPlayer, value); }
int GameData::getAmmo() const { return Prefs().GetInt(SavedKey::kAmmo, 0); }
void GameData::SetAmmo(int value) { SavedData::SetInt(SavedKey::kAmmo, value); }
int GameData::GetFirestTimeRun() const { return Prefs().GetInt(SavedKey::kFirstTimeRun, 0); }
void GameData::SetFirstTimeRun(int value) { SavedData::SetInt(SavedKey::kFirstTimeRun, value); }
int GameData::GetToutial() const { return Prefs().GetInt(SavedKey::kTutorial, 0); }
void GameData::SetToutial(int value) { SavedData::SetInt(SavedKey::kTutorial, value); }
int GameData::GetUnlockChapter() const { return Prefs().GetInt(SavedKey::kUnlockChapter, 0); }
void GameData::SetUnlockChapter(int value) { SavedData::SetInt(SavedKey::kUnlockChapter, value); }

// Removes the keys instead of writing zeros, so the getters fall back to their defaults: coins and
// ammo read 0 and GetGuns reads -1. The gun selections, settings, video counts and chapter unlock
// are not touched.
void GameData::DeleteData() {
    for (const char* key : {SavedKey::kCoins, SavedKey::kGuns, SavedKey::kPurchasedItems, SavedKey::kAmmo}) SavedData::Delete(key);
}
