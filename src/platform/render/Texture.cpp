/*
 * Fills textures from image files or from pixels made in code, and reads single pixels back as
 * colours from 0 to 1. Pixels lie row by row, four bytes each.
 */
#include "platform/render/Texture.h"

#include "platform/engine/ImageFile.h"

namespace rifle {

Color Texture::GetPixel(int x, int y) const {
    // Outside the image the answer is transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) return Color{0, 0, 0, 0};
    const std::uint8_t* p = pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& fullPath, std::string& error) {
    ImageRgba image;
    if (!DecodeImageFile(fullPath, image, error)) return nullptr;
    auto t = std::make_shared<Texture>();
    t->width = image.width;
    t->height = image.height;
    t->pixels = std::move(image.pixels);
    return t;
}

std::shared_ptr<Texture> Texture::Create(const std::string& name, int w, int h, std::vector<std::uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->path = name;
    t->width = w;
    t->height = h;
    t->pixels = std::move(rgba);
    // Short data is padded with zero bytes and long data cut, so the size matches GetPixel's
    // indexing.
    t->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return t;
}

}  // namespace rifle
