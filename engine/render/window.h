#pragma once
#include <functional>
#include <string>

// The window's SDL types stay inside engine/: the game layer never includes this header.
struct SDL_Window;
union SDL_Event;

namespace eng {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Tidejump";
    bool fullscreen = false;
    /// Waits for the screen's refresh on each swap.
    bool vsync = true;
    /// Opens without showing it (tests and benchmarks draw off screen anyway).
    bool hidden = false;
};

/// The game's window with an OpenGL 3.3 core context: resizable, fullscreen on F11 or from the
/// start, vsync. The RenderSystem's OpenGL renderer draws into it and swaps it each frame.
class Window {
  public:
    /// Exit status for a run that wanted a window and could not get one.
    static constexpr int kNoDisplayExitStatus = 2;
    /// Exit status when the connection to the display breaks while the window is open.
    static constexpr int kDisplayLostExitStatus = 1;
    /// Runs when the connection to the display breaks (the X server went away or dropped the
    /// game). Nothing can be drawn or read from it again: the window logs one error line, runs
    /// this handler, which should save what it can without touching the window, and ends the
    /// game with kDisplayLostExitStatus.
    using DisplayLostHandler = std::function<void()>;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its context current. On failure (no display, no OpenGL 3.3)
    /// it returns false and a one-line message that points at --headless; the game then exits
    /// with kNoDisplayExitStatus.
    bool open(const WindowOptions& options, std::string& error);
    bool isOpen() const { return window_ != nullptr; }
    /// Closes the window and its context. Free the renderer first.
    void close();

    /// Hands every pending event to the callback (input reads keys, mouse, touch and
    /// controllers from them). The window itself reacts to close requests, size changes and
    /// F11 first.
    void pollEvents(const std::function<void(const SDL_Event&)>& onEvent);
    /// True once the player asked to close the window.
    bool closeRequested() const { return closeRequested_; }
    /// True once the window is gone from under the game: destroyed through the display server
    /// by another program. The game can end as if it had been closed.
    bool lost() const { return lost_; }
    void setDisplayLostHandler(DisplayLostHandler handler) { displayLost_ = std::move(handler); }

    /// Shows the back buffer. The OpenGL renderer does this at the end of each frame; call it
    /// only when drawing without one.
    void swap();
    /// Waits until everything drawn so far has reached the screen (for timing frames).
    void finish();
    /// Asks for vsync (on) or for swaps that never wait (off).
    void setVsync(bool on);
    /// True when swaps wait for the screen's refresh. Some drivers (and Xvfb) cannot set the
    /// swap interval at all; the frame loop then paces frames itself.
    bool vsync() const { return vsync_; }
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    /// Changes the size of the window (not in fullscreen), in screen coordinates.
    void resize(int width, int height);

    /// Size of the drawable area in pixels.
    int width() const;
    int height() const;

  private:
    friend struct X11Watch;
    /// Watches the X11 connection of the open window for its loss (nothing on other systems).
    void watchDisplay();
    void unwatchDisplay();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    bool lost_ = false;
    bool videoStarted_ = false;
    bool vsync_ = false;
    DisplayLostHandler displayLost_;
};

}  // namespace eng
