/*
 * Writes saved values, clamping whole numbers, and works out the keys that the project settings
 * may name.
 */
#include "state/SavedData.h"

#include <algorithm>
#include <climits>

#include "platform/engine/Engine.h"
#include "platform/engine/KeyValueStore.h"

namespace rifle {

namespace {

// Returns an empty string when there is no engine, no such section or no string "savedKey";
// LanguageKey and QualityKey then use their fallbacks.
std::string ProjectKey(const char* section) {
    Engine* e = Engine::Current();
    if (!e) return {};
    const Json& project = e->projectSettings();
    auto it = project.find(section);
    if (it == project.end() || !it->is_object()) return {};
    auto k = it->find("savedKey");
    return k != it->end() && k->is_string() ? k->get<std::string>() : std::string();
}

}  // namespace

int SavedData::SetInt(std::string_view key, std::int64_t value) {
    // Clamped while still 64 bits wide, since casting first would lose the excess: 3,000,000,000
    // is saved as 2,147,483,647.
    const int held = static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
    Prefs().SetInt(std::string(key), held);
    return held;
}

int SavedData::AddInt(std::string_view key, std::int64_t amount) {
    // Widening the saved int first makes this a 64-bit sum, so 2,147,483,647 plus 1 reaches SetInt
    // intact and is held at the limit.
    return SetInt(key, std::int64_t{Prefs().GetInt(std::string(key), 0)} + amount);
}

void SavedData::SetFloat(std::string_view key, float value) { Prefs().SetFloat(std::string(key), value); }

void SavedData::Delete(std::string_view key) { Prefs().DeleteKey(std::string(key)); }

const char* SavedData::UnlockKey(int chapter) {
    return chapter >= 0 && chapter < SavedKey::kChapters ? SavedKey::kUnlockLevel[chapter] : nullptr;
}

std::string SavedData::LanguageKey() {
    std::string key = ProjectKey("localization");
    return key.empty() ? SavedKey::kLanguageFallback : key;
}

std::string SavedData::QualityKey() {
    std::string key = ProjectKey("quality");
    return key.empty() ? SavedKey::kQualityFallback : key;
}

}  // namespace rifle
