/*
 * Opens an EGL display, creates an OpenGL ES context on it and makes it current with no surface
 * bound. Each step of Create depends on the one before, and a failing step logs the EGL error and
 * returns null. Once the context and display are wrapped in a GLContext, its destructor does the
 * cleanup, on the failing path too.
 */
#include "engine/render/GLContext.h"

#include "engine/core/Debug.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>
#include <string>

namespace engine {

namespace {

std::string EglError(const char* what) {
    char code[16];
    // eglGetError reports the latest call and resets the code, so this must run before any other
    // EGL call.
    std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(eglGetError()));
    return std::string("drawing is off: ") + what + " failed (EGL error " + code + ")";
}

// A display that needs no window system: Mesa's surfaceless platform where it exists, else the
// default display.
EGLDisplay OpenDisplay() {
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The entry point is null where the extension is absent; a display that does not initialise
    // also falls through to the default one.
    if (getPlatformDisplay) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

} // namespace

std::unique_ptr<GLContext> GLContext::Create() {
    EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY) {
        Debug::LogError(EglError("opening an EGL display"));
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        Debug::LogError(EglError("binding OpenGL ES"));
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    // No config is needed because the context is never bound to a surface.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        Debug::LogError(EglError("creating an OpenGL ES 3 context"));
        return nullptr;
    }
    std::unique_ptr<GLContext> result(new GLContext(display, context));
    if (!result->MakeCurrent()) {
        Debug::LogError(EglError("making the OpenGL ES context current"));
        return nullptr;
    }
    return result;
}

GLContext::~GLContext() {
    // Released first, because EGL puts off destroying a context that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // The display stays initialised: EGL does not count initialisations, so terminating it here
    // would end any other context on it.
}

bool GLContext::MakeCurrent() const {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

} // namespace engine
