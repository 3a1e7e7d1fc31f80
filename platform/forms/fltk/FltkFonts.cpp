#include "platform/forms/fltk/FltkFonts.h"

#include <FL/Fl.H>
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/FontStandIns.h"
#include "platform/forms/fltk/FltkScale.h"

namespace forms::fltk {
namespace {

// Fontconfig's objects, each released with its own function when its holder ends.
template <auto Destroy>
struct TFcRelease {
  template <typename Object>
  void operator()(Object* object) const {
    Destroy(object);
  }
};
using TFcPattern = std::unique_ptr<FcPattern, TFcRelease<FcPatternDestroy>>;
using TFcObjectSet = std::unique_ptr<FcObjectSet, TFcRelease<FcObjectSetDestroy>>;
using TFcFontSet = std::unique_ptr<FcFontSet, TFcRelease<FcFontSetDestroy>>;
using TFcLangSet = std::unique_ptr<FcLangSet, TFcRelease<FcLangSetDestroy>>;

const FcChar8* FcText(const char* text) {
  return reinterpret_cast<const FcChar8*>(text);
}

TFcPattern FamilyPattern(const std::string& family) {
  TFcPattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, FcText(family.c_str()));
  return pattern;
}

bool FamilyInstalled(const std::string& family) {
  const TFcObjectSet objects(FcObjectSetBuild(FC_FAMILY, nullptr));
  const TFcFontSet fonts(FcFontList(nullptr, FamilyPattern(family).get(), objects.get()));
  return fonts != nullptr && fonts->nfont > 0;
}

// The family fontconfig would choose for the requested one among the faces that have Japanese,
// if any has. The window's texts are Japanese or ASCII: without the family and its stand-in,
// any Japanese face shows them all, where the desktop's default face would show boxes.
std::string JapaneseFamilyFor(const std::string& family) {
  const TFcPattern pattern = FamilyPattern(family);
  const TFcLangSet japanese(FcLangSetCreate());
  FcLangSetAdd(japanese.get(), FcText("ja"));
  FcPatternAddLangSet(pattern.get(), FC_LANG, japanese.get());
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  const TFcPattern match(FcFontMatch(nullptr, pattern.get(), &result));
  FcLangSet* languages = nullptr;
  FcChar8* name = nullptr;
  if (match != nullptr &&
      FcPatternGetLangSet(match.get(), FC_LANG, 0, &languages) == FcResultMatch &&
      FcLangSetHasLang(languages, FcText("ja")) == FcLangEqual &&
      FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch)
    return reinterpret_cast<const char*>(name);
  return {};
}

// One FLTK face per requested family. Which font it names is settled only when text is first
// measured or drawn: asking fontconfig costs milliseconds that the window's mapping need not wait
// for. FLTK keeps the name pointer it is given, so the names live here.
struct TFace {
  Fl_Font Index;
  std::string Name;  // with a leading blank: the plain style
  bool Settled = false;
};

std::map<std::string, TFace>& Faces() {
  static std::map<std::string, TFace> faces;
  return faces;
}

// The family itself, else its first installed stand-in (FontStandIns), else the face with
// Japanese that fontconfig finds closest.
std::string ChooseFamily(const std::string& family) {
  if (FamilyInstalled(family)) return family;
  for (const std::string_view standIn : FontStandIns(TFont{.Name = family}))
    if (std::string name(standIn); FamilyInstalled(name)) return name;
  return JapaneseFamilyFor(family);
}

void Settle(const std::string& family, TFace& face) {
  const std::string chosen = ChooseFamily(family);
  if (chosen.empty()) {
    Fl::set_font(face.Index, FL_HELVETICA);
  } else {
    face.Name = " " + chosen;
    Fl::set_font(face.Index, face.Name.c_str());
  }
  face.Settled = true;
}

}  // namespace

TFltkFont ResolveFont(const TFont& font) {
  auto [found, added] = Faces().try_emplace(font.Name);
  if (added) {
    found->second.Index = static_cast<Fl_Font>(FL_FREE_FONT + Faces().size() - 1);
    Fl::set_font(found->second.Index, FL_HELVETICA);
  }
  return {found->second.Index, static_cast<Fl_Fontsize>(DisplayScale().Pixels(font.PixelHeight()))};
}

void SettleFonts() {
  for (auto& [family, face] : Faces())
    if (!face.Settled) Settle(family, face);
}

}  // namespace forms::fltk
