/*
 * Picks which recorded clips a voice should play for the current language, and reads and writes
 * the per-language entries as JSON. Reading checks only the shape of an entry; whether the project
 * knows its language is checked separately and merely logged.
 */
#include "platform/l10n/LanguageClips.h"

#include "platform/engine/Log.h"
#include "platform/l10n/Localization.h"

namespace rifle {

// The result refers into one of the two arguments, so it must not outlive them or a change to
// them.
const std::vector<AudioClipRef>& ClipsOfLanguage(const std::vector<LanguageClips>& languages,
                                                 const std::vector<AudioClipRef>& english) {
    const std::string& language = Localization::CurrentLanguage();
    // An entry without clips is passed over, so a later entry for the same language can still
    // match.
    for (const LanguageClips& l : languages)
        if (l.language == language && !l.clips.empty()) return l.clips;
    return english;
}

void ReportUnknownLanguages(const std::vector<LanguageClips>& languages, const std::string& owner) {
    for (const LanguageClips& l : languages)
        if (!Localization::IsKnownLanguage(l.language)) Log::Error(owner + ": no language named '" + l.language + "'");
}

LanguageClips ValueTraits<LanguageClips>::Read(const Json& j, const ValueContext& c) {
    if (!j.is_object()) throw ValueError("expected language clips (object), got " + JsonKind(j));
    LanguageClips l;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "language") l.language = ValueTraits<std::string>::Read(*it, c);
        else if (it.key() == "clips") l.clips = ValueTraits<std::vector<AudioClipRef>>::Read(*it, c);
        else throw ValueError("language clips have no field '" + it.key() + "' (language, clips)");
    }
    // Catches a missing name and an empty one alike; missing clips are accepted and leave the list
    // empty.
    if (l.language.empty()) throw ValueError("language clips need a \"language\"");
    return l;
}

Json ValueTraits<LanguageClips>::Write(const LanguageClips& l) {
    return Json{{"language", l.language}, {"clips", ValueTraits<std::vector<AudioClipRef>>::Write(l.clips)}};
}

}  // namespace rifle
