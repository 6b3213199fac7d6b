// SPDX-License-Identifier: MIT
#include "cli/common.hpp"

#include <charconv>
#include <string>

#include <fmt/format.h>

#include "astro/julian.hpp"
#include "text/names.hpp"
#include "text/script.hpp"
#include "text/utf8.hpp"

namespace yaoyuan::cli {

// Checks command-line arguments and words the UsageErrors thrown when a check fails. ParseInt
// tests the spelling and range of one number, CheckCivilDate judges year, month and day together,
// and ParseSex accepts either script. RangeText writes the limits, and QuoteArg shows what was
// typed. FormatReading does the reverse work, turning a civil reading into text. No state is kept
// between calls.
std::string QuoteArg(std::string_view text, std::size_t maxShown) {
  std::string out = "\"";
  std::size_t i = 0;
  std::size_t shown = 0;
  while (i < text.size() && shown < maxShown) {
    const std::size_t n = yaoyuan::text::Utf8SequenceLength(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    // Zero means no well-formed sequence starts here. Stepping one byte lets the next turn
    // resynchronise; a tab becomes \x09.
    if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
      out += fmt::format("\\x{:02X}", c);
      i += 1;
    } else {
      if (c == '"' || c == '\\') out += '\\';
      out.append(text.substr(i, n));
      i += n;
    }
    ++shown;
  }
  // The limit counts characters, not bytes, and a text of exactly maxShown gets no ellipsis.
  if (i < text.size()) out += "…";
  out += '"';
  return out;
}

std::string RangeText(int min, int max) {
  const auto number = [](int n) {
    // Widened before negating, since the lowest int has no positive counterpart.
    return n < 0 ? fmt::format("−{}", -static_cast<long long>(n)) : fmt::format("{}", n);
  };
  return fmt::format("{} … {}", number(min), number(max));
}

int ParseInt(std::string_view name, std::string_view text, int min, int max) {
  const auto fail = [&]() {
    return UsageError(fmt::format("{}: expected an integer {}, got {}", name, RangeText(min, max),
                                  QuoteArg(text)));
  };
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.empty()) throw fail();
  for (char c : digits) {
    if (c < '0' || c > '9') throw fail();
  }
  if (negative && digits.find_first_not_of('0') == std::string_view::npos) throw fail();  // "-0"
  long long value = 0;
  // Parsed as long long so that 3000000000 is compared with max before the cast narrows it.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw fail();
  }
  return static_cast<int>(value);
}

void CheckCivilDate(int year, int month, int day) {
  if (year < -999 || year > 9999) {
    throw UsageError(fmt::format("YEAR: {} is outside {}", year, RangeText(-999, 9999)));
  }
  if (month < 1 || month > 12) {
    throw UsageError(fmt::format("MONTH: {} is not a month {}", month, RangeText(1, 12)));
  }
  // Tested before IsCivilDate so that the skipped days get their own explanation.
  if (year == 1582 && month == 10 && day >= 5 && day <= 14) {
    throw UsageError(fmt::format(
        "DAY: 1582-10-{:02} does not exist (the calendar went from 1582-10-04 to 1582-10-15)",
        day));
  }
  if (!IsCivilDate(year, month, day)) {
    throw UsageError(
        fmt::format("DAY: {}-{:02}-{:02} does not exist in the {} calendar", year, month, day,
                    year < 1582 || (year == 1582 && month < 10) ? "Julian" : "Gregorian"));
  }
}

std::string FormatReading(const CivilFields& f) {
  // The sign stays outside the padding: -99 gives -0099, where a width of four would give -099.
  const std::string year =
      f.year < 0 ? fmt::format("-{:04d}", -f.year) : fmt::format("{:04d}", f.year);
  return fmt::format("{}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}", year, f.month, f.day, f.hour,
                     f.minute, f.second);
}

std::string ParseSex(std::string_view typed) {
  const std::string text = text::ToHans(typed);
  if (text.empty() || text == text::kMale || text == text::kFemale) return text;
  throw UsageError(fmt::format("SEX: expected 男 or 女, got {}", QuoteArg(typed)));
}

}  // namespace yaoyuan::cli
