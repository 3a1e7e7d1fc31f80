// Prints the state of a running program's window as its native controls show it, one line per
// window, for the end-to-end tests under Wine:
//   inspect-window "Title prefix" [--select-row N | --check GROUP | --send-click TEXT |
//                                  --post-click TEXT]
// Each option first acts on the window as another program, an automation tool or the system's
// accessibility layer does, with messages that notify nobody: --select-row gives the list
// LB_SETCURSEL N; --check gives the check box inside the group box captioned GROUP BM_SETCHECK;
// --send-click and --post-click send or post BM_CLICK to the button captioned TEXT (a sent one
// is answered by the window even while a game runs; a posted one waits in its queue).
// Each line holds tab-separated fields: the window class, the button kind (group, radio, check,
// push) or "-", the text in UTF-8, "enabled" or "disabled", "checked" or "unchecked", the
// screen rectangle as left,top,right,bottom and, for a list box, its row height, how many whole
// rows its client area shows, "scrollbar" or "noscrollbar", the selected row and its text.
// The first line is the top-level window: "window", its frame style, its title, whether it is
// enabled, its client rectangle and its outer rectangle on the screen.
// Exit code 1 when no visible window has such a title.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

std::wstring Text(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

const char* ButtonKind(HWND window) {
  switch (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) {
    case BS_GROUPBOX:
      return "group";
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return "radio";
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return "check";
    default:
      return "push";
  }
}

std::string Rect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

BOOL CALLBACK PrintControl(HWND window, LPARAM) {
  const std::wstring kind = ClassOf(window);
  const bool button = lstrcmpiW(kind.c_str(), L"Button") == 0;
  RECT r;
  GetWindowRect(window, &r);
  std::string line =
      Utf8(kind) + "\t" + (button ? ButtonKind(window) : "-") + "\t" + Utf8(Text(window)) + "\t" +
      (IsWindowEnabled(window) ? "enabled" : "disabled") + "\t" +
      (button && SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED ? "checked" : "unchecked") +
      "\t" + Rect(r);
  if (lstrcmpiW(kind.c_str(), L"ListBox") == 0) {
    const LRESULT rowHeight = SendMessageW(window, LB_GETITEMHEIGHT, 0, 0);
    RECT inside;
    GetClientRect(window, &inside);
    const bool scrollBar = (GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL) != 0;
    line += "\t" + std::to_string(rowHeight) + "\t" +
            std::to_string(rowHeight > 0 ? (inside.bottom - inside.top) / rowHeight : 0) + "\t" +
            (scrollBar ? "scrollbar" : "noscrollbar");
    const LRESULT row = SendMessageW(window, LB_GETCURSEL, 0, 0);
    std::wstring item;
    if (row != LB_ERR) {
      item.resize(static_cast<std::size_t>(SendMessageW(window, LB_GETTEXTLEN, row, 0)) + 1);
      item.resize(static_cast<std::size_t>(
          SendMessageW(window, LB_GETTEXT, row, reinterpret_cast<LPARAM>(item.data()))));
    }
    line += "\t" + std::to_string(row) + "\t" + Utf8(item);
  }
  std::printf("%s\n", line.c_str());
  return TRUE;
}

struct Search {
  std::wstring prefix;
  HWND found = nullptr;
};

BOOL CALLBACK FindTopLevel(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (IsWindowVisible(window) && Text(window).rfind(search->prefix, 0) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK SelectRow(HWND window, LPARAM row) {
  if (ClassOf(window) != L"ListBox") return TRUE;
  SendMessageW(window, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  return FALSE;
}

struct Found {
  std::wstring text;
  HWND window = nullptr;
};

BOOL CALLBACK FindButton(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  if (lstrcmpiW(ClassOf(window).c_str(), L"Button") != 0 || Text(window) != found->text)
    return TRUE;
  found->window = window;
  return FALSE;
}

// The button of `form` captioned `text`, or nullptr.
HWND ButtonTitled(HWND form, const std::wstring& text) {
  Found found{text};
  EnumChildWindows(form, FindButton, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

// Acts on `form` as `option` says; false if what it names is not there.
bool Act(HWND form, const std::wstring& option, const wchar_t* argument) {
  if (option == L"--select-row") {
    EnumChildWindows(form, SelectRow, std::wcstol(argument, nullptr, 10));
    return true;
  }
  HWND target = ButtonTitled(form, argument);
  if (option == L"--check") target = target != nullptr ? GetWindow(target, GW_CHILD) : nullptr;
  if (target == nullptr) return false;
  if (option == L"--check")
    SendMessageW(target, BM_SETCHECK, BST_CHECKED, 0);
  else if (option == L"--send-click")
    SendMessageW(target, BM_CLICK, 0, 0);
  else if (option == L"--post-click")
    PostMessageW(target, BM_CLICK, 0, 0);
  else
    return false;
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr,
                 "usage: inspect-window TITLE-PREFIX [--select-row N | --check GROUP | "
                 "--send-click TEXT | --post-click TEXT]\n");
    return 2;
  }
  Search search{argv[1]};
  EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return 1;
  if (argc == 4 && !Act(search.found, argv[2], argv[3])) {
    std::fprintf(stderr, "inspect-window: cannot %ls %ls\n", argv[2], argv[3]);
    return 2;
  }

  const HWND form = search.found;
  RECT client;
  GetClientRect(form, &client);
  MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const LONG style = GetWindowLongW(form, GWL_STYLE);
  const LONG exStyle = GetWindowLongW(form, GWL_EXSTYLE);
  std::string frame;
  const std::pair<bool, const char*> flags[] = {
      {(style & WS_CAPTION) == WS_CAPTION, "caption"},
      {(style & WS_SYSMENU) != 0, "sysmenu"},
      {(style & WS_MINIMIZEBOX) != 0, "minimizebox"},
      {(style & WS_MAXIMIZEBOX) != 0, "maximizebox"},
      {(style & WS_THICKFRAME) != 0, "sizable"},
      {(exStyle & WS_EX_DLGMODALFRAME) != 0, "dlgmodalframe"},
  };
  for (const auto& [set, name] : flags)
    if (set) frame += std::string(frame.empty() ? "" : ",") + name;
  RECT outer;
  GetWindowRect(form, &outer);
  std::printf("window\t%s\t%s\t%s\t%s\t%s\n", frame.c_str(), Utf8(Text(form)).c_str(),
              IsWindowEnabled(form) ? "enabled" : "disabled", Rect(client).c_str(),
              Rect(outer).c_str());
  EnumChildWindows(form, PrintControl, 0);
  return 0;
}
