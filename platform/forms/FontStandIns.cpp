/*
 * Looks up which installed faces may replace a requested font family. The lookup is an exact,
 * case-sensitive match of TFont::Name against a fixed table of four families. Any other name gets
 * an empty span.
 */
#include "platform/forms/FontStandIns.h"

#include <array>

namespace {

struct TStandIns {
  std::string_view Family;
  std::span<const std::string_view> Faces;
};

// The first face of each list is the family name of the partner row in Table, so the
// other-language spelling is tried first.
constexpr std::array<std::string_view, 5> ForProportionalGothic{
    "MS PGothic", "MS UI Gothic", "Meiryo UI", "Yu Gothic UI", "IPAPGothic"};
constexpr std::array<std::string_view, 5> ForProportionalGothicInEnglish{
    "ＭＳ Ｐゴシック", "MS UI Gothic", "Meiryo UI", "Yu Gothic UI", "IPAPGothic"};
constexpr std::array<std::string_view, 2> ForGothic{"MS Gothic", "IPAGothic"};
constexpr std::array<std::string_view, 2> ForGothicInEnglish{"ＭＳ ゴシック", "IPAGothic"};

constexpr std::array<TStandIns, 4> Table{{
    {"ＭＳ Ｐゴシック", ForProportionalGothic},
    {"MS PGothic", ForProportionalGothicInEnglish},
    {"ＭＳ ゴシック", ForGothic},
    {"MS Gothic", ForGothicInEnglish},
}};

}  // namespace

std::span<const std::string_view> FontStandIns(const TFont& font) {
  for (const TStandIns& row : Table)
    if (row.Family == font.Name) return row.Faces;
  return {};
}
