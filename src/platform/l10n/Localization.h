#pragma once
// The localisation package: the current language by its name, one string
// table per language under assets/ and the labels that show its texts.
//
// Tables are assets/l10n/NAME.json, a flat object of key → text. A key the
// current table lacks falls back to English and is logged once per run; a
// key English lacks too shows as the key itself.
//
// The language in force at start-up comes from scenes/project.json:
//   "localization": {"savedKey": "Language",
//                    "languages": ["English", "Chinese", ...]}
// the saved int under savedKey picks the name by index (missing or out of
// range: the first name), so the choice a player made is in force from the
// very first frame of the next run.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace rifle {

class LocalizedText;

class Localization {
public:
    static constexpr const char* kFallback = "English";

    // The names the project knows, in saved-index order.
    static const std::vector<std::string>& Languages();
    static bool IsKnownLanguage(const std::string& name);
    static const std::string& CurrentLanguage();
    // Switches and refreshes every live label; an unknown name logs an
    // error and changes nothing (false).
    static bool SetLanguage(const std::string& name);
    // The text of `key` in the current language.
    static std::string Get(const std::string& key);
    // The raw table of a language (empty when it has none): tests and the
    // completeness check compare tables with it.
    static const Json& Table(const std::string& language);

    // Labels join while enabled.
    static void AddLabel(LocalizedText* label);
    static void RemoveLabel(LocalizedText* label);
};

}  // namespace rifle
