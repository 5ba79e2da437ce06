/*
 * Loads an image through stb_image and copies its pixels into the caller's struct.
 */
#include "platform/engine/ImageFile.h"

#include <stb/stb_image.h>

namespace rifle {

bool DecodeImageFile(const std::string& path, ImageRgba& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The 4 forces RGBA whatever the file holds; channels receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = std::string("cannot decode the image: ") + (why ? why : "unknown reason");
        return false;
    }
    out.width = w;
    out.height = h;
    // Widened before multiplying, so large images don't overflow int.
    out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace rifle
