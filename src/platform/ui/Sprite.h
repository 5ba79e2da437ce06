#pragma once
// An image asset from a PNG under assets/ (decoded to RGBA8 through
// stb_image). An optional sidecar "NAME.png.json" sets
// {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [left, bottom, right, top]}.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Value.h"

namespace rifle {

class Sprite : public Asset {
public:
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};   // 0..1 of the image, bottom-left origin
    Vec4 border{0, 0, 0, 0};  // 9-slice insets in pixels
    std::vector<std::uint8_t> pixels;  // RGBA8, rows top to bottom as in the file

    Vec2 pixelSize() const { return Vec2(static_cast<float>(width), static_cast<float>(height)); }
    // Size in world units at scale 1.
    Vec2 unitSize() const { return pixelsPerUnit > 0 ? pixelSize() / pixelsPerUnit : Vec2(0, 0); }
    const std::string& name() const { return path; }

    static std::shared_ptr<Sprite> LoadAsset(const std::string& fullPath, std::string& error);
    // A blank sprite made in code (tests, generated art).
    static std::shared_ptr<Sprite> Create(const std::string& name, int width, int height, float pixelsPerUnit = 100.0f);
};

}  // namespace rifle
