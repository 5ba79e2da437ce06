#pragma once
// The clips of one language, for voices that speak the player's language:
// {"language": "French", "clips": ["sounds/voice/french/instruction_0.ogg", ...]}.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Value.h"

struct LanguageClips {
    std::string language;  // a name of the project's localisation list
    std::vector<rifle::AudioClipRef> clips;
};

namespace rifle {

template <>
struct ValueTraits<LanguageClips> {
    static LanguageClips Read(const Json& j, const ValueContext& c);
    static Json Write(const LanguageClips& l);
    static std::string Name() { return "language clips"; }
};

}  // namespace rifle
