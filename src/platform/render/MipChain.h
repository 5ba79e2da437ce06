#pragma once
// A texture's mipmap levels made on the CPU. Mesa's software rasteriser
// makes them (glGenerateMipmap) with a blit shader it compiles with LLVM
// the first time, about 70 ms of the first menu frame on this machine; a
// 2x2 box filter here costs a few milliseconds a megapixel.

#include <cstdint>
#include <vector>

namespace rifle {

// The next level of an RGBA8 image of w x h pixels (rows in order, no
// padding): max(1, w / 2) x max(1, h / 2), each pixel the rounded mean of
// the 2x2 block above it (a block cut by an odd edge repeats its last row
// or column). `outW`, `outH` get the new size.
std::vector<std::uint8_t> HalveRgba8(const std::uint8_t* pixels, int w, int h, int& outW, int& outH);

}  // namespace rifle
