/*
 * Builds Sprite assets, either decoded from an image file or blank in memory. Loading fills in
 * size and pixels first, then lets the sidecar, if there is one, replace the default settings.
 * When decoding or the sidecar fails, the caller gets null and the reason in `error`, not a
 * half-configured sprite.
 */
#include "platform/ui/Sprite.h"

#include <filesystem>


#include "platform/engine/ImageFile.h"
#include "platform/engine/SceneLoader.h"

namespace rifle {
namespace {

bool ReadSidecar(const std::string& path, Sprite& s, std::string& error) {
    Json doc;
    if (!SceneLoader::ReadJsonFile(path, doc, error)) return false;
    if (!doc.is_object()) {
        error = path + ": expected a JSON object";
        return false;
    }
    GlobalValueContext ctx;
    try {
        for (const auto& [key, value] : doc.items()) {
            // A key left out keeps the sprite's default. An unknown key fails the whole load, so a
            // misspelt setting is reported instead of ignored.
            if (key == "pixelsPerUnit") s.pixelsPerUnit = ValueTraits<float>::Read(value, ctx);
            else if (key == "pivot") s.pivot = ValueTraits<Vec2>::Read(value, ctx);
            else if (key == "border") s.border = ValueTraits<Vec4>::Read(value, ctx);
            else throw ValueError("unknown key '" + key + "'");
        }
    } catch (const ValueError& e) {
        error = path + ": " + e.what();
        return false;
    }
    if (s.pixelsPerUnit <= 0) {
        error = path + ": pixelsPerUnit must be above 0";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& fullPath, std::string& error) {
    ImageRgba image;
    if (!DecodeImageFile(fullPath, image, error)) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->width = image.width;
    s->height = image.height;
    s->pixels = std::move(image.pixels);
    std::string sidecar = fullPath + ".json";
    if (std::filesystem::exists(sidecar) && !ReadSidecar(sidecar, *s, error)) return nullptr;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(const std::string& name, int width, int height, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->path = name;
    s->width = width;
    s->height = height;
    s->pixelsPerUnit = pixelsPerUnit;
    // Four channels of 255 make every pixel opaque white. Widening to size_t before multiplying
    // keeps large sizes from overflowing int.
    s->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    return s;
}

}  // namespace rifle
