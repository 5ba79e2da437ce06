/*
 * Picks the start-up language from the project settings and the saved preference, reads a
 * language's JSON table when it is first asked for, and resolves keys against it. The static
 * Localization functions hold no state themselves and reach the engine's LocalizationSystem
 * through GetSystem, mostly by way of Sys. SetLanguage makes the labels refresh, and they call
 * back into Get for their text. ApplyProjectSettings has to run before lookups, since current is
 * empty until then.
 */
#include "platform/l10n/Localization.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/l10n/LocalizedText.h"

namespace rifle {
namespace {

const std::vector<std::string> kDefaultLanguages = {"English", "Chinese", "Japanese", "Korean", "Spanish", "French"};

// One per engine: the current language, the tables read so far and the
// labels to refresh.
class LocalizationSystem : public EngineSystem {
public:
    // Rebuilds the language list and the choice from scratch, so a second call keeps nothing of
    // the earlier list. Tables already read stay loaded, and labels are not refreshed here.
    void ApplyProjectSettings() override {
        Engine& e = Engine::Get();
        const Json& project = e.projectSettings();
        std::string savedKey;
        languages = kDefaultLanguages;
        if (auto it = project.find("localization"); it != project.end() && it->is_object()) {
            if (auto l = it->find("languages"); l != it->end() && l->is_array() && !l->empty()) {
                languages.clear();
                for (const Json& n : *l)
                    if (n.is_string()) languages.push_back(n.get<std::string>());
            }
            if (auto k = it->find("savedKey"); k != it->end() && k->is_string()) savedKey = k->get<std::string>();
        }
        // An array without a single string leaves the list empty, and front() needs at least one
        // element.
        if (languages.empty()) languages = kDefaultLanguages;
        current = languages.front();
        if (!savedKey.empty()) {
            // With the default list a saved 2 gives Japanese, while -1 or 6 leaves English.
            // Reordering the project's list therefore changes what an already saved index means.
            const int index = Prefs().GetInt(savedKey, 0);
            if (index >= 0 && index < static_cast<int>(languages.size())) current = languages[static_cast<size_t>(index)];
        }
    }

    // A file that is missing or does not parse is cached as an empty table, so its error is logged
    // once and the file is not tried again by this system. The returned reference stays valid
    // while other languages load, because std::map does not move its elements.
    const Json& TableOf(const std::string& language) {
        auto it = tables.find(language);
        if (it != tables.end()) return it->second;
        Json table = Json::object();
        const std::string path = Engine::Get().contentDir() + "/assets/l10n/" + language + ".json";
        std::ifstream in(path);
        if (!in) {
            Log::Error("No string table for " + language + " (" + path + ")");
        } else {
            try {
                Json doc = Json::parse(in);
                if (doc.is_object()) {
                    // Entries that are not strings are dropped, which lets Get read a found entry
                    // as a string without checking its type.
                    for (auto& [k, v] : doc.items())
                        if (v.is_string()) table[k] = v;
                } else {
                    Log::Error(path + ": a string table is an object of key to text");
                }
            } catch (const Json::exception& ex) {
                Log::Error(path + ": " + ex.what());
            }
        }
        return tables.emplace(language, std::move(table)).first->second;
    }

    std::vector<std::string> languages = kDefaultLanguages;
    std::string current;
    std::map<std::string, Json> tables;
    std::set<std::string> loggedMissing;
    std::vector<LocalizedText*> labels;
};

RIFLEMAN_SYSTEM(LocalizationSystem);

LocalizationSystem& Sys() {
    auto* s = GetSystem<LocalizationSystem>();
    // Registered with every engine; a missing one is a build fault.
    if (!s) throw std::logic_error("no localization system in this engine");
    return *s;
}

}  // namespace

const std::vector<std::string>& Localization::Languages() { return Sys().languages; }

bool Localization::IsKnownLanguage(const std::string& name) {
    const auto& l = Sys().languages;
    return std::find(l.begin(), l.end(), name) != l.end();
}

const std::string& Localization::CurrentLanguage() { return Sys().current; }

// The choice is not written to Prefs here; a caller that wants it kept for the next run has to
// save the index itself.
bool Localization::SetLanguage(const std::string& name) {
    LocalizationSystem& s = Sys();
    if (!IsKnownLanguage(name)) {
        Log::Error("Unknown language " + name);
        return false;
    }
    if (s.current == name) return true;
    // This has to come before the refresh, because the labels read the new language through Get.
    s.current = name;
    // A label may leave the list while it refreshes (its text binding runs
    // no code today, but keep the walk safe).
    std::vector<LocalizedText*> labels = s.labels;
    for (LocalizedText* l : labels) l->Refresh();
    return true;
}

std::string Localization::Get(const std::string& key) {
    LocalizationSystem& s = Sys();
    const Json& table = s.TableOf(s.current);
    if (auto it = table.find(key); it != table.end()) return it->get<std::string>();
    // insert reports whether the pair is new, so a label that asks repeatedly logs a missing key
    // once for each language.
    if (s.loggedMissing.insert(s.current + "\n" + key).second)
        Log::Error("No " + s.current + " text for \"" + key + "\"");
    if (s.current != kFallback) {
        const Json& english = s.TableOf(kFallback);
        if (auto it = english.find(key); it != english.end()) return it->get<std::string>();
    }
    return key;
}

const Json& Localization::Table(const std::string& language) { return Sys().TableOf(language); }

void Localization::AddLabel(LocalizedText* label) {
    auto& l = Sys().labels;
    // The list holds plain pointers it does not own, each once, so a label must be removed before
    // it is destroyed.
    if (std::find(l.begin(), l.end(), label) == l.end()) l.push_back(label);
}

void Localization::RemoveLabel(LocalizedText* label) {
    // Asks for the system directly, because Sys would throw when it is gone.
    auto* s = GetSystem<LocalizationSystem>();
    if (!s) return;  // the engine is shutting down
    std::erase(s->labels, label);
}

}  // namespace rifle
