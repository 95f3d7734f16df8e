// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "platform/decimal_separator.h"

namespace platform {

std::string UserDecimalSeparator() {
  // Asked of the system each time, not of the C runtime, whose locale
  // ignores the regional settings and never sees them change.
  wchar_t separator[LOCALE_NAME_MAX_LENGTH] = {};
  const int wide = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                   static_cast<int>(std::size(separator)));
  if (wide <= 1) return ".";
  char utf8[4 * LOCALE_NAME_MAX_LENGTH] = {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, separator, wide - 1, utf8,
                                        static_cast<int>(std::size(utf8)), nullptr, nullptr);
  if (bytes <= 0) return ".";
  return std::string(utf8, static_cast<std::size_t>(bytes));
}

}  // namespace platform
