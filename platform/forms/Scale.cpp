/*
 * Turns DPI text into a TScale. It is rounded to the nearest integer and capped at MaxDpi, and any
 * text that is not wholly a finite positive number gives the default TScale{}.
 */
#include "platform/forms/Scale.h"

#include <charconv>
#include <cmath>

#include "platform/Blanks.h"

TScale ScaleFromDpiText(std::string_view text) {
  text = blanks::Trim(text);
  double dpi = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(dpi) || dpi <= 0)
    return TScale{};
  if (dpi > TScale::MaxDpi) return TScale{TScale::MaxDpi};
  return TScale{static_cast<int>(std::lround(dpi))};
}
