#include "platform/forms/gtk/GtkStyle.h"

#include <fontconfig/fontconfig.h>
#include <gdk/gdkx.h>

#include <string>
#include <string_view>

#include "platform/forms/FontStandIns.h"
#include "platform/forms/Forms.h"
#include "platform/forms/gtk/X11Resources.h"

namespace forms::gtk {
namespace {

TScale displayScale;

// A family name as a CSS string: quoted, with what would end the string escaped.
std::string CssString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n' || c == '\r') continue;
    quoted += c;
  }
  return quoted + "\"";
}

std::string FontFamilies(const TFont& font) {
  std::string families = CssString(font.Name);
  for (std::string_view standIn : FontStandIns(font)) families += ", " + CssString(standIn);
  // Past these, fontconfig finds a face for whatever characters they lack.
  return families;
}

// Where none of the named faces is installed, fontconfig is to look first among the faces that
// cover the font's character set: a Japanese window is drawn in any Japanese face there is, not
// in the system's Latin face with another one filling in the kana.
void PreferFacesOfCharset(const TFont& font) {
  if (font.Charset != TFontCharset::ShiftJis) return;
  std::string rules =
      "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
      "<fontconfig>";
  const auto rule = [&](std::string_view family) {
    std::string escaped;
    for (const char c : family) {
      if (c == '<')
        escaped += "&lt;";
      else if (c == '>')
        escaped += "&gt;";
      else if (c == '&')
        escaped += "&amp;";
      else
        escaped += c;
    }
    rules += "<match target=\"pattern\"><test qual=\"first\" name=\"family\"><string>" + escaped +
             "</string></test><edit name=\"lang\" mode=\"assign\"><string>ja</string></edit>"
             "</match>";
  };
  rule(font.Name);
  for (std::string_view standIn : FontStandIns(font)) rule(standIn);
  rules += "</fontconfig>";
  FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                 reinterpret_cast<const FcChar8*>(rules.c_str()), FcFalse);
}

std::string Px(int layoutPixels) {
  return std::to_string(displayScale.Pixels(layoutPixels)) + "px";
}

}  // namespace

const TScale& DisplayScale() {
  return displayScale;
}

void ReadDisplayScale() {
  GdkDisplay* display = gdk_display_get_default();
  if (GDK_IS_X11_DISPLAY(display)) {
    displayScale = ScaleFromDpiText(X11Resource(display, "Xft.dpi", "Xft.Dpi"));
    return;
  }
  // Elsewhere the desktop hands its setting to GTK, in 1024ths of a dot per inch.
  gint dpi = -1;
  g_object_get(gtk_settings_get_default(), "gtk-xft-dpi", &dpi, nullptr);
  displayScale = ScaleFromDpiText(dpi > 0 ? std::to_string(dpi / 1024) : std::string());
}

void NameApplication() {
  static bool named = false;
  if (named || Application->Title().empty()) return;
  named = true;
  g_set_application_name(Application->Title().c_str());
  // GTK names the application to screen readers by its program name, which is ours to give
  // (once); the windows' class keeps the program file's name (TFormWindowPeer).
  g_set_prgname(Application->Title().c_str());
}

int ListRowHeight(const TFont& font) {
  return displayScale.Pixels(font.PixelHeight());
}

void UseFormStyle(const TFont& font) {
  static GtkCssProvider* provider = nullptr;
  if (provider != nullptr) return;
  PreferFacesOfCharset(font);
  provider = gtk_css_provider_new();
  const std::string form = std::string(".") + FormStyleClass;
  const std::string text = Px(font.PixelHeight());
  // Indicators as high as a line of text, less a pixel: the SoundCard group gives each of its
  // eight buttons no more than that.
  const std::string indicator = Px(font.PixelHeight() - 2);
  const std::string css =
      // The hints are the form's texts too.
      form + ", " + form + " *, tooltip, tooltip * { font-family: " + FontFamilies(font) +
      "; font-size: " + text + "; }\n" + form + " button { padding: 0 " + Px(2) +
      "; min-height: 0; min-width: 0; }\n" + form + " checkbutton, " + form +
      " radiobutton { padding: 0; min-height: 0; }\n" + form + " check, " + form +
      " radio { min-width: " + indicator + "; min-height: " + indicator + "; margin: 0 " + Px(3) +
      " 0 0; padding: 0; }\n" + form + " frame > label { margin: 0 " + Px(2) + "; padding: 0; }\n" +
      // A row is exactly as high as its cell: no separator, and no room kept for an expander.
      form + " treeview { -GtkTreeView-vertical-separator: 0; " +
      "-GtkTreeView-horizontal-separator: 0; -GtkTreeView-expander-size: 0; }\n" + form +
      " treeview.view { padding: 0; }\n";
  gtk_css_provider_load_from_data(provider, css.c_str(), static_cast<gssize>(css.size()), nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace forms::gtk
