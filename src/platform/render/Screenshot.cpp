/*
 * Draws frames into memory and turns pixels into PNG files and back. Save runs Capture and then
 * WritePng; Capture draws with whatever Renderer picks, the active renderer first, else a
 * process-wide offscreen one built on demand. Failures come back as false or null with the reason
 * in error.
 */
#include "platform/render/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenContext.h"

namespace rifle {
namespace {

struct Offscreen {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;  // why there is none, once tried
    bool tried = false;
};

Offscreen& Shared() {
    // Lives to the end of the process: the GL objects go with the context.
    static Offscreen* o = new Offscreen();
    return *o;
}

}  // namespace

GlRenderer* Screenshot::Renderer(std::string& error) {
    if (GlRenderer* r = GlRenderer::Active()) return r;
    Offscreen& o = Shared();
    if (!o.tried) {
        // One attempt per process: a failure keeps its reason in o.error, and later calls repeat
        // it without trying again.
        o.tried = true;
        o.context = OffscreenContext::Create(o.error);
        if (o.context) {
            auto r = std::make_unique<GlRenderer>();
            if (r->Init(o.error)) o.renderer = std::move(r);
        }
    }
    if (!o.renderer) {
        error = "no offscreen OpenGL: " + o.error;
        return nullptr;
    }
    // Done on each call, as another context may have become current on this thread since the last
    // one.
    o.context->MakeCurrent();
    return o.renderer.get();
}

bool Screenshot::Capture(int width, int height, std::vector<std::uint8_t>& rgba, std::string& error) {
    // Both limits count: 4096 x 4096 passes on each side, but its 16777216 pixels exceed the
    // 8847360 allowed.
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize ||
        static_cast<long long>(width) * height > kMaxPixels) {
        error = "size must be 1.." + std::to_string(kMaxSize) + " pixels each way and at most " + std::to_string(kMaxPixels) +
                " in all, got " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    GlRenderer* r = Renderer(error);
    if (!r) return false;
    r->RenderToPixels(width, height, rgba);
    return true;
}

bool Screenshot::Save(const std::string& file, int width, int height, std::string& error) {
    std::vector<std::uint8_t> rgba;
    return Capture(width, height, rgba, error) && WritePng(file, width, height, rgba, error);
}

bool Screenshot::WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
    // Checked here because the encoder reads height rows of width * 4 bytes without knowing the
    // vector's length.
    if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "image data is shorter than its size";
        return false;
    }
    // Encoded into memory first, so an encoding failure leaves the file on disk untouched.
    std::string png;
    auto append = [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size)); };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode " + file;
        return false;
    }
    // Written and closed by hand: every write and the close are checked,
    // since a full disk shows only at the flush.
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = std::fflush(f) == 0 && ok;
    // Read before fclose, which may overwrite errno; fclose still runs after a failure, to release
    // the handle.
    int err = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        error = "cannot write " + file + ": " + std::strerror(err);
        std::error_code ec;
        // Only a regular file is deleted, so a path to a device or pipe stays in place.
        if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
        return false;
    }
    return true;
}

bool Screenshot::ReadPng(const std::string& file, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) {
    int n = 0;
    // The 4 makes stb deliver RGBA whatever the file holds; n receives the file's own channel
    // count.
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &n, 4);
    if (!data) {
        error = "cannot read " + file;
        return false;
    }
    rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace rifle
