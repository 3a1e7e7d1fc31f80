// The application's error box: the stop icon, the text and one OK button, modal.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/Graphics.h"
#include "platform/forms/TextWrap.h"
#include "platform/forms/fltk/Accessibility.h"
#include "platform/forms/fltk/FltkDialogPlace.h"
#include "platform/forms/fltk/FltkErrorBox.h"
#include "platform/forms/fltk/FltkFonts.h"
#include "platform/forms/fltk/FltkScale.h"
#include "platform/forms/fltk/FltkX11.h"

namespace forms::fltk {
namespace {

using forms::WrapText;

// Layout pixels, scaled with the display.
constexpr int Margin = 12;
constexpr int IconSize = 32;
constexpr int ButtonW = 75;
constexpr int ButtonH = 23;
constexpr int MaxTextW = 560;
// What a window manager's caption bar and borders may take of the screen's height.
constexpr int FrameAllowance = 40;

// The stop sign: a red disc with a white cross.
class TStopIcon final : public Fl_Widget {
 public:
  TStopIcon(int x, int y, int size) : Fl_Widget(x, y, size, size) {}

 protected:
  void draw() override {
    fl_color(fl_rgb_color(128, 0, 0));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_RED);
    fl_pie(x() + 1, y() + 1, w() - 2, h() - 2, 0, 360);
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, std::max(1, w() / 8));
    const int a = w() * 10 / IconSize;
    const int b = w() - w() * 11 / IconSize;
    fl_line(x() + a, y() + a, x() + b, y() + b);
    fl_line(x() + b, y() + a, x() + a, y() + b);
    fl_line_style(0);
  }
};

// Plain text in the lines it was broken into: '@' and '&' are characters like any other.
class TText final : public Fl_Widget {
 public:
  TText(int x, int y, int w, int h, std::vector<std::string> lines, TFltkFont font)
      : Fl_Widget(x, y, w, h), lines_(std::move(lines)), font_(font) {}

 protected:
  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    fl_color(FL_BLACK);
    fl_font(font_.Face, font_.Size);
    const int lineHeight = fl_height();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const int top = y() + static_cast<int>(i) * lineHeight;
      fl_draw(lines_[i].c_str(), static_cast<int>(lines_[i].size()), x(),
              top + lineHeight - fl_descent());
    }
    fl_pop_clip();
  }

 private:
  std::vector<std::string> lines_;
  TFltkFont font_;
};

class TErrorBoxWindow final : public Fl_Double_Window {
 public:
  TErrorBoxWindow(int w, int h, std::string copyText)
      : Fl_Double_Window(w, h), copyText_(std::move(copyText)) {}

 protected:
  // Ctrl+C (or Ctrl+Insert) copies the box as text, as the Windows message box does; Enter
  // presses OK (Escape and the close box close the box too).
  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      hide();
      return 1;
    }
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && (Fl::event_state() & FL_CTRL) &&
        (Fl::event_key() == 'c' || Fl::event_key() == FL_Insert)) {
      Fl::copy(copyText_.c_str(), static_cast<int>(copyText_.size()), 1, Fl::clipboard_plain_text);
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  std::string copyText_;
};

// What Ctrl+C in the box puts on the clipboard: caption, text and button between rules.
std::string ErrorBoxCopyText(const std::string& caption, const std::string& text) {
  const std::string rule = "---------------------------\n";
  return rule + caption + "\n" + rule + text + "\n" + rule + "OK   \n" + rule;
}

}  // namespace

void ShowFltkErrorBox(const std::string& caption, const std::string& text, const TFont& textFont) {
  // The window that was active, and its control with the focus, get the keyboard back after the
  // box: the user goes on where they were, without a window manager's help.
  Fl_Widget* focus = Fl::focus();
  Fl_Window* active = focus != nullptr ? focus->top_window() : nullptr;
  Fl_Widget_Tracker focusAlive(focus);
  Fl_Widget_Tracker activeAlive(active);
  const TFltkFont font = ResolveFont(textFont);
  SettleFonts();
  fl_font(font.Face, font.Size);
  const TScale& scale = DisplayScale();
  const int margin = scale.Pixels(Margin);
  const int iconSize = scale.Pixels(IconSize);
  const int buttonW = scale.Pixels(ButtonW);
  const int buttonH = scale.Pixels(ButtonH);
  const int textX = margin + iconSize + margin;
  const int textRight = margin + scale.Pixels(4);  // room right of the text
  const int buttonGap = scale.Pixels(14);
  // The box fits the screen's work area: the text wraps within the width that leaves, and what
  // no height would hold is cut (Ctrl+C still copies all of it); OK is always on the screen.
  int workX, workY, workW, workH;
  Fl::screen_work_area(workX, workY, workW, workH, 0);
  const int maxTextW = std::max(1, std::min(scale.Pixels(MaxTextW), workW - textX - textRight));
  const auto widthOf = [](std::string_view piece) {
    return static_cast<int>(std::ceil(fl_width(piece.data(), static_cast<int>(piece.size()))));
  };
  std::vector<std::string> lines = WrapText(text, maxTextW, widthOf);
  const int lineH = fl_height();
  const int maxLines = std::max(
      1, (workH - 2 * margin - buttonGap - buttonH - scale.Pixels(FrameAllowance)) / lineH);
  if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<std::size_t>(maxLines));
  int textW = 0;
  for (const std::string& line : lines) textW = std::max(textW, widthOf(line));
  const int textH = static_cast<int>(lines.size()) * lineH;
  const int textY = margin + std::max(0, (iconSize - textH) / 2);
  const int contentBottom = std::max(margin + iconSize, textY + textH);
  const int w = std::max(textX + textW + textRight, buttonW + 2 * margin + scale.Pixels(60));
  const int buttonY = contentBottom + buttonGap;
  const int h = buttonY + buttonH + margin;

  TErrorBoxWindow box(w, h, ErrorBoxCopyText(caption, text));
  box.copy_label(caption.c_str());
  new TStopIcon(margin, margin, iconSize);
  auto* shownText = new TText(textX, textY, textW + scale.Pixels(4), textH, std::move(lines), font);
  auto* ok = new Fl_Button((w - buttonW) / 2, buttonY, buttonW, buttonH, "OK");
  ok->labelfont(font.Face);
  ok->labelsize(font.Size);
  ok->callback([](Fl_Widget* button, void*) { button->window()->hide(); });
  box.end();
  PlaceAsDialog(box, w, h);
  box.set_modal();
  ShowAsDialog(box);
  ok->take_focus();
  accessibility::ErrorBoxShown(box, *shownText, *ok, caption, text);
  while (box.shown()) Fl::wait();

  if (active != nullptr && activeAlive.exists() && active->shown() && active->visible()) {
    ActivateWindow(*active);
    if (focus != nullptr && focusAlive.exists()) focus->take_focus();
  }
  accessibility::ErrorBoxClosed();
}

}  // namespace forms::fltk
