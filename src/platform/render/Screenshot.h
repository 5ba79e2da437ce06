#pragma once
// Frames as pictures: the current frame drawn at a chosen size and read
// back, and PNG files. The window client's renderer draws them when it is
// running; otherwise a renderer on a surfaceless EGL context is made on
// first use (no display needed).

#include <cstdint>
#include <string>
#include <vector>

namespace rifle {

class GlRenderer;

class Screenshot {
public:
    // The largest picture: 4096 pixels each way and 4096 x 2160 in all (a
    // 4K frame), where 8192 x 8192 took six seconds and 1.5 GB.
    static constexpr int kMaxSize = 4096;
    static constexpr long long kMaxPixels = 4096LL * 2160;

    // The current frame as RGBA rows, top first. False with the reason.
    static bool Capture(int width, int height, std::vector<std::uint8_t>& rgba, std::string& error);
    // Capture, then write the PNG.
    static bool Save(const std::string& file, int width, int height, std::string& error);

    // False with the reason when any of the file's writes or its close
    // fails (a full disk); a partly written regular file is removed.
    static bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);
    static bool ReadPng(const std::string& file, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error);

    // The renderer screenshots use (the window's, or the offscreen one,
    // made now); null with the reason when no OpenGL can be had.
    static GlRenderer* Renderer(std::string& error);
};

}  // namespace rifle
