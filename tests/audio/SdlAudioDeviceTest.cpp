// The SDL output: opens (falling back to SDL's dummy driver when there is
// no sound device, as on build machines), mixes on its own thread while the
// main thread keeps submitting, and closes without touching freed clips.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/SdlAudioDevice.h"

using namespace rifle;

namespace {

TEST(SdlAudioDevice, MixesOnItsThreadWhileTheMainThreadReplacesTheVoices) {
    std::string error;
    auto device = SdlAudioDevice::Open(error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_STRNE(device->name(), "");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::uint64_t id = 1;
    while (device->framesMixed() < 4 * SdlAudioDevice::kBufferFrames && std::chrono::steady_clock::now() < deadline) {
        // A fresh clip each round whose only owner is the submitted list: the
        // device must keep it alive for as long as its thread mixes it.
        std::vector<AudioClipRef> clips = {AudioClip::Create("silence", 1, 22050, std::vector<float>(4096, 0.0f))};
        MixVoice v;
        v.id = id++;
        v.clip = clips[0].get();
        v.loop = true;
        device->Submit({v}, clips, 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(device->framesMixed(), 4 * SdlAudioDevice::kBufferFrames);
    device.reset();
}

}  // namespace
