#pragma once
#include <sys/types.h>

#include <string>
#include <utility>

struct _XDisplay;

namespace tj::test {

/// A connection of the test's own to an X display, to do to the game's window what other
/// programs do to windows. Xlib stays in its source file: its macros clash with the test
/// framework's names.
class XClient {
  public:
    using WindowId = unsigned long;

    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;
    explicit operator bool() const { return display_ != nullptr; }

    /// The shown top-level window of the process, waiting for it; 0 if none comes in time.
    WindowId windowOf(pid_t pid, double seconds);
    /// What `xdotool windowclose` does: the window is destroyed by another client.
    void destroy(WindowId window);
    /// What a window manager's close button does: a WM_DELETE_WINDOW message.
    void askToClose(WindowId window);
    /// What `xkill` does: the server drops the connection of the window's client.
    void killClient(WindowId window);
    /// A left click at a point of the window (pixels from its top left): the pointer moves
    /// there, the button goes down and up. Sent to the window as events of the test's own.
    void click(WindowId window, int x, int y);
    /// A key pressed and let go while the window has the keyboard; keySym names the key as
    /// X11 does ("Escape", "N").
    void tapKey(WindowId window, const char* keySym);
    /// The window's size in pixels.
    std::pair<int, int> size(WindowId window);

  private:
    WindowId findWindow(pid_t pid);
    long pidOf(WindowId window);
    bool viewable(WindowId window);

    _XDisplay* display_;
};

}  // namespace tj::test
