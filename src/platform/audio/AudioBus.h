#pragma once
// The mix's categories. Every source plays through one bus; each bus has a
// volume under the master volume. Scene files name a bus by its word.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/engine/Value.h"

namespace rifle {

enum class AudioBus { Music, Effects, Voice, Ui };

inline constexpr std::size_t kAudioBusCount = 4;

// "music", "effects", "voice", "ui".
const char* AudioBusName(AudioBus b);
std::optional<AudioBus> AudioBusFromName(const std::string& name);

using AudioBusVolumes = std::array<float, kAudioBusCount>;

template <>
struct ValueTraits<AudioBus> {
    static AudioBus Read(const Json& j, const ValueContext& c);
    static Json Write(AudioBus b) { return AudioBusName(b); }
    static std::string Name() { return "audio bus"; }
};

}  // namespace rifle
