/*
 * Acts on another process's window over an X connection of its own: finds the window by the
 * process id stored on it, then closes, kills, clicks, types at or measures it. The constructor
 * opens the connection that the other methods share and the destructor closes it; a failed open
 * leaves it null, so the object must be tested before anything else is called. Methods that send
 * something end in XSync, which waits until the server has handled the request instead of leaving
 * it in Xlib's buffer.
 */
#include "tests/app/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/app/child_process.h"

namespace tj::test {

namespace {

// Other tests' windows on the same display may go between a look-up and the next request:
// errors are expected, and Xlib's default handler would end the test program.
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    // Xlib keeps one handler for the whole process, so errors on its other connections are ignored
    // from here on too.
    XSetErrorHandler(ignoreError);
}

XClient::~XClient() {
    if (display_) XCloseDisplay(display_);
}

XClient::WindowId XClient::windowOf(pid_t pid, double seconds) {
    WindowId found = 0;
    // The result of poll is not needed: the lambda leaves the latest look-up in found, which is
    // still 0 when time runs out.
    ChildProcess::poll(seconds, [&] { return (found = findWindow(pid)) != 0; });
    return found;
}

void XClient::destroy(WindowId window) {
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

void XClient::askToClose(WindowId window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty mask the event goes to the client that created the window, whatever events it
    // selected.
    XSendEvent(display_, window, False, NoEventMask, &e);
    XSync(display_, False);
}

void XClient::killClient(WindowId window) {
    XKillClient(display_, window);
    XSync(display_, False);
}

namespace {

/// An input event for the window, as the server would deliver it with the pointer at (x, y).
template <class Event>
void aim(Event& e, Display* display, XClient::WindowId window, int x, int y) {
    e.display = display;
    e.window = window;
    e.root = DefaultRootWindow(display);
    e.subwindow = 0;
    e.time = CurrentTime;
    e.x = x;
    e.y = y;
    e.x_root = x;
    e.y_root = y;
    e.same_screen = True;
}

}  // namespace

void XClient::click(WindowId window, int x, int y) {
    XEvent motion{};
    motion.type = MotionNotify;
    aim(motion.xmotion, display_, window, x, y);
    XSendEvent(display_, window, True, PointerMotionMask, &motion);
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent e{};
        e.type = type;
        aim(e.xbutton, display_, window, x, y);
        e.xbutton.button = Button1;
        // The state of an X button event is the one just before it: no button for the press,
        // button 1 for the release.
        e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        XSendEvent(display_, window, True,
                   type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
        XSync(display_, False);
    }
}

void XClient::tapKey(WindowId window, const char* keySym) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keySym));
    for (int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.type = type;
        aim(e.xkey, display_, window, 1, 1);
        e.xkey.keycode = code;
        XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        XSync(display_, False);
    }
}

std::pair<int, int> XClient::size(WindowId window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, window, &a)) return {0, 0};
    return {a.width, a.height};
}

XClient::WindowId XClient::findWindow(pid_t pid) {
    ::Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return 0;
    WindowId found = 0;
    // Looks at direct children of the root only; the first one that has the pid and is viewable
    // wins.
    for (unsigned int i = 0; i < count && !found; ++i)
        if (pidOf(children[i]) == pid && viewable(children[i])) found = children[i];
    if (children) XFree(children);
    return found;
}

long XClient::pidOf(WindowId window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    // Xlib returns items of format 32 as longs, whatever the size of a long, hence the cast below.
    // A window without the property gives no items and so pid 0.
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), 0, 1,
                           False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && items == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

bool XClient::viewable(WindowId window) {
    XWindowAttributes a;
    return XGetWindowAttributes(display_, window, &a) && a.map_state == IsViewable;
}

}  // namespace tj::test
