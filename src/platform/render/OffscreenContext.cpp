/*
 * Opens an EGL display without a window system, makes a desktop OpenGL or OpenGL ES context on it
 * and binds it to the calling thread. Create does the steps in the order EGL needs: display, API,
 * config, context. A step that fails there sets the error text and returns null.
 */
#include "platform/render/OffscreenContext.h"

#include <epoxy/egl.h>

namespace rifle {

OffscreenContext::~OffscreenContext() {
    auto dpy = static_cast<EGLDisplay>(display_);
    if (!dpy) return;
    // EGL puts off destroying a context that is still current, so it is released from this thread
    // first.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    // The display is the process's one surfaceless display, which other
    // contexts (the screenshots') may still use: it is not terminated.
}

namespace {
OffscreenContext::Api gDefaultApi = OffscreenContext::Api::Gl33;
}

OffscreenContext::Api OffscreenContext::DefaultApi() { return gDefaultApi; }
// The default argument of Create is evaluated at each call, so this affects later calls and leaves
// existing contexts as they are.
void OffscreenContext::SetDefaultApi(Api api) { gDefaultApi = api; }

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error, Api api) {
    const bool es = api == Api::Gles30;
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    // Before a display exists only the extension entry point is there.
    EGLDisplay dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        error = "cannot open a surfaceless EGL display";
        return nullptr;
    }
    // From here the object's destructor cleans up on every early return; context_ is still null
    // then and is skipped.
    std::unique_ptr<OffscreenContext> ctx(new OffscreenContext());
    ctx->display_ = dpy;
    // eglCreateContext makes a context for the API bound to this thread, so the binding has to
    // come before it.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = es ? "EGL cannot bind OpenGL ES" : "EGL cannot bind desktop OpenGL";
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, with a count of 0, so both are tested.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        error = es ? "no EGL config for OpenGL ES 3" : "no EGL config for desktop OpenGL";
        return nullptr;
    }
    const EGLint glAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext c = eglCreateContext(dpy, config, EGL_NO_CONTEXT, es ? esAttribs : glAttribs);
    if (c == EGL_NO_CONTEXT) {
        error = es ? "cannot make an OpenGL ES 3.0 context" : "cannot make an OpenGL 3.3 core context";
        return nullptr;
    }
    ctx->context_ = c;
    ctx->MakeCurrent();
    return ctx;
}

void OffscreenContext::MakeCurrent() {
    // With no surface there is no default framebuffer to draw into: the caller must bind a
    // framebuffer object.
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
}

}  // namespace rifle
