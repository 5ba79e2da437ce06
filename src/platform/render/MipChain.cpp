/*
 * Makes a half-size copy of an RGBA8 image by averaging 2x2 blocks, channel by channel; feeding
 * each result back in leads down to 1 x 1.
 */
#include "platform/render/MipChain.h"

#include <algorithm>

namespace rifle {

std::vector<std::uint8_t> HalveRgba8(const std::uint8_t* pixels, int w, int h, int& outW, int& outH) {
    outW = std::max(1, w / 2);
    outH = std::max(1, h / 2);
    std::vector<std::uint8_t> out(static_cast<size_t>(outW) * static_cast<size_t>(outH) * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < outH; ++y) {
        const std::uint8_t* r0 = pixels + static_cast<size_t>(std::min(2 * y, h - 1)) * row;
        const std::uint8_t* r1 = pixels + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * row;
        std::uint8_t* d = &out[static_cast<size_t>(y) * static_cast<size_t>(outW) * 4];
        for (int x = 0; x < outW; ++x) {
            // The clamp matters for a side of 1 pixel, where both samples are pixel 0. Adding 2
            // before dividing by 4 rounds to nearest: a sum of 6 gives 2.
            const size_t a = static_cast<size_t>(std::min(2 * x, w - 1)) * 4, b = static_cast<size_t>(std::min(2 * x + 1, w - 1)) * 4;
            for (int c = 0; c < 4; ++c)
                d[x * 4 + c] = static_cast<std::uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
        }
    }
    return out;
}

}  // namespace rifle
