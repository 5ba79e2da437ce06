// WAV decoding: every supported sample format, and bad files that say what
// is wrong with them.

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "audio/WavBytes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavDecoder.h"

using namespace rifle;

namespace {

// Six samples divide evenly into mono and stereo frames. Each value is exact in binary, so the
// float formats can be held to a tolerance of zero.
const std::vector<float> kRamp = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.75f};

// tolerance is the largest error allowed per sample, and it depends on the bit depth of the
// format.
struct GoodCase {
    const char* name = "";
    WavFormat format;
    float tolerance = 0;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class WavFormats : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavFormats, DecodesToTheSamplesWritten) {
    const GoodCase& c = GetParam();
    std::vector<std::uint8_t> bytes = MakeWav(c.format, kRamp);
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(WavDecoder::Decode(bytes.data(), bytes.size(), clip, error)) << error;
    EXPECT_EQ(clip.channels, c.format.channels);
    EXPECT_EQ(clip.frequency, c.format.rate);
    ASSERT_EQ(clip.samples.size(), kRamp.size());
    for (size_t i = 0; i < kRamp.size(); ++i) EXPECT_NEAR(clip.samples[i], kRamp[i], c.tolerance) << "sample " << i;
    // Length is frames over rate, not samples over rate: the 44100 Hz stereo case holds 6 / 2 = 3
    // frames.
    EXPECT_FLOAT_EQ(clip.length(), static_cast<float>(kRamp.size() / c.format.channels) / c.format.rate);
}

// An 8-bit step is about 1/128, so 1/64 allows two steps, and 1e-4 allows about three 16-bit
// steps. Float samples are stored bit for bit and must come back equal.
INSTANTIATE_TEST_SUITE_P(, WavFormats,
                         ::testing::Values(GoodCase{"pcm8_mono", {1, 1, 8000, 8}, 1.0f / 64},
                                           GoodCase{"pcm16_stereo", {1, 2, 44100, 16}, 1e-4f},
                                           GoodCase{"pcm24_mono", {1, 1, 22050, 24}, 1e-6f},
                                           GoodCase{"pcm32_stereo", {1, 2, 48000, 32}, 1e-6f},
                                           GoodCase{"float32_mono", {3, 1, 96000, 32}, 0.0f},
                                           GoodCase{"extensible_pcm16", {1, 2, 32000, 16, true}, 1e-4f},
                                           GoodCase{"extensible_float", {3, 1, 11025, 32, true}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavDecoder, SkipsOtherChunksIncludingOddSizedOnes) {
    WavFormat f;
    // The 3-byte LIST body is followed by a pad byte. A decoder that stepped by the stated size
    // alone would look for the fmt chunk one byte too early.
    auto bytes = RiffWave({{"LIST", {1, 2, 3}}, {"fmt ", FmtChunk(f)}, {"fact", {0, 0, 0, 0}}, {"data", EncodeSamples(f, kRamp)}});
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(WavDecoder::Decode(bytes.data(), bytes.size(), clip, error)) << error;
    EXPECT_EQ(clip.samples.size(), kRamp.size());
    EXPECT_NEAR(clip.samples[1], 0.5f, 1e-4);
}

// error is a piece of the expected message, not the whole of it.
struct BadCase {
    const char* name = "";
    std::vector<std::uint8_t> bytes;
    const char* error = "";
};

std::vector<BadCase> BadCases() {
    WavFormat pcm;
    // The four data bytes keep the data chunk present and filled, so the format is what the
    // decoder has to object to.
    auto withFormat = [](WavFormat f) { return RiffWave({{"fmt ", FmtChunk(f)}, {"data", {0, 0, 0, 0}}}); };
    auto truncated = MakeWav(pcm, kRamp);
    // Six 16-bit samples make 12 data bytes. The header still claims 12 after the cut, but only 9
    // are left.
    truncated.resize(truncated.size() - 3);
    auto badAlign = FmtChunk(pcm);
    // Byte 12 is the low byte of the block align, after the tag (2), channels (2), rate (4) and
    // byte rate (4). The right value for 16-bit mono is 2.
    badAlign[12] = 3;
    // Some cases are odd in more than one way, and the expected text fixes which problem is
    // reported: 12-bit mono also gets a block align of 12 / 8 = 1, yet the message must name the
    // bit depth.
    return {
        {"not_riff", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV file"},
        {"no_fmt", RiffWave({{"data", {0, 0}}}), "no fmt chunk"},
        {"short_fmt", RiffWave({{"fmt ", {1, 0, 1, 0}}, {"data", {0, 0}}}), "fmt chunk is too short"},
        {"adpcm", withFormat({2, 1, 8000, 4}), "unsupported format tag 2"},
        {"pcm12", withFormat({1, 1, 8000, 12}), "unsupported 12 bits per sample"},
        {"float64", withFormat({3, 1, 8000, 64}), "unsupported 64 bits per sample for float"},
        {"three_channels", withFormat({1, 3, 8000, 16}), "unsupported channel count 3"},
        {"zero_rate", withFormat({1, 1, 0, 16}), "bad sample rate 0"},
        {"block_align", RiffWave({{"fmt ", badAlign}, {"data", {0, 0}}}), "block align 3 does not match"},
        {"no_data", RiffWave({{"fmt ", FmtChunk(pcm)}}), "no data chunk"},
        {"empty_data", RiffWave({{"fmt ", FmtChunk(pcm)}, {"data", {}}}), "data chunk holds no samples"},
        {"truncated", truncated, "data chunk is truncated"},
    };
}

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadWavs : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadWavs, FailWithTheProblemNamed) {
    const BadCase& c = GetParam();
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(WavDecoder::Decode(c.bytes.data(), c.bytes.size(), clip, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(, BadWavs, ::testing::ValuesIn(BadCases()), [](const auto& info) { return std::string(info.param.name); });

using WavAssetTest = EngineFixture;

TEST_F(WavAssetTest, SceneFilesLoadClipsAndFailNamingABadFile) {
    // The folder must exist first, since an ofstream does not create directories.
    std::filesystem::create_directories(content_ / "assets" / "sounds");
    auto good = MakeWav(WavFormat{1, 1, 8000, 16}, kRamp);
    std::ofstream(content_ / "assets/sounds/click.wav", std::ios::binary).write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    // Both RIFF tags are in place, but the four bytes after them are too few for an 8-byte chunk
    // header, so no fmt chunk can be found.
    WriteFile("assets/sounds/broken.wav", "RIFF....WAVEjunk");

    LoadScene(R"({"objects": [{"name": "Gun", "components": [{"type": "AudioSource", "clip": "sounds/click.wav"}]}]})");
    AudioSource* s = engine().FindAny("Gun")->GetComponent<AudioSource>();
    ASSERT_TRUE(s->clip);
    // The clip keeps the path as the scene wrote it, relative to the assets folder.
    EXPECT_EQ(s->clip->path, "sounds/click.wav");
    EXPECT_EQ(s->clip->frames(), kRamp.size());

    // The load error must carry both the file's path and the decoder's own reason, so that whoever
    // edits the scene can find the bad file.
    std::string error = LoadError(R"({"objects": [{"name": "Gun", "components": [{"type": "AudioSource", "clip": "sounds/broken.wav"}]}]})");
    EXPECT_NE(error.find("sounds/broken.wav"), std::string::npos) << error;
    EXPECT_NE(error.find("no fmt chunk"), std::string::npos) << error;
}

}  // namespace
