// SPDX-License-Identifier: GPL-3.0-or-later
#include "dose/formatting.h"

#include <array>
#include <charconv>

namespace dose {

std::string FormatDose(float value, std::string_view decimal_separator) {
  if (value == 0.0f) return "0";  // also -0: a parent must never read "-0"

  // to_chars rounds the exact binary value, ties to even, and ignores the
  // locale; "general" is plain notation with trailing zeros dropped, or
  // exponent notation outside [1e-4, 1e7).
  std::array<char, 32> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7);

  std::string text;
  text.reserve(static_cast<std::size_t>(result.ptr - buffer.data()) + decimal_separator.size());
  for (const char* c = buffer.data(); c != result.ptr; ++c) {
    if (*c == '.') {
      text += decimal_separator;
    } else {
      text.push_back(*c == 'e' ? 'E' : *c);
    }
  }
  return text;
}

}  // namespace dose
