#pragma once
// The clips of one language, for voices that speak the player's language:
// {"language": "French", "clips": ["sounds/voice/french/instruction_0.ogg", ...]}.
// A voice holds a list of them beside its English clips and plays the list
// of the language in force, or the English clips where a language has none.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Value.h"

namespace rifle {

struct LanguageClips {
    std::string language;  // a name of the project's localisation list
    std::vector<AudioClipRef> clips;
};

// The clips of the language in force among `languages`, else `english`.
const std::vector<AudioClipRef>& ClipsOfLanguage(const std::vector<LanguageClips>& languages,
                                                 const std::vector<AudioClipRef>& english);
// Logs an error for each entry whose language the project does not have,
// naming `owner` (the component and its object).
void ReportUnknownLanguages(const std::vector<LanguageClips>& languages, const std::string& owner);

template <>
struct ValueTraits<LanguageClips> {
    static LanguageClips Read(const Json& j, const ValueContext& c);
    static Json Write(const LanguageClips& l);
    static std::string Name() { return "language clips"; }
};

}  // namespace rifle
