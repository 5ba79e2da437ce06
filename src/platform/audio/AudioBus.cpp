/*
 * Converts buses to and from the words used in scene files, with AudioBusName as the single table
 * that both directions use.
 */
#include "platform/audio/AudioBus.h"

namespace rifle {

const char* AudioBusName(AudioBus b) {
    switch (b) {
        case AudioBus::Music: return "music";
        case AudioBus::Effects: return "effects";
        case AudioBus::Voice: return "voice";
        case AudioBus::Ui: return "ui";
    }
    return "?";
}

std::optional<AudioBus> AudioBusFromName(const std::string& name) {
    // Compares whole words, case included, so "Music" finds nothing.
    for (AudioBus b : {AudioBus::Music, AudioBus::Effects, AudioBus::Voice, AudioBus::Ui})
        if (name == AudioBusName(b)) return b;
    return std::nullopt;
}

// An unknown word throws rather than falling back to a default bus.
AudioBus ValueTraits<AudioBus>::Read(const Json& j, const ValueContext& c) {
    std::string name = ValueTraits<std::string>::Read(j, c);
    if (auto b = AudioBusFromName(name)) return *b;
    throw ValueError("unknown audio bus '" + name + "' (music, effects, voice or ui)");
}

}  // namespace rifle
