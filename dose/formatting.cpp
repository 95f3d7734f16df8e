// SPDX-License-Identifier: GPL-3.0-or-later
#include "dose/formatting.h"

#include <array>
#include <charconv>
#include <span>
#ifndef __cpp_lib_to_chars
#include <cstdio>
#endif

namespace dose {
namespace {

// Writes `value` with 7 significant digits, "general" style, always with a
// point; returns the end of the text.
char* WriteSignificant(std::span<char> buffer, float value) {
#ifdef __cpp_lib_to_chars
  // to_chars rounds the exact binary value, ties to even, and ignores the
  // locale; "general" is plain notation with trailing zeros dropped, or
  // exponent notation outside [1e-4, 1e7).
  return std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7)
      .ptr;
#else
  // Where the library has no floating-point to_chars (libc++ before 14, as
  // in Emscripten 3.1): to_chars with a precision is defined as printf's
  // %.7g, and the C libraries we build with there round the exact value and
  // always write a point.
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.7g", static_cast<double>(value));
  return buffer.data() + length;
#endif
}

}  // namespace

std::string FormatDose(float value, std::string_view decimal_separator) {
  if (value == 0.0f) return "0";  // also -0: a parent must never read "-0"

  std::array<char, 32> buffer{};
  const char* const end = WriteSignificant(buffer, value);

  std::string text;
  text.reserve(static_cast<std::size_t>(end - buffer.data()) + decimal_separator.size());
  for (const char* c = buffer.data(); c != end; ++c) {
    if (*c == '.') {
      text += decimal_separator;
    } else {
      text.push_back(*c == 'e' ? 'E' : *c);
    }
  }
  return text;
}

}  // namespace dose
