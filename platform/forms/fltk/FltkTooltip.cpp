/*
 * Shows one hint window, driven by the three TTooltip calls and two FLTK timeouts that share one
 * static TState. When the hint changes, PointerAt cancels both timeouts, hides the window and arms
 * Appear after ShowDelay. Appear checks that the hint still applies, builds the window on first
 * use and opens it, then arms Expire. Expire hides it and sets suppressed, which keeps Appear from
 * showing again until PointerAt brings a different hint. Dismiss acts like an immediate Expire,
 * and Leave also forgets the hint so that the next PointerAt starts afresh.
 */
#include "platform/forms/fltk/FltkTooltip.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/fl_draw.H>
#include <algorithm>
#include <utility>

#include "platform/forms/fltk/FltkFonts.h"
#include "platform/forms/fltk/FltkScale.h"
#include "platform/forms/fltk/FltkX11.h"

namespace forms::fltk {
namespace {

// Seconds, as Fl::add_timeout takes them.
constexpr double ShowDelay = 0.5;
constexpr double ShowTime = 5.0;
// Layout pixels, scaled with the display.
constexpr int Padding = 3;
constexpr int BelowPointer = 20;
constexpr int AbovePointer = 4;

int Pixels(int layout) {
  return DisplayScale().Pixels(layout);
}

class TTipWindow final : public Fl_Menu_Window {
 public:
  // Made 1x1 at the origin; Open measures, places and sizes it before each show.
  TTipWindow() : Fl_Menu_Window(0, 0, 1, 1) {
    end();
    set_override();
    set_tooltip_window();
    box(FL_BORDER_BOX);
    color(fl_rgb_color(255, 255, 225));
  }

  void Open(const std::string& text, const TFont& font) {
    text_ = text;
    font_ = ResolveFont(font);
    SettleFonts();
    fl_font(font_.Face, font_.Size);
    int w = 0;
    int h = 0;
    fl_measure(text_.c_str(), w, h, 0);
    // Example: text measuring 100x14, where Pixels(Padding) is 3, gives a 106x20 window.
    w += 2 * Pixels(Padding);
    h += 2 * Pixels(Padding);
    int mx = 0;
    int my = 0;
    Fl::get_mouse(mx, my);
    int sx, sy, sw, sh;
    Fl::screen_xywh(sx, sy, sw, sh, mx, my);
    int x = mx;
    int y = my + Pixels(BelowPointer);
    // Example: screen 0,0 1920x1080, pointer at (1900,1070), window 106x20, with 20 and 4 as the
    // scaled offsets: x becomes 1920-106=1814, and y, 1090 being too low, flips above to
    // 1070-20-4=1046.
    if (x + w > sx + sw) x = sx + sw - w;
    if (y + h > sy + sh) y = my - h - Pixels(AbovePointer);
    // Never off the screen, however small the screen or long the hint.
    x = std::max(sx, x);
    // A hint taller than the screen gets y=sy, so its top stays visible.
    y = std::max(sy, std::min(y, sy + sh - h));
    resize(x, y, w, h);
    show();
    // After show(): both calls need the shown window's X id.
    SetWindowName(*this, text_);
    SetTooltipType(*this);
    redraw();
  }

 protected:
  void draw() override {
    draw_box();
    fl_color(FL_BLACK);
    fl_font(font_.Face, font_.Size);
    const int padding = Pixels(Padding);
    fl_draw(text_.c_str(), padding, padding, w() - 2 * padding, h() - 2 * padding,
            FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE, nullptr, 0);
  }

 private:
  std::string text_;
  TFltkFont font_{FL_HELVETICA, 12};
};

struct TState {
  std::string hint;  // where the pointer is now
  TFont font;
  TTooltip::THintAtPointer hintNow;
  // Set by Expire and Dismiss; cleared only when the hint changes or on Leave.
  bool suppressed = false;
  // Built by the first Appear and reused for every later hint.
  TTipWindow* window = nullptr;
};

TState& State() {
  static TState state;
  return state;
}

void HideWindow() {
  if (State().window != nullptr && State().window->shown()) State().window->hide();
}

void Expire(void*) {
  HideWindow();
  State().suppressed = true;
}

void Appear(void*) {
  TState& state = State();
  if (state.hint.empty() || state.suppressed) return;
  // The pointer may have left the control, or the window, without a word from the display
  // (a grab, a window that came over it): a hint shows only where it applies.
  if (state.hintNow && state.hintNow() != state.hint) return;
  if (state.window == nullptr) state.window = new TTipWindow;
  state.window->Open(state.hint, state.font);
  Fl::add_timeout(ShowTime, Expire);
}

void CancelTimers() {
  Fl::remove_timeout(Appear);
  Fl::remove_timeout(Expire);
}

}  // namespace

void TTooltip::PointerAt(const std::string& hint, const TFont& font, THintAtPointer hintNow) {
  TState& state = State();
  state.hintNow = std::move(hintNow);
  // The same hint leaves a pending Appear, a shown window and suppressed as they are.
  if (hint == state.hint) return;
  CancelTimers();
  HideWindow();
  state.hint = hint;
  state.font = font;
  state.suppressed = false;
  // An empty hint arms nothing; the window is already hidden.
  if (!hint.empty()) Fl::add_timeout(ShowDelay, Appear);
}

void TTooltip::Dismiss() {
  CancelTimers();
  HideWindow();
  // Unlike Leave, the hint is kept, so PointerAt with the same hint arms nothing until another
  // hint comes.
  State().suppressed = true;
}

void TTooltip::Leave() {
  CancelTimers();
  HideWindow();
  State().hint.clear();
  State().hintNow = nullptr;
  State().suppressed = false;
}

}  // namespace forms::fltk
