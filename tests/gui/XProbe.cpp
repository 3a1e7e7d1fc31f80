// Reads what the X server knows about top-level windows, for the tests on a real display.
//   xprobe windows      one line per mapped top-level window: id x y width height override name
//   xprobe hints ID     the window's size limits, Motif frame hints, icon size, class and type
//   xprobe names ID     the window's names: WM_NAME, _NET_WM_NAME, WM_ICON_NAME, _NET_WM_ICON_NAME
//   xprobe focus        the window that has the keyboard focus (0x0 for none, 0x1 for the root)
//   xprobe close ID     asks the window to close, as a window manager's close box does
//   xprobe ping ID MS   the window manager's liveness check: "answered" (exit 0) when the window
//                       lists _NET_WM_PING and answers within MS milliseconds, else why not (1)
//   xprobe cover X Y W H MS  lays a window of one colour over that part of the screen for MS
//                       milliseconds, then takes it away, as another program's window would
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reads a property of any type, asking for at most 1<<20 units, and returns its raw bytes. When
// the property is absent or the call fails, the vector is empty and the outputs report None,
// format 0 and 0 items. Passing False to XInternAtom creates the atom if the server does not know
// it yet.
std::vector<unsigned char> Property(Display* d, Window w, const char* name, Atom* type = nullptr,
                                    int* format = nullptr, unsigned long* items = nullptr) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned char> bytes;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1 << 20, False, AnyPropertyType,
                         &actualType, &actualFormat, &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands back format-32 data as an array of long, so each item takes sizeof(long) bytes.
    // For example, three Motif values on a 64-bit build give 3 * 8 = 24 bytes, while format 8 text
    // gives one byte per item.
    const size_t unit = actualFormat == 32 ? sizeof(long) : actualFormat / 8;
    bytes.assign(data, data + count * unit);
    XFree(data);
  }
  if (type) *type = actualType;
  if (format) *format = actualFormat;
  if (items) *items = count;
  return bytes;
}

// Prefers _NET_WM_NAME and falls back to WM_NAME only when the first is empty. The bytes are
// copied as they are, with no conversion of encoding.
std::string Name(Display* d, Window w) {
  std::vector<unsigned char> name = Property(d, w, "_NET_WM_NAME");
  if (name.empty()) name = Property(d, w, "WM_NAME");
  return {name.begin(), name.end()};
}

int ListWindows(Display* d) {
  Window root = DefaultRootWindow(d);
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // The root's children are top-level windows, so the x and y printed below are relative to the
  // root. XQueryTree overwrites root with the same root window. A failed query ends the command
  // with 1.
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 1;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    // Skips windows that are not viewable and any whose attributes cannot be read, so only shown
    // windows produce a line.
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    std::printf("0x%lx %d %d %d %d %d %s\n", children[i], a.x, a.y, a.width, a.height,
                a.override_redirect ? 1 : 0, Name(d, children[i]).c_str());
  }
  if (children) XFree(children);
  return 0;
}

int Hints(Display* d, Window w) {
  XSizeHints size;
  long supplied = 0;
  // Only limits whose flag bit is set are printed. A window without normal hints prints nothing
  // here.
  if (XGetWMNormalHints(d, w, &size, &supplied)) {
    if (size.flags & PMinSize) std::printf("min %dx%d\n", size.min_width, size.min_height);
    if (size.flags & PMaxSize) std::printf("max %dx%d\n", size.max_width, size.max_height);
  }
  unsigned long items = 0;
  std::vector<unsigned char> motif = Property(d, w, "_MOTIF_WM_HINTS", nullptr, nullptr, &items);
  // Needs the first three format-32 items, which are flags, functions and decorations. Property
  // stored each item as a long, which is why they are indexed as long.
  if (items >= 3) {
    const long* v = reinterpret_cast<const long*>(motif.data());
    std::printf("motif flags=%ld functions=%ld decorations=%ld\n", v[0], v[1], v[2]);
  }
  std::vector<unsigned char> icon = Property(d, w, "_NET_WM_ICON", nullptr, nullptr, &items);
  // _NET_WM_ICON starts with the width and height of its first image, so only that image's size is
  // printed.
  if (items >= 2) {
    const long* v = reinterpret_cast<const long*>(icon.data());
    std::printf("icon %ldx%ld\n", v[0], v[1]);
  }
  std::vector<unsigned char> types =
      Property(d, w, "_NET_WM_WINDOW_TYPE", nullptr, nullptr, &items);
  // items is reset by the last Property call, so a missing window type loops zero times. Each
  // format-32 item is read back as an Atom, one long-sized unit each.
  for (unsigned long i = 0; i < items; ++i) {
    char* name = XGetAtomName(d, reinterpret_cast<const Atom*>(types.data())[i]);
    if (name != nullptr) {
      std::printf("type %s\n", name);
      XFree(name);
    }
  }
  XClassHint hint;
  // XGetClassHint allocates both strings, and both are freed after printing.
  if (XGetClassHint(d, w, &hint)) {
    std::printf("class %s %s\n", hint.res_name, hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return 0;
}

int Names(Display* d, Window w) {
  // Each of the four names is printed even when empty, so the output always has four lines. An
  // empty name ends right after the atom name and a space.
  for (const char* name : {"WM_NAME", "_NET_WM_NAME", "WM_ICON_NAME", "_NET_WM_ICON_NAME"}) {
    std::vector<unsigned char> text = Property(d, w, name);
    std::printf("%s %s\n", name, std::string(text.begin(), text.end()).c_str());
  }
  return 0;
}

int Focus(Display* d) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  // PointerRoot is shown as 1, as the header promises. None prints as 0x0.
  std::printf("0x%lx\n", focus == PointerRoot ? 1UL : focus);
  return 0;
}

int Close(Display* d, Window w) {
  // Sending with an empty event mask delivers the message to the client that created the window.
  // XSync makes sure it reaches the server before the display closes. The result is 0 whether or
  // not the window reacts.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &event);
  XSync(d, False);
  return 0;
}

bool ListsProtocol(Display* d, Window w, Atom protocol) {
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(d, w, &protocols, &count) == 0) return false;
  bool listed = false;
  // Keeps scanning after a match, so duplicate entries do not change the answer.
  for (int i = 0; i < count; ++i) listed = listed || protocols[i] == protocol;
  XFree(protocols);
  return listed;
}

int Ping(Display* d, Window w, long milliseconds) {
  const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
  if (!ListsProtocol(d, w, ping)) {
    std::printf("not advertised\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  // A client answers a ping by sending the message back to the root window. Selecting
  // SubstructureNotify on the root lets this connection receive it, and the match below requires
  // window == root.
  XSelectInput(d, root, SubstructureNotifyMask);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = 12345;  // the time stamp, which the answer carries back
  event.xclient.data.l[2] = static_cast<long>(w);
  XSendEvent(d, w, False, NoEventMask, &event);
  // Flushes so the ping leaves before the wait starts.
  XFlush(d);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    // Drains every queued event first. Unrelated events are read and dropped.
    while (XPending(d) > 0) {
      XEvent answer;
      XNextEvent(d, &answer);
      if (answer.type == ClientMessage && answer.xclient.window == root &&
          static_cast<Atom>(answer.xclient.data.l[0]) == ping &&
          answer.xclient.data.l[1] == 12345 && answer.xclient.data.l[2] == static_cast<long>(w)) {
        std::printf("answered\n");
        return 0;
      }
    }
    // If MS is 0 or negative, the deadline has already passed here. Only events that arrived
    // during the drain can then count.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd connection{ConnectionNumber(d), POLLIN, 0};
    // The return value of poll is ignored. The loop comes back, drains whatever arrived and checks
    // the deadline again.
    poll(&connection, 1, static_cast<int>(left.count()));
  }
  std::printf("no answer within %ld ms\n", milliseconds);
  return 1;
}

int Cover(Display* d, int x, int y, int width, int height, long milliseconds) {
  XSetWindowAttributes attributes{};
  // override_redirect keeps the window manager from framing or moving the window, so it covers
  // exactly X, Y, W and H.
  attributes.override_redirect = True;
  attributes.background_pixel = 0xFF00FF;  // a colour the launcher never draws
  const Window cover =
      XCreateWindow(d, DefaultRootWindow(d), x, y, width, height, 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  // Raises the window to the top of the stack. XSync waits until the server has shown it, so the
  // full MS is spent covered.
  XMapRaised(d, cover);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  // Syncing after the destroy makes the area uncovered before the program exits.
  XDestroyWindow(d, cover);
  XSync(d, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // With nullptr, XOpenDisplay uses the DISPLAY environment variable.
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "xprobe: cannot open display\n");
    return 2;
  }
  // Stays 2 for a usage error, which keeps it apart from 1, the failure of ping or of the window
  // listing.
  int result = 2;
  if (argc == 2 && std::strcmp(argv[1], "windows") == 0) {
    result = ListWindows(d);
  } else if (argc == 3 && std::strcmp(argv[1], "hints") == 0) {
    // Base 0 accepts the 0x form printed by "windows" and "focus" as well as decimal. Text that
    // does not parse gives window 0.
    result = Hints(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  } else if (argc == 3 && std::strcmp(argv[1], "names") == 0) {
    result = Names(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  } else if (argc == 2 && std::strcmp(argv[1], "focus") == 0) {
    result = Focus(d);
  } else if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
    result = Close(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  } else if (argc == 4 && std::strcmp(argv[1], "ping") == 0) {
    result = Ping(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)),
                  std::strtol(argv[3], nullptr, 10));
  } else if (argc == 7 && std::strcmp(argv[1], "cover") == 0) {
    // atoi yields 0 for text that is not a number.
    result = Cover(d, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                   std::atoi(argv[5]), std::strtol(argv[6], nullptr, 10));
  } else {
    std::fprintf(
        stderr,
        "usage: xprobe windows | xprobe hints WINDOW | xprobe names WINDOW | xprobe focus |\n"
        "       xprobe close WINDOW | xprobe ping WINDOW MS | xprobe cover X Y W H MS\n");
  }
  XCloseDisplay(d);
  return result;
}
