#include "platform/forms/windows/FontChoice.h"

#include <algorithm>
#include <string>

#include "platform/forms/FontStandIns.h"
#include "platform/forms/windows/ScreenDC.h"
#include "platform/windows/WideText.h"

namespace forms::win32 {
namespace {

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool Installed(const std::wstring& face) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;  // any character set of that family
  face.copy(query.lfFaceName, face.size());
  bool found = false;
  EnumFontFamiliesExW(TScreenDC().Get(), &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

BYTE NativeCharset(TFontCharset charset) {
  switch (charset) {
    case TFontCharset::ShiftJis:
      return SHIFTJIS_CHARSET;
    case TFontCharset::Default:
      break;
  }
  return DEFAULT_CHARSET;
}

// The face to ask GDI for: the requested one where it is installed, else the first installed
// of its stand-ins (FontStandIns: for the Japanese gothics, the ones Windows of any language may
// have, and the IPA gothic of a Linux system under Wine), else the face of the system's message
// font.
std::wstring ChooseFontFace(const TFont& font) {
  const std::wstring requested = Widen(font.Name);
  if (Installed(requested)) return requested;
  for (const std::string_view face : FontStandIns(font))
    if (std::wstring wide = Widen(face); Installed(wide)) return wide;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return metrics.lfMessageFont.lfFaceName;
  return requested;
}

}  // namespace

HFONT CreateFormFont(const TFont& font, const TScale& scale) {
  LOGFONTW request{};
  // The sign keeps its meaning: negative, the character height; positive, the cell height.
  request.lfHeight = font.Height < 0 ? -scale.Pixels(-font.Height) : scale.Pixels(font.Height);
  request.lfWeight = FW_NORMAL;
  request.lfCharSet = NativeCharset(font.Charset);
  request.lfOutPrecision = OUT_DEFAULT_PRECIS;
  request.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  request.lfQuality = DEFAULT_QUALITY;
  request.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const std::wstring face = ChooseFontFace(font);
  face.copy(request.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  HFONT created = CreateFontIndirectW(&request);
  return created != nullptr ? created : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace forms::win32
