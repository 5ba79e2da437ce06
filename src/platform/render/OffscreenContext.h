#pragma once
// An OpenGL 3.3 core or OpenGL ES 3.0 context with no window: surfaceless
// EGL (Mesa). The driver and the tests draw into framebuffers of their own
// through it; the window client uses its window's context instead.

#include <memory>
#include <string>

namespace rifle {

class OffscreenContext {
public:
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    enum class Api { Gl33, Gles30 };

    // A new context, made current on this thread; null with the reason.
    static std::unique_ptr<OffscreenContext> Create(std::string& error, Api api = DefaultApi());
    // What Create makes when not told (Gl33 unless SetDefaultApi said
    // otherwise: the driver's --gles); Screenshot's renderer uses it.
    static Api DefaultApi();
    static void SetDefaultApi(Api api);
    void MakeCurrent();

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace rifle
