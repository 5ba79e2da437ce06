#pragma once
// Decodes an image file (PNG, JPEG, ...) into 8-bit RGBA rows, top row first.
// Textures and UI sprites both load through here.

#include <cstdint>
#include <string>
#include <vector>

namespace rifle {

struct ImageRgba {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4
};

// False with `error` ("cannot decode the image: <why>") when the file is unreadable.
bool DecodeImageFile(const std::string& path, ImageRgba& out, std::string& error);

// The same from an encoded image in memory (a PNG inside a model file); an
// image over kMaxImageSide pixels either way is refused before decoding.
constexpr int kMaxImageSide = 4096;
bool DecodeImageBytes(const std::uint8_t* bytes, size_t size, ImageRgba& out, std::string& error);

}  // namespace rifle
