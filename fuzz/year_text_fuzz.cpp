// SPDX-License-Identifier: MIT
// Fuzzes the reading of the year text: any bytes give either a year of the first four bytes
// (an optional sign, then digits only) or the one-line diagnostic and the year 0. The answer
// is compared with a reading done here, and ASan catches a read past the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chart/year_text.hpp"
#include "range/chart_checks.hpp"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "year_text_fuzz: %s for the text of %zu bytes:", what, text.size());
  for (unsigned char c : text)
    std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A buffer of exactly the text's length, so that a read past its end is an ASan report.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const yaoyuan::YearReading reading = yaoyuan::ParseYearText(text);

  const std::string_view head = text.substr(0, 4);
  std::size_t i = !head.empty() && (head[0] == '+' || head[0] == '-') ? 1 : 0;
  bool valid = i < head.size();
  int magnitude = 0;
  for (; valid && i < head.size(); ++i) {
    if (head[i] < '0' || head[i] > '9')
      valid = false;
    else
      magnitude = 10 * magnitude + (head[i] - '0');
  }
  const int expected = !head.empty() && head[0] == '-' ? -magnitude : magnitude;

  if (valid) {
    if (reading.diagnostic) Fail("a diagnostic for a valid year", text);
    if (reading.year != expected) Fail("the wrong year", text);
    if (reading.year < -999 || reading.year > 9999) Fail("a year outside -999 … 9999", text);
    return 0;
  }
  if (!reading.diagnostic) Fail("no diagnostic for a text that is not a year", text);
  if (reading.year != 0) Fail("a year other than 0 with the diagnostic", text);
  const std::string& line = *reading.diagnostic;
  if (!line.starts_with("years ") || !line.ends_with("invalid syntax")) {
    Fail("a diagnostic not of the form `years … invalid syntax`", text);
  }
  if (!yaoyuan::checks::IsValidUtf8(line)) Fail("a diagnostic that is not UTF-8", text);
  for (unsigned char c : line) {
    if (c < 0x20 || c == 0x7F) Fail("a control byte in the diagnostic line", text);
  }
  return 0;
}
