// SPDX-License-Identifier: GPL-3.0-or-later
// dose-table: prints every dose the calculator would show for a list of typed
// weights, one per line of standard input.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/decimal_separator.h"
#include "tools/dose_table.h"

namespace {

constexpr std::string_view kUsage = "usage: dose-table [--decimal-separator=SEP] < weights.txt\n";

constexpr std::string_view kHelp =
    "Reads typed weights (kg), one per line of standard input, UTF-8, each exactly\n"
    "as it would be typed in the calculator's weight box, and writes one line per\n"
    "input line with seven tab-separated fields: the weight as read, then the dose\n"
    "in ml of DEPON, Panadol, Ponstan, Augmentin, Algofren and Atarax, as the\n"
    "calculator shows them. A weight too large to compute gives 'overflow' in\n"
    "every field.\n"
    "\n"
    "  --decimal-separator=SEP  write SEP as the decimal separator (default: the\n"
    "                           one of LC_ALL, LC_NUMERIC or LANG, else '.')\n"
    "  --help                   show this text\n";

}  // namespace

int main(int argc, char** argv) {
  std::string separator;
  bool separator_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    constexpr std::string_view kSeparatorOption = "--decimal-separator=";
    if (arg == "--help") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return 0;
    }
    if (arg.starts_with(kSeparatorOption)) {
      separator = arg.substr(kSeparatorOption.size());
      separator_given = true;
    } else {
      std::fprintf(stderr, "dose-table: unknown option '%s'\n", argv[i]);
      std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
      return 2;
    }
  }
  if (!separator_given) separator = platform::UserDecimalSeparator();

  std::ios::sync_with_stdio(false);
  std::string line;
  std::string out;
  while (std::getline(std::cin, line)) {
    if (line.ends_with('\r')) line.pop_back();
    out += tools::DoseTableRow(line, separator);
    out.push_back('\n');
    if (out.size() > (1u << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
