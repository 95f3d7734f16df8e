// SPDX-License-Identifier: GPL-3.0-or-later
#include "dose/reading.h"

#include <charconv>
#include <cstdint>
#ifndef __cpp_lib_to_chars
#include <cstdlib>
#endif
#include <limits>
#include <string>
#include <system_error>

namespace dose {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the text, stepping over blanks wherever they stand.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // The next character that is not a blank, or '\0' at the end.
  char Peek() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Advance() { ++pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Exponents are saturated here: far beyond any value a double can hold, yet
// safe to add to a digit count without overflowing.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000;

// Past these decimal magnitudes, 0.digits × 10^magnitude is certainly beyond
// the double range, or certainly below half its smallest subnormal.
constexpr std::int64_t kAboveDoubleRange = 310;
constexpr std::int64_t kBelowDoubleRange = -330;

}  // namespace

Weight ReadWeight(std::string_view text) {
  Scanner scan(text);

  bool negative = false;
  if (const char c = scan.Peek(); c == '+' || c == '-') {
    negative = c == '-';
    scan.Advance();
  }

  // The significant digits without leading zeros, and how many digits stood
  // after the point: value = digits × 10^(exponent - after_point).
  std::string digits;
  std::int64_t after_point = 0;
  bool any_digit = false;
  bool seen_point = false;
  for (char c = scan.Peek();; c = scan.Peek()) {
    if (IsDigit(c)) {
      any_digit = true;
      if (!digits.empty() || c != '0') digits.push_back(c);
      if (seen_point) ++after_point;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
    scan.Advance();
  }
  if (!any_digit) return 0.0f;

  std::int64_t exponent = 0;
  if (const char c = scan.Peek(); c == 'e' || c == 'E') {
    scan.Advance();
    bool exponent_negative = false;
    if (const char s = scan.Peek(); s == '+' || s == '-') {
      exponent_negative = s == '-';
      scan.Advance();
    }
    // "1e" or "1e+" has no exponent digits and so reads as 1.
    for (char d = scan.Peek(); IsDigit(d); d = scan.Peek()) {
      if (exponent < kExponentLimit) exponent = exponent * 10 + (d - '0');
      scan.Advance();
    }
    if (exponent_negative) exponent = -exponent;
  }

  const double zero = negative ? -0.0 : 0.0;
  if (digits.empty()) return static_cast<float>(zero);

  const std::int64_t scale = exponent - after_point;
  const std::int64_t magnitude = static_cast<std::int64_t>(digits.size()) + scale;
  const double infinity =
      negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  if (magnitude > kAboveDoubleRange) return NarrowToSingle(infinity);
  if (magnitude < kBelowDoubleRange) return static_cast<float>(zero);

  digits.push_back('e');
  digits += std::to_string(scale);
#ifdef __cpp_lib_to_chars
  // from_chars rounds correctly and ignores the locale.
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) {
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
#else
  // Where the library has no floating-point from_chars (libc++ before 14, as
  // in Emscripten 3.1): strtod rounds correctly too, and there the C
  // library's point is always ".". Out of range it gives an infinity, or a
  // value that narrows to zero, as the branch above does.
  const double value = std::strtod(digits.c_str(), nullptr);
#endif
  return NarrowToSingle(negative ? -value : value);
}

}  // namespace dose
