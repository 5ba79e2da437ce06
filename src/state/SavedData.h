#pragma once
// The one writer of the saved game data the game reads back: the coins, the
// guns, the unlocks and the settings. Whole numbers follow one overflow
// rule: a value or a sum past the int limits is saved at the limit instead
// of wrapping. Each saved key is spelled once, in SavedKey below; the
// language's and the quality level's keys are taken from the project file
// ("localization" and "quality" "savedKey" in scenes/project.json), which
// the platform reads too.

#include <cstdint>
#include <string>
#include <string_view>

namespace rifle {

namespace SavedKey {
inline constexpr char kCoins[] = "coins";
inline constexpr char kPurchasedItems[] = "PurchasedItem";  // the owned guns, an int array
inline constexpr char kDefaultGun[] = "gunDefult";
inline constexpr char kCurrentGun[] = "currentGun";
inline constexpr char kSelectedGun[] = "SelectedGun";
inline constexpr char kGuns[] = "Guns";
inline constexpr char kWatchVideo1[] = "GetWatchVideo1";
inline constexpr char kWatchVideo2[] = "GetWatchVideo2";
inline constexpr char kWatchVideo3[] = "GetWatchVideo3";
inline constexpr char kWatchVideo4[] = "GetWatchVideo4";
inline constexpr char kSoundVolume[] = "SoundVolume";
inline constexpr char kSensitivity[] = "senstivity";
inline constexpr char kPlayFirstTime[] = "GetPlayFirstTime";
inline constexpr char kPlayer[] = "Player";
inline constexpr char kPurchasedPlayer[] = "purchaseItem";
inline constexpr char kAmmo[] = "Ammo";
inline constexpr char kFirstTimeRun[] = "isFirstTimeRun";
inline constexpr char kTutorial[] = "Toturial";
inline constexpr char kUnlockChapter[] = "GetUnlcokChapter";
inline constexpr char kSelectedLevel[] = "selectedlevel";
// The language's and the quality level's keys when the project file names
// none (it names these).
inline constexpr char kLanguageFallback[] = "Language";
inline constexpr char kQualityFallback[] = "GraphicSetting";
inline constexpr char kStoreUnlockLevel[] = "UnlockLevel";  // read by the store at start, written by nothing
inline constexpr int kChapters = 3;
// "UnlockChp0Level".."UnlockChp2Level": the highest level open in a chapter.
inline constexpr const char* kUnlockLevel[kChapters] = {"UnlockChp0Level", "UnlockChp1Level", "UnlockChp2Level"};
}  // namespace SavedKey

class SavedData {
public:
    // Saves `value` held to the int range; the value saved.
    static int SetInt(std::string_view key, std::int64_t value);
    // Adds `amount` (negative to take away) to the saved int (0 when none
    // is saved) and saves the sum, held to the int range; the sum saved.
    static int AddInt(std::string_view key, std::int64_t amount);
    static void SetFloat(std::string_view key, float value);
    static void Delete(std::string_view key);
    // The unlock counter's key of a chapter, or null for one out of range.
    static const char* UnlockKey(int chapter);
    // The project file's keys of the language and the quality level (the
    // fallbacks above when it names none).
    static std::string LanguageKey();
    static std::string QualityKey();
};

}  // namespace rifle
