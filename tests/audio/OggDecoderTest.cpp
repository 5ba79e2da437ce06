// Ogg Vorbis clips: a short one decoded whole, a long one streamed as it
// plays (the same samples as decoding it whole, from anywhere, looping),
// and damaged files refused with the byte where the damage is.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/OggDecoder.h"

using namespace rifle;

namespace {

// Reads Ogg files from the test data and sends them through AudioClip::FromBytes, OggDecoder and
// the mixer. A short tone is checked by its length and pitch, and a long sweep is played both
// streamed and fully decoded, with the two outputs compared sample by sample. The last test edits
// copies of the sweep's bytes at page boundaries and expects an error that says what is wrong,
// with the byte position where there is one to give.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(RIFLEMAN_CONTENT_DIR) + "/tests/audio/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where each page starts ("OggS").
std::vector<std::size_t> Pages(const std::vector<std::uint8_t>& b) {
    std::vector<std::size_t> at;
    // Adding 4 to i, rather than taking 4 from the size, keeps the unsigned sum from wrapping when
    // the data is shorter than that.
    for (std::size_t i = 0; i + 4 <= b.size(); ++i)
        if (b[i] == 'O' && b[i + 1] == 'g' && b[i + 2] == 'g' && b[i + 3] == 'S') at.push_back(i);
    return at;
}

std::vector<float> Mix(const AudioClipRef& clip, double startSeconds, int frames, bool loop = false) {
    // The mixer runs at the clip's own rate, so no resampling comes between the decoded samples
    // and the comparison.
    AudioMixer m(clip->frequency, 2);
    m.SetLimiter(false);
    MixVoice v;
    v.id = 1;
    v.clip = clip.get();
    v.startSeconds = startSeconds;
    v.loop = loop;
    m.Apply(&v, 1, 1.0f);
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    // Renders in steps of at most 500 frames, so a streamed clip has to carry on correctly from
    // one call to the next. The offset is doubled because the output is stereo.
    for (int done = 0; done < frames; done += 500) m.Render(out.data() + done * 2, std::min(500, frames - done));
    return out;
}

TEST(OggDecoder, DecodesAShortClipWholeWithItsFormatLengthAndPitch) {
    std::string error;
    AudioClipRef clip = AudioClip::FromBytes("tone", ReadFixture("tone_440.ogg"), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FALSE(clip->streamed);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 22050);
    // 0.3 s × 22050 frames a second = 6615.
    EXPECT_EQ(clip->frames(), 6615u);  // 0.3 s
    int crossings = 0;
    float peak = 0;
    for (std::size_t i = 1; i < clip->samples.size(); ++i) {
        // Counts changes of sign. A sine has two in each cycle, so 440 Hz for 0.3 s gives about
        // 264.
        if ((clip->samples[i - 1] < 0) != (clip->samples[i] < 0)) ++crossings;
        peak = std::max(peak, std::fabs(clip->samples[i]));
    }
    EXPECT_NEAR(crossings, 2 * 440 * 0.3, 4);
    // Vorbis is lossy, so the peak is near the tone's level and not exactly on it.
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST(OggDecoder, ALongClipStreamsTheSameSamplesAsDecodingItWhole) {
    std::vector<std::uint8_t> bytes = ReadFixture("sweep_12s.ogg");
    std::string error;
    AudioClipRef streamed = AudioClip::FromBytes("sweep", bytes, error);
    ASSERT_TRUE(streamed) << error;
    ASSERT_TRUE(streamed->streamed);
    EXPECT_TRUE(streamed->samples.empty());
    // A streamed clip keeps the compressed bytes and no decoded samples, so its memory is the size
    // of the file.
    EXPECT_EQ(streamed->memoryBytes(), bytes.size());
    EXPECT_NEAR(streamed->length(), 12.0f, 1e-3);

    // Calling the decoder directly gives the whole sweep as samples, where FromBytes would choose
    // streaming for this length.
    auto whole = std::make_shared<AudioClip>();
    ASSERT_TRUE(OggDecoder::Decode(bytes.data(), bytes.size(), *whole, error)) << error;
    EXPECT_EQ(whole->frames(), streamed->frames());

    struct Case {
        const char* what;
        double start;
        int frames;
    };
    // The last case starts 0.1 s before the end and asks for 3000 frames, more than are left, so
    // the silence after the end is compared too.
    for (const Case& c : {Case{"from the start, across blocks", 0.0, 9000}, Case{"from the middle (a seek)", 5.5, 3000},
                          Case{"up to the end", 11.9, 3000}}) {
        std::vector<float> a = Mix(streamed, c.start, c.frames), b = Mix(whole, c.start, c.frames);
        for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6) << c.what << ", sample " << i;
    }
    // Looped, it comes round to its first samples again.
    const int n = static_cast<int>(streamed->frames());
    std::vector<float> looped = Mix(streamed, 11.0, 22050 + 1000, true), start = Mix(whole, 0.0, 400);
    // Starting 11 s in, the clip has this many frames left before it wraps; about 22050 for a 12 s
    // clip, which leaves some 1000 rendered frames after the wrap.
    const int wrap = n - 11 * 22050;
    for (int i = 2; i < 400; ++i) ASSERT_NEAR(looped[static_cast<std::size_t>(2 * (wrap + i))], start[static_cast<std::size_t>(2 * i)], 1e-6) << i;
}

TEST(OggDecoder, DamagedFilesAreRefusedWithWhereTheDamageIs) {
    const std::vector<std::uint8_t> good = ReadFixture("sweep_12s.ogg");
    const std::vector<std::size_t> pages = Pages(good);
    // The edits below use pages 3 and 4 and the last one; six pages keep the last apart from
    // those.
    ASSERT_GE(pages.size(), 6u);
    // Each case edits its own copy, so the damage does not add up from one to the next.
    auto bytes = [&](auto edit) {
        std::vector<std::uint8_t> b = good;
        edit(b);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    // Ogg pages carry a checksum and a sequence number. A flipped byte breaks the checksum, while
    // a page taken out leaves its neighbours whole and shows in the numbering; the next page then
    // slides down to where page 3 began, which is the byte reported. Dropping the last page loses
    // the mark that ends the stream.
    const std::vector<Case> cases = {
        {"a flipped byte in page 4", bytes([&](auto& b) { b[pages[4] + 100] ^= 0x5A; }),
         "damaged page at byte " + std::to_string(pages[4])},
        {"cut inside the last page", bytes([&](auto& b) { b.resize(b.size() - 50); }),
         "truncated page at byte " + std::to_string(pages.back())},
        {"page 3 taken out", bytes([&](auto& b) { b.erase(b.begin() + pages[3], b.begin() + pages[4]); }),
         "page 3 is missing before byte " + std::to_string(pages[3])},
        {"cut after a whole page", bytes([&](auto& b) { b.resize(pages.back()); }), "the stream has no end"},
        {"bytes after the end", bytes([&](auto& b) { b.insert(b.end(), good.begin(), good.begin() + 58); }),
         "data after the end of the stream at byte " + std::to_string(good.size())},
        {"no capture pattern", bytes([&](auto& b) { b[0] = 'X'; }), "not an Ogg file"},
    };
    for (const Case& c : cases) {
        OggInfo info;
        std::string error;
        EXPECT_FALSE(OggDecoder::Inspect(c.bytes.data(), c.bytes.size(), info, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        AudioClip clip;
        // Decode has to refuse the same bytes by itself, since callers may use it without calling
        // Inspect first.
        EXPECT_FALSE(OggDecoder::Decode(c.bytes.data(), c.bytes.size(), clip, error)) << c.what;
    }
    // Sound pages, but a setup header libvorbis builds no decoder from (a
    // fuzzer's file: reading or seeking it divided by zero).
    std::vector<std::uint8_t> bad = ReadFixture("bad_setup.ogg");
    OggInfo info;
    std::string error;
    EXPECT_FALSE(OggDecoder::Inspect(bad.data(), bad.size(), info, error));
    EXPECT_NE(error.find("cannot be decoded"), std::string::npos) << error;
    // FromBytes gives back an empty reference here, not a clip that would fail once it plays.
    EXPECT_FALSE(AudioClip::FromBytes("bad", bad, error));
}

}  // namespace
