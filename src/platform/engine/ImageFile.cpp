/*
 * Decodes images with stb_image, from a path or from memory, into RGBA pixels. Both ways request
 * four channels whatever the source holds, and finish in TakeDecoded, which copies the pixels out
 * and frees stb_image's buffer.
 */
#include "platform/engine/ImageFile.h"

#include <stb/stb_image.h>

#include <limits>

namespace rifle {
namespace {
// Moves stb_image's RGBA result (or its failure) into out.
bool TakeDecoded(stbi_uc* data, int w, int h, ImageRgba& out, std::string& error) {
    // On failure out is left untouched and only error is set.
    if (!data) {
        const char* why = stbi_failure_reason();
        error = std::string("cannot decode the image: ") + (why ? why : "unknown reason");
        return false;
    }
    out.width = w;
    out.height = h;
    // Four bytes a pixel, so 2x3 takes 24; widening before multiplying avoids int overflow.
    out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}
}  // namespace

bool DecodeImageFile(const std::string& path, ImageRgba& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    return TakeDecoded(data, w, h, out, error);
}

bool DecodeImageBytes(const std::uint8_t* bytes, size_t size, ImageRgba& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // stb_image takes an int length, so the size is checked before the cast.
    if (size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) {
        error = "cannot decode the image: not an image stb_image reads";
        return false;
    }
    // Tested on the header's dimensions, so an oversized image is refused before its pixels are
    // decoded.
    if (w > kMaxImageSide || h > kMaxImageSide) {
        error = "the image is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " + std::to_string(kMaxImageSide) + " either way";
        return false;
    }
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    return TakeDecoded(data, w, h, out, error);
}

}  // namespace rifle
