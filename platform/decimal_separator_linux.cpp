// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cwchar>
#include <locale>
#include <stdexcept>

#include "platform/decimal_separator.h"

namespace platform {
namespace {

// Encodes one code point as UTF-8.
std::string Utf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return out;
}

}  // namespace

std::string UserDecimalSeparator() {
  try {
    // The wide facet holds separators that are not a single byte in UTF-8.
    // std::locale("") follows LC_ALL, LC_NUMERIC and LANG; it throws for a
    // locale that is not installed.
    const std::locale user("");
    const wchar_t point = std::use_facet<std::numpunct<wchar_t>>(user).decimal_point();
    if (point == L'\0') return ".";
    return Utf8(static_cast<char32_t>(point));
  } catch (const std::runtime_error&) {
    return ".";
  }
}

}  // namespace platform
