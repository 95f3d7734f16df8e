// SPDX-License-Identifier: GPL-3.0-or-later
// dose-table: prints every dose the calculator would show for a list of typed
// weights, one per line of standard input.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/decimal_separator.h"
#include "tools/dose_table.h"
#include "tools/dose_table_help.h"

namespace {

// Settles the options and separator before reading any weight, then turns each input line, even an
// empty one, into one DoseTableRow, so rows line up with input lines.
constexpr std::string_view kUsage = "usage: dose-table [--decimal-separator=SEP] < weights.txt\n";

}  // namespace

int main(int argc, char** argv) {
  std::string separator;
  // Kept apart from the string so that an option with nothing after "=" stays empty instead of
  // taking the user's separator.
  bool separator_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    constexpr std::string_view kSeparatorOption = "--decimal-separator=";
    if (arg == "--help") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      std::fwrite(tools::kHelp.data(), 1, tools::kHelp.size(), stdout);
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
    // A CRLF line may keep its carriage return, which would join the weight text.
    if (line.ends_with('\r')) line.pop_back();
    out += tools::DoseTableRow(line, separator);
    out.push_back('\n');
    // Rows go out in blocks once past 65536 bytes; the write after the loop sends the rest.
    if (out.size() > (1u << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  // Buffered bytes may first meet a write error here, hence the exit status.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
