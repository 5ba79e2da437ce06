#pragma once
// An OpenGL 3.3 core context with no window: surfaceless EGL (Mesa). The
// driver and the tests draw into framebuffers of their own through it; the
// window client uses its window's context instead.

#include <memory>
#include <string>

namespace rifle {

class OffscreenContext {
public:
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // A new context, made current on this thread; null with the reason.
    static std::unique_ptr<OffscreenContext> Create(std::string& error);
    void MakeCurrent();

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace rifle
