#include <gtest/gtest.h>

#include <vector>

#include "platform/render/MipChain.h"

using namespace rifle;

namespace {

// One channel's value at (x, y) of an RGBA8 image.
int At(const std::vector<std::uint8_t>& img, int w, int x, int y, int c) { return img[static_cast<size_t>((y * w + x) * 4 + c)]; }

}  // namespace

// Each level is half the size (never below 1) and each pixel the rounded
// mean of its 2x2 block; where an odd edge cuts a block, the last row or
// column stands in for the missing one, so no read leaves the image.
TEST(MipChainTest, HalvesByTheMeanOfEachBlock) {
    struct Case {
        int w, h, outW, outH;
    };
    for (const Case& k : {Case{4, 2, 2, 1}, Case{3, 3, 1, 1}, Case{1, 5, 1, 2}, Case{5, 1, 2, 1}, Case{1, 1, 1, 1}}) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        // Channel 0 counts the pixels, channel 3 is x * 40 + y.
        std::vector<std::uint8_t> img(static_cast<size_t>(k.w * k.h * 4));
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                img[static_cast<size_t>((y * k.w + x) * 4 + 0)] = static_cast<std::uint8_t>(y * k.w + x);
                img[static_cast<size_t>((y * k.w + x) * 4 + 3)] = static_cast<std::uint8_t>(x * 40 + y);
            }
        int ow = 0, oh = 0;
        std::vector<std::uint8_t> out = HalveRgba8(img.data(), k.w, k.h, ow, oh);
        ASSERT_EQ(ow, k.outW);
        ASSERT_EQ(oh, k.outH);
        ASSERT_EQ(out.size(), static_cast<size_t>(ow * oh * 4));
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x)
                for (int c : {0, 3}) {
                    const int x0 = 2 * x, x1 = std::min(2 * x + 1, k.w - 1), y0 = 2 * y, y1 = std::min(2 * y + 1, k.h - 1);
                    const int sum = At(img, k.w, x0, y0, c) + At(img, k.w, x1, y0, c) + At(img, k.w, x0, y1, c) + At(img, k.w, x1, y1, c);
                    EXPECT_EQ(At(out, ow, x, y, c), (sum + 2) / 4) << "pixel " << x << "," << y << " channel " << c;
                }
    }
}

// Full white and full black stay exact (no drift from the rounding), and a
// chain halved to 1x1 ends at the image's mean.
TEST(MipChainTest, ChainEndsAtTheMean) {
    std::vector<std::uint8_t> img(8 * 8 * 4);
    for (size_t i = 0; i < img.size(); i += 4) {
        const bool white = (i / 4) % 2 == 0;
        img[i] = img[i + 1] = img[i + 2] = white ? 255 : 0;
        img[i + 3] = 255;
    }
    int w = 8, h = 8;
    std::vector<std::uint8_t> level = img;
    while (w > 1 || h > 1) level = HalveRgba8(level.data(), w, h, w, h);
    EXPECT_EQ(level.size(), 4u);
    EXPECT_NEAR(level[0], 128, 1);
    EXPECT_EQ(level[3], 255);
}
