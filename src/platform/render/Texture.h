#pragma once
// An image under assets/ (PNG, or anything stb_image reads), kept as 8-bit
// RGBA rows from the top. The renderer uploads it; here it is data only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Value.h"

namespace rifle {

class Texture : public Asset {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4

    // RGBA of pixel (x, y), y from the top.
    Color GetPixel(int x, int y) const;

    static std::shared_ptr<Texture> LoadAsset(const std::string& fullPath, std::string& error);
    static std::shared_ptr<Texture> Create(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace rifle
