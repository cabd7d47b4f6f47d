#include "engine/render/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/platform/log.h"

namespace eng {

/// The X11 side of the open window. Xlib reports errors through process-wide handlers: this
/// one notes the loss of the window (destroyed by another client, say `xdotool windowclose`)
/// instead of letting Xlib end the game, and turns a broken connection into one message and an
/// orderly exit instead of Xlib's raw fatal error.
struct X11Watch {
    static inline eng::Window* watched = nullptr;
    static inline Display* display = nullptr;
    static inline unsigned long xid = 0;
    /// First error code of the GLX extension (-1 without it): a swap reports a missing window
    /// with GLX's own codes.
    static inline int glxErrorBase = -1;
    static inline XErrorHandler previousError = nullptr;
    static inline XIOErrorHandler previousIOError = nullptr;

    static bool windowMissing(int code) {
        // GLX's BadDrawable, BadCurrentWindow, BadCurrentDrawable and BadWindow.
        for (int glx : {2, 5, 11, 12})
            if (glxErrorBase >= 0 && code == glxErrorBase + glx) return true;
        return code == BadWindow || code == BadDrawable;
    }

    static int onError(Display* d, XErrorEvent* e) {
        if (watched && e->resourceid == xid && windowMissing(e->error_code)) watched->lost_ = true;
        // Once the window is gone, every request that still names it fails: all expected.
        if (watched && watched->lost_) return 0;
        return previousError ? previousError(d, e) : 0;
    }

    [[noreturn]] static int onIOError(Display*) {
        Log::error("Lost the connection to the display; the game ends");
        if (watched && watched->displayLost_) watched->displayLost_();
        // Xlib would end the process if this returned; the game's objects are in no state to be
        // torn down from here.
        std::_Exit(eng::Window::kDisplayLostExitStatus);
    }
};

namespace {

std::string noWindow(const std::string& reason) {
    return "Cannot open a window (" + reason + "); use --headless to run without one";
}

bool isOffscreenDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

Window::~Window() { close(); }

bool Window::open(const WindowOptions& options, std::string& error) {
    close();
    closeRequested_ = false;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        error = noWindow("no display: DISPLAY and WAYLAND_DISPLAY are not set");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = noWindow(std::string("no display: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    // Without a display SDL falls back to drawing off screen, where nobody would see the game;
    // that only counts as a window when someone asked for it by name.
    if (isOffscreenDriver(SDL_GetCurrentVideoDriver()) && !std::getenv("SDL_VIDEODRIVER")) {
        error = noWindow("no display: DISPLAY and WAYLAND_DISPLAY are not set");
        close();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own buffers (depth and anti-aliasing there) and only copies
    // the finished picture into the window, so the window needs neither.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window_) {
        error = noWindow(SDL_GetError());
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = noWindow(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    if (epoxy_gl_version() < 33) {
        error = noWindow("OpenGL 3.3 is not available");
        close();
        return false;
    }
    fullscreen_ = options.fullscreen;
    setVsync(options.vsync);
    lost_ = false;
    watchDisplay();
    return true;
}

void Window::close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    vsync_ = false;
    unwatchDisplay();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

void Window::watchDisplay() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    X11Watch::watched = this;
    X11Watch::display = info.info.x11.display;
    X11Watch::xid = info.info.x11.window;
    int opcode = 0, firstEvent = 0;
    if (!XQueryExtension(X11Watch::display, "GLX", &opcode, &firstEvent, &X11Watch::glxErrorBase))
        X11Watch::glxErrorBase = -1;
    X11Watch::previousError = XSetErrorHandler(X11Watch::onError);
    X11Watch::previousIOError = XSetIOErrorHandler(X11Watch::onIOError);
}

void Window::unwatchDisplay() {
    if (X11Watch::watched != this) return;
    // The errors that closing a lost window caused arrive here, before the handlers go back.
    XSync(X11Watch::display, False);
    XSetErrorHandler(X11Watch::previousError);
    XSetIOErrorHandler(X11Watch::previousIOError);
    X11Watch::watched = nullptr;
    X11Watch::display = nullptr;
    X11Watch::xid = 0;
}

void Window::pollEvents(const std::function<void(const SDL_Event&)>& onEvent) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            closeRequested_ = true;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
            toggleFullscreen();
        if (onEvent) onEvent(event);
    }
}

void Window::finish() { glFinish(); }

void Window::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::setVsync(bool on) {
    if (!context_) return;
    // Adaptive sync first (late frames tear instead of waiting), then plain sync.
    if (!on || SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(on ? 1 : 0);
    // The interval the driver reports, not the one asked for: a refusal leaves it at 0.
    vsync_ = SDL_GL_GetSwapInterval() != 0;
}

void Window::toggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::resize(int width, int height) {
    if (window_ && !fullscreen_)
        SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
}

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

}  // namespace eng
