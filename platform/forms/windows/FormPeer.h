#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/forms/Scale.h"
#include "platform/forms/windows/NativePeer.h"

namespace forms::win32 {

// A form as a top-level window. It owns what its controls share: the font, the scale from the
// layout's 96 pixels per inch to the screen's, and the tooltip window that shows their hints.
class TWin32FormPeer final : public TFormPeer, public TNativePeer {
 public:
  explicit TWin32FormPeer(TForm& form);
  ~TWin32FormPeer() override;

  void Update(TPeerChange change) override;
  void Focus() override;
  void Show() override;
  void Hide() override;

  HFONT Font() const { return font_; }
  // Layout pixels to screen pixels, and back.
  int Scale(int value) const { return scale_.Pixels(value); }
  int Unscale(int value) const { return scale_.Layout(value); }
  RECT Scale(const TRect& bounds) const;
  // The height of a line of text that the layout was designed for, in layout pixels. A face
  // chosen in place of the requested one may have taller lines, but the layout keeps its own.
  int TextHeight() const { return form_.Font().PixelHeight(); }

  // Native children: their hint shows when the pointer rests on them (from the first turn of
  // the message loop after the form is shown on).
  void AddHintTool(HWND window);
  void RemoveHintTool(HWND window);

  // The window procedure of every form.
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static const wchar_t* ClassName();

 private:
  static constexpr UINT AddHintToolsMessage = WM_APP + 1;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void AddPendingHintTools();
  void CentreOnScreen();
  DWORD Style() const;
  DWORD ExStyle() const;
  // The hint for the pointer's place now.
  const wchar_t* HintAtCursor();

  TForm& form_;
  TScale scale_;
  HFONT font_ = nullptr;
  HWND tooltip_ = nullptr;
  std::vector<HWND> pendingHintTools_;
  bool hintToolsAdded_ = false;
  std::wstring hintText_;
  std::string lastHint_;
};

}  // namespace forms::win32
