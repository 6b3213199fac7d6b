// SPDX-License-Identifier: MIT
// Typed birth readings: their parts checked, and the reading placed in time.
#include "birth/birth.hpp"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "astro/solar_time.hpp"
#include "birth/tz_database.hpp"
#include "birth/zone_access.hpp"
#include "text/names.hpp"

// g++ 12 at -O3 reports a false -Wrestrict inside std::string concatenation of a literal
// and a string (GCC bug 105651); the strings joined in this file never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace yaoyuan {

namespace {

// Added to the UTC reading in ResolveBirth to get the Beijing reading, whatever zone the user
// named.
constexpr int kBeijingOffset = 8 * 3600;  // UT + 8 h, seconds
// Julian day number of 1970-01-01, the epoch of the zone database's seconds.
constexpr std::int64_t kUnixEpochJdn = 2440588;
// The same epoch as a Julian date with its fraction. Julian days begin at noon, so the midnight
// that opens 1970-01-01 lies half a day before the whole number 2440588.
constexpr double kUnixEpochJd = 2440587.5;

// Makes the empty result that carries a message. T appears only in the return type, so each caller
// has to name it.
template <class T>
Checked<T> Fail(std::string message) {
  return {std::nullopt, std::move(message)};
}

// Typed text made fit for a one-line message: control bytes become \xNN, quotes and backslashes
// are escaped, and anything past 40 bytes is cut and marked with an ellipsis.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < 40; ++i) {
    // Where char is signed, a byte of a UTF-8 character would be negative and pass the test below
    // 0x20; as unsigned it stays above and is copied through unchanged.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      out += fmt::format("\\x{:02X}", c);
    } else {
      if (c == '"' || c == '\\') out += '\\';
      out += static_cast<char>(c);
    }
  }
  if (text.size() > 40) out += "…";
  return out + "\"";
}

// A whole number of decimal digits (no sign) in [0, max].
bool Digits(std::string_view text, int max, int& value) {
  // Nine digits at most, so the value stays below 2^31 and from_chars cannot overflow; that is why
  // its result is not looked at.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  // The value has been written even when it is above max, so callers use it only after a true
  // result.
  return value <= max;
}

// An unsigned decimal number "87", "87.6" or ".5" (no exponent).
bool Decimal(std::string_view text, double& value) {
  if (text.empty() || text.size() > 24) return false;
  bool digit = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      // A second point no longer meets this condition and falls through to the refusal, so "1.2.3"
      // is not read as 1.2.
      point = true;
    } else {
      return false;
    }
  }
  // Refuses a lone ".", which passes the character test above.
  if (!digit) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The text after `prefix`, when it starts with one of the marks.
bool Eat(std::string_view& text, std::initializer_list<std::string_view> marks) {
  for (std::string_view mark : marks) {
    // The text is shortened only on a match. Marks are compared as whole strings because ° and ′
    // take several bytes in UTF-8.
    if (text.substr(0, mark.size()) == mark) {
      text.remove_prefix(mark.size());
      return true;
    }
  }
  return false;
}

std::string TypedReading(const BirthReading& r) {
  // The sign is written apart from the padding so that four digits remain: year -45 gives "-0045",
  // where padding the signed number to four would give "-045".
  const std::string year =
      r.year < 0 ? fmt::format("-{:04d}", -r.year) : fmt::format("{:04d}", r.year);
  return fmt::format("{}-{:02d}-{:02d} {:02d}:{:02d}", year, r.month, r.day, r.hour,
                     r.minute < 0 ? 0 : r.minute);
}

// The texts below are written a piece at a time into one string: a batch builds them for
// every line it charts.

// Appends the decimal digits of a number, at least `width` of them (zeros in front).
void AppendNumber(std::string& out, std::int64_t value, int width = 1) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  const auto length = static_cast<int>(end - digits.data());
  // Only non-negative numbers are padded; zeros put before a minus sign would spoil the number.
  if (value >= 0 && length < width) out.append(static_cast<std::size_t>(width - length), '0');
  out.append(digits.data(), static_cast<std::size_t>(length));
}

std::string ChineseLongitude(double degrees) {
  // Up to four decimals, trailing zeros cut: 87.6, 121.4667, 74.
  std::array<char, 32> digits{};
  // The magnitude alone is written, because the east or west word in front carries the sign.
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), std::fabs(degrees),
                                 std::chars_format::fixed, 4)
                       .ptr;
  std::string_view number(digits.data(), static_cast<std::size_t>(end - digits.data()));
  // Four fixed decimals mean there is always a point, and the loop stops there at the latest. So
  // 120 goes from "120.0000" to "120." and then "120", keeping the zero of its whole part.
  while (number.back() == '0')
    number.remove_suffix(1);
  if (number.back() == '.') number.remove_suffix(1);
  std::string text(degrees < 0 ? text::kWestLongitude : text::kEastLongitude);
  text += number;
  text += "°";
  return text;
}

void AppendUtcOffset(std::string& out, int seconds) {
  out += seconds < 0 ? '-' : '+';
  // The sign is already written, so the parts are taken from the magnitude: -19800 gives 5 and 30,
  // hence "-05:30". Widening to 64 bits first gives even the lowest int a magnitude.
  const std::int64_t s = std::abs(std::int64_t{seconds});
  AppendNumber(out, s / 3600, 2);
  out += ':';
  AppendNumber(out, s / 60 % 60, 2);
  if (s % 60 != 0) {
    out += ':';
    AppendNumber(out, s % 60, 2);
  }
}

std::string OffsetWithAbbreviation(int offset, const std::string& abbreviation) {
  // For example -18000 with "CDT" gives "UTC-05:00 CDT", and with "-05" just "UTC-05:00".
  std::string text = "UTC";
  AppendUtcOffset(text, offset);
  // Abbreviations that are only the offset again ("+08") add nothing.
  if (!abbreviation.empty() && abbreviation.front() != '+' && abbreviation.front() != '-') {
    text += ' ';
    text += abbreviation;
  }
  return text;
}

// The bytes of a Chinese reading at most: five numbers and five words of three bytes.
constexpr std::size_t kChineseReadingBytes = 5 * 11 + 5 * 3;

// "1990年7月1日9点" and, with minutes, "47分" after it.
void AppendChineseReading(std::string& out, int year, int month, int day, int hour, int minute) {
  // Room is added to what the string already holds, so the appends below need no further
  // allocation.
  out.reserve(out.size() + kChineseReadingBytes);
  AppendNumber(out, year);
  out += text::kYear;
  AppendNumber(out, month);
  out += text::kMonth;
  AppendNumber(out, day);
  out += text::kDay;
  AppendNumber(out, hour);
  out += text::kOClock;
  // A negative minute means that none was typed, and the reading then ends at the hour word.
  if (minute >= 0) {
    AppendNumber(out, minute);
    out += text::kMinute;
  }
}

// A word, a space and a reading: "北京时间 1990年7月1日9点47分".
std::string NamedReading(std::string_view word, const CivilTime& t) {
  const CivilFields f = t.Fields();
  std::string text;
  text.reserve(word.size() + 1 + kChineseReadingBytes);
  text += word;
  text += ' ';
  AppendChineseReading(text, f.year, f.month, f.day, f.hour, f.minute);
  return text;
}

}  // namespace

std::string FormatUtcOffset(int seconds) {
  std::string text;
  AppendUtcOffset(text, seconds);
  return text;
}

std::string ChineseReading(const CivilTime& t) {
  const CivilFields f = t.Fields();
  std::string text;
  AppendChineseReading(text, f.year, f.month, f.day, f.hour, f.minute);
  return text;
}

Checked<HourMinute> ParseHourMinute(std::string_view text) {
  const auto fail = [&] {
    return Fail<HourMinute>(fmt::format(
        "HOUR: expected an hour 0 … 24 or HOUR:MIN (00:00 … 23:59), got {}", Quote(text)));
  };
  HourMinute hm;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    // Digits accepts leading zeros, so "007" would pass as 7; the length test refuses it. On
    // success the minute keeps its −1, which marks a whole-hour reading all the way to the chart.
    if (!Digits(text, 24, hm.hour) || text.size() > 2) return fail();
    return {hm, ""};
  }
  const std::string_view hour = text.substr(0, colon);
  const std::string_view minute = text.substr(colon + 1);
  // Only the first colon splits the text, so a second one lands in the minute part and fails
  // there. "9:05" is accepted, "9:5" is not.
  if (hour.size() > 2 || !Digits(hour, 24, hm.hour)) return fail();
  // The limit is 99 rather than 59 so that minutes 60 to 99 reach the next test and get a message
  // of their own.
  if (minute.size() != 2 || !Digits(minute, 99, hm.minute)) return fail();
  if (hm.minute > 59) {
    return Fail<HourMinute>(
        fmt::format("HOUR: minutes {} are outside 0 … 59 in {}", hm.minute, Quote(text)));
  }
  // 24 was let through above for the same reason: "24:00" is told what the bare 24 means instead
  // of getting the general message.
  if (hm.hour == 24) {
    return Fail<HourMinute>(fmt::format(
        "HOUR: {} — with minutes the hour is 0 … 23 (24 alone is the 子 hour of the same date)",
        Quote(text)));
  }
  return {hm, ""};
}

Checked<double> ParseLongitude(std::string_view text) {
  const auto fail = [&] {
    return Fail<double>(
        fmt::format("longitude: expected degrees east such as 87.6, 87.6E, 74W or 121°28'E, got {}",
                    Quote(text)));
  };
  // The sign is taken off the front and the hemisphere letter off the back, then degrees, minutes
  // and seconds are eaten from the left. For "121°28'E" that leaves 121 and 28, so 121 + 28/60 =
  // 121.4667 degrees.
  std::string_view rest = text;
  double sign = 1;
  bool signed_ = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    sign = rest.front() == '-' ? -1 : 1;
    signed_ = true;
    rest.remove_prefix(1);
  }
  // The hemisphere letter at the end.
  bool hemisphere = false;
  if (!rest.empty()) {
    const char last = rest.back();
    if (last == 'E' || last == 'e' || last == 'W' || last == 'w') {
      hemisphere = true;
      if (last == 'W' || last == 'w') sign = -1;
      rest.remove_suffix(1);
    }
  }
  // The letter has overwritten the sign by now, so "-74E" would silently become 74 east if it were
  // not refused here.
  if (signed_ && hemisphere) {
    return Fail<double>(
        fmt::format("longitude: {} has both a sign and E or W; give one of them", Quote(text)));
  }
  // Degrees, then optionally ° and minutes ' (or ′) and seconds " (or ″).
  const std::size_t degreesEnd = rest.find_first_not_of("0123456789.");
  double degrees = 0, minutes = 0, seconds = 0;
  // An empty text, or one that does not begin with a number, gives an empty piece here, which
  // Decimal refuses.
  if (!Decimal(rest.substr(0, degreesEnd), degrees)) return fail();
  rest.remove_prefix(degreesEnd == std::string_view::npos ? rest.size() : degreesEnd);
  if (!rest.empty()) {
    // Whatever follows the degrees has to start with a degree sign, so "87.6 " and "87x" are
    // refused.
    if (!Eat(rest, {"°", "º"})) return fail();
    if (!rest.empty()) {
      const std::size_t end = rest.find_first_not_of("0123456789.");
      if (end == 0 || !Decimal(rest.substr(0, end), minutes)) return fail();
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
      // The mark after the minutes is required: "121°28" is refused, while "121°" alone is fine.
      if (!Eat(rest, {"'", "′"})) return fail();
      if (!rest.empty()) {
        const std::size_t secondsEnd = rest.find_first_not_of("0123456789.");
        if (secondsEnd == 0 || !Decimal(rest.substr(0, secondsEnd), seconds)) return fail();
        rest.remove_prefix(secondsEnd == std::string_view::npos ? rest.size() : secondsEnd);
        if (!Eat(rest, {"\"", "″"}) || !rest.empty()) return fail();
      }
    }
    // Degrees need no such test, because the range check on the sum below covers them.
    if (minutes >= 60 || seconds >= 60) {
      return Fail<double>(
          fmt::format("longitude: minutes and seconds of arc are below 60 in {}", Quote(text)));
    }
  }
  const double value = sign * (degrees + minutes / 60 + seconds / 3600);
  // Checked after the parts are joined, so 180°1' (180.0167) is refused although its degrees alone
  // are in range. In this negated form a NaN would be refused as well.
  if (!(std::fabs(value) <= 180)) {
    return Fail<double>(fmt::format("longitude: {} is outside −180 … 180 degrees", Quote(text)));
  }
  // "0W" and "-0" come out as negative zero, which equals 0 and is replaced by plain 0.0 here.
  return {value == 0 ? 0.0 : value, ""};
}

Checked<int> ParseUtcOffset(std::string_view text) {
  const auto fail = [&] {
    return Fail<int>(fmt::format(
        "time zone: expected an offset such as +08:00 or -05:30 (−12:00 … +14:00), got {}",
        Quote(text)));
  };
  // The sign is required.
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return fail();
  const int sign = text.front() == '-' ? -1 : 1;
  std::string_view rest = text.substr(1);
  int hours = 0, minutes = 0;
  const std::size_t colon = rest.find(':');
  if (colon != std::string_view::npos) {
    // With a colon the form is exactly two digits on each side, so "+8:00" is refused although
    // "+8" is accepted below.
    if (colon != 2 || !Digits(rest.substr(0, 2), 99, hours) || rest.size() != 5 ||
        !Digits(rest.substr(3), 99, minutes))
      return fail();
  } else if (rest.size() == 4) {
    if (!Digits(rest.substr(0, 2), 99, hours) || !Digits(rest.substr(2), 99, minutes))
      return fail();
  } else if (rest.size() == 1 || rest.size() == 2) {
    if (!Digits(rest, 99, hours)) return fail();
  } else {
    return fail();
  }
  // The sign is applied to the whole sum, so "-00:30" gives -1800; a sign kept on the hours alone
  // would be lost with zero hours.
  const int seconds = sign * (hours * 3600 + minutes * 60);
  // The limits apply to the sum: "+14:30" is 52200 seconds, above the 50400 of +14:00, and is
  // refused.
  if (minutes > 59 || seconds < -12 * 3600 || seconds > 14 * 3600) return fail();
  return {seconds, ""};
}

Checked<SolarTime> ParseSolarTime(std::string_view text) {
  if (text == "mean") return {SolarTime::kMean, ""};
  if (text == "true") return {SolarTime::kTrue, ""};
  return Fail<SolarTime>(fmt::format("solar time: expected mean or true, got {}", Quote(text)));
}

// Fold::kNone cannot be typed; it is what a reading keeps when the fold text is empty.
Checked<Fold> ParseFold(std::string_view text) {
  if (text == "earlier") return {Fold::kEarlier, ""};
  if (text == "later") return {Fold::kLater, ""};
  return Fail<Fold>(fmt::format("fold: expected earlier or later, got {}", Quote(text)));
}

Checked<ZiHour> ParseZiHour(std::string_view text) {
  if (text == "same-day") return {ZiHour::kSameDay, ""};
  if (text == "next-day") return {ZiHour::kNextDay, ""};
  return Fail<ZiHour>(fmt::format("zi: expected same-day or next-day, got {}", Quote(text)));
}

Checked<BirthReading> ParseBirthReading(const BirthTexts& texts) {
  // Starts from the defaults, and an empty optional text leaves its default alone. The parts are
  // checked in a fixed order and the first failure is the one reported.
  BirthReading r;
  // Returns an empty string on success, otherwise the message.
  const auto integer = [](std::string_view name, std::string_view text, int min, int max,
                          int& value) -> std::string {
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    int magnitude = 0;
    // "-0" is refused, so year 0 has one spelling.
    if (!Digits(digits, 99999, magnitude) || (negative && magnitude == 0)) {
      return fmt::format("{}: expected an integer from {} to {}, got {}", name, min, max,
                         Quote(text));
    }
    value = negative ? -magnitude : magnitude;
    if (value < min || value > max) {
      return fmt::format("{}: expected an integer from {} to {}, got {}", name, min, max,
                         Quote(text));
    }
    return "";
  };
  std::string message = integer("YEAR", texts.year, -999, 9999, r.year);
  if (message.empty()) message = integer("MONTH", texts.month, 1, 12, r.month);
  if (message.empty()) message = integer("DAY", texts.day, 1, 31, r.day);
  if (!message.empty()) return Fail<BirthReading>(message);
  // The ranges above let through days such as 31 April, so the date as a whole is tested against
  // the calendar.
  if (!IsCivilDate(r.year, r.month, r.day)) {
    if (r.year == 1582 && r.month == 10 && r.day >= 5 && r.day <= 14) {
      return Fail<BirthReading>(fmt::format(
          "DAY: 1582-10-{:02} does not exist (the calendar went from 1582-10-04 to 1582-10-15)",
          r.day));
    }
    // The days dropped in October 1582 were answered above, so the month is enough to choose the
    // name: 1582-09-31 is called Julian, 1582-11-31 Gregorian.
    return Fail<BirthReading>(
        fmt::format("DAY: {}-{:02}-{:02} does not exist in the {} calendar", r.year, r.month, r.day,
                    r.year < 1582 || (r.year == 1582 && r.month < 10) ? "Julian" : "Gregorian"));
  }
  const Checked<HourMinute> hm = ParseHourMinute(texts.hour);
  if (!hm) return Fail<BirthReading>(hm.message);
  r.hour = hm.value->hour;
  r.minute = hm.value->minute;
  if (!texts.zone.empty()) {
    // The lookup only checks the name. The reading keeps the text, and ResolveBirth looks the zone
    // up again.
    const Checked<BirthZone> zone = BirthZone::Find(texts.zone);
    if (!zone) return Fail<BirthReading>(zone.message);
    r.zone = texts.zone;
  }
  if (!texts.longitude.empty()) {
    const Checked<double> longitude = ParseLongitude(texts.longitude);
    if (!longitude) return Fail<BirthReading>(longitude.message);
    r.longitude = *longitude.value;
    // The default once a longitude is given; a solar-time text, handled next, may replace it.
    r.solarTime = SolarTime::kTrue;
  }
  if (!texts.solarTime.empty()) {
    const Checked<SolarTime> mode = ParseSolarTime(texts.solarTime);
    if (!mode) return Fail<BirthReading>(mode.message);
    // This test relies on the longitude having been parsed already, so the two blocks keep this
    // order.
    if (!r.longitude) {
      return Fail<BirthReading>(
          "solar time: local solar time needs the birthplace's longitude; give it too");
    }
    r.solarTime = *mode.value;
  }
  if (!texts.fold.empty()) {
    const Checked<Fold> fold = ParseFold(texts.fold);
    if (!fold) return Fail<BirthReading>(fold.message);
    // Kept without asking whether the reading is a repeated one; ResolveBirth consults it only
    // when the zone has the reading twice.
    r.fold = *fold.value;
  }
  if (!texts.zi.empty()) {
    const Checked<ZiHour> zi = ParseZiHour(texts.zi);
    if (!zi) return Fail<BirthReading>(zi.message);
    r.zi = *zi.value;
  }
  return {r, ""};
}

bool IsPlainReading(const BirthReading& r) {
  // The fold is not looked at: with no zone named the offset is a fixed one, under which no
  // reading occurs twice.
  return r.minute < 0 && r.zone.empty() && !r.longitude && r.zi == ZiHour::kSameDay;
}

Checked<ResolvedBirth> ResolveBirth(const BirthReading& reading, CalendarModel model) {
  // A default BirthZone stands for Beijing civil time, so no lookup is made for an empty name.
  if (reading.zone.empty()) return ResolveBirth(reading, BirthZone(), model);
  const Checked<BirthZone> zone = BirthZone::Find(reading.zone);
  if (!zone) return Fail<ResolvedBirth>(zone.message);
  return ResolveBirth(reading, *zone.value, model);
}

Checked<ResolvedBirth> ResolveBirth(const BirthTexts& texts, CalendarModel model) {
  const Checked<BirthReading> reading = ParseBirthReading(texts);
  if (!reading) return Fail<ResolvedBirth>(reading.message);
  return ResolveBirth(*reading.value, model);
}

Checked<ResolvedBirth> ResolveBirth(const BirthReading& reading, const BirthZone& zone,
                                    CalendarModel model) {
  using std::chrono::seconds;
  // The typed reading becomes seconds on the zone's own clock, the offset in force turns them into
  // UTC seconds, and every other reading is derived from that instant. The fields of the chart's
  // moment are then chosen, and last the caption is put together.
  ResolvedBirth b;
  b.reading = reading;
  // The zone passed in decides, so the stored reading takes its name even if the caller's reading
  // named another.
  b.reading.zone = zone.name();
  // Missing minutes count as the full hour when the instant is computed; moment.exact below
  // records that they were not typed.
  const int minute = reading.minute < 0 ? 0 : reading.minute;
  // Seconds of the typed reading from 1970-01-01 00:00 of the same clock; the date is one of
  // the calendar in force (Julian before 1582-10-15), counted through its Julian day number.
  const auto jdn = static_cast<std::int64_t>(
      std::ceil(Date2JDE(CivilTime::FromFields(reading.year, reading.month, reading.day))));
  // 1970-01-02 09:30 gives 86400 + 32400 + 1800 = 120600. Hour 24 lands on the midnight that ends
  // the typed date. The sum needs 64 bits: year −999 is more than 90 thousand million seconds
  // before the epoch.
  const std::int64_t local =
      (jdn - kUnixEpochJdn) * 86400 + std::int64_t{reading.hour} * 3600 + minute * 60;

  if (const tz::Zone* tzZone = ZoneAccess::Zone(zone)) {
    using Kind = tz::LocalPeriods::Kind;
    // The lookup goes by local clock seconds, not UTC; this is what lets it report a reading that
    // was skipped or that occurred twice.
    tz::LocalPeriods info = tz::TzDatabase().At(*tzZone, local);
    // Points into info, which therefore has to outlive its use. The first period serves both the
    // ordinary case and the earlier fold.
    tz::Period* in_force = &info.first;
    if (info.kind == Kind::kNonexistent) {
      const auto clock = [&](const tz::Period& i) {
        // The end of the first period is the instant of the change; adding each period's offset
        // gives the clock before and after it. A change at 18:00 UTC from +08:00 to +09:00 reads
        // 02:00 and 03:00.
        const std::int64_t s = info.first.end + i.offset;
        // The remainder of a negative number is negative in C++, so a day is added for instants
        // before 1970: -3600 becomes 82800, which is 23:00.
        const std::int64_t ofDay = ((s % 86400) + 86400) % 86400;
        return fmt::format("{:02d}:{:02d}", ofDay / 3600, ofDay / 60 % 60);
      };
      return Fail<ResolvedBirth>(
          fmt::format("{} does not exist in {}: the clocks went from {} to {} (UTC{} to UTC{})",
                      TypedReading(reading), zone.name(), clock(info.first), clock(info.second),
                      FormatUtcOffset(info.first.offset), FormatUtcOffset(info.second.offset)));
    }
    if (info.kind == Kind::kAmbiguous) {
      // Without a fold there is no ground for choosing one of the two instants, so both are named
      // and the reading is refused.
      if (reading.fold == Fold::kNone) {
        return Fail<ResolvedBirth>(fmt::format(
            "{} happened twice in {}: at UTC{} ({}) and again at UTC{} ({}); pick one with "
            "--fold earlier or --fold later",
            TypedReading(reading), zone.name(), FormatUtcOffset(info.first.offset),
            info.first.abbreviation, FormatUtcOffset(info.second.offset),
            info.second.abbreviation));
      }
      if (reading.fold == Fold::kLater) in_force = &info.second;
    }
    b.offsetSeconds = in_force->offset;
    b.daylightSaving = in_force->daylightSaving;
    b.saveSeconds = in_force->save;
    b.abbreviation = std::move(in_force->abbreviation);
  } else {
    // Daylight saving, its amount and the abbreviation keep their empty defaults for a fixed
    // offset.
    b.offsetSeconds = ZoneAccess::FixedOffset(zone);
  }
  // 08:00 on 1970-01-01 at +08:00 is 28800 − 28800 = 0, the epoch itself.
  b.utcSeconds = local - b.offsetSeconds;
  // The whole count goes in as the seconds field of the epoch date, so it may be negative or far
  // above 59.
  b.utc = CivilTime::FromFields(1970, 1, 1, 0, 0, b.utcSeconds);
  b.beijing = b.utc.Plus(seconds{kBeijingOffset});
  // Taking the saving off the offset gives standard time: +09:00 with 3600 saved reads as UTC + 8
  // h. Without a positive saving this stays empty, and later code takes that to mean the typed
  // reading can be used as it is.
  if (b.saveSeconds > 0) b.standard = b.utc.Plus(seconds{b.offsetSeconds - b.saveSeconds});

  if (reading.longitude) {
    const double jdUT = kUnixEpochJd + static_cast<double>(b.utcSeconds) / 86400;
    b.equationOfTime = EquationOfTime(jdUT, model);
    // Four minutes of time for each degree east.
    const auto meanShift = std::chrono::nanoseconds{std::llround(*reading.longitude * 240e9)};
    // Counted from UTC, not from the zone's clock, so the zone's offset and daylight saving do not
    // enter. 87.6° east gives 87.6 × 240 = 21024 seconds, or 5 h 50 min 24 s.
    b.meanSolar = b.utc.Plus(meanShift);
    b.trueSolar = b.meanSolar->Plus(std::chrono::nanoseconds{std::llround(b.equationOfTime * 1e9)});
  }

  // The moment the chart reads.
  if (reading.longitude || b.standard) {
    // A longitude takes precedence over the standard-time reading. Any mode but kMean is read as
    // true solar time; the caption below makes the same test, and the two have to agree or the
    // text would name a reading the chart did not use.
    const CivilFields f = !reading.longitude                        ? b.standard->Fields()
                          : reading.solarTime == SolarTime::kMean ? b.meanSolar->Fields()
                                                                  : b.trueSolar->Fields();
    b.moment.year = f.year;
    b.moment.month = f.month;
    b.moment.day = f.day;
    b.moment.hour = f.hour;
    b.moment.minute = f.minute;
  } else {
    // The typed fields are copied directly rather than taken from the instant, which keeps hour 24
    // on its typed date.
    b.moment.year = reading.year;
    b.moment.month = reading.month;
    b.moment.day = reading.day;
    b.moment.hour = reading.hour;
    b.moment.minute = minute;
  }
  b.moment.beijing = b.beijing;
  // Lets the chart tell a typed "9:00" from a bare "9", which both have minute 0 here.
  b.moment.exact = reading.minute >= 0;
  b.moment.zi = reading.zi;

  // The caption: the reading typed, then the readings used.
  AppendChineseReading(b.caption.moment, reading.year, reading.month, reading.day, reading.hour,
                       reading.minute);
  std::string place;
  if (zone.named()) {
    // A fixed offset is written from its seconds, not from the typed name, so "+8" and "+0800"
    // both show as "UTC+08:00".
    if (ZoneAccess::Zone(zone) == nullptr) {
      place = "UTC";
      AppendUtcOffset(place, b.offsetSeconds);
    } else {
      place = zone.name();
      place += ' ';
      place += OffsetWithAbbreviation(b.offsetSeconds, b.abbreviation);
    }
    if (b.daylightSaving) {
      place += ' ';
      place += text::kDaylightSaving;
    }
  }
  if (reading.longitude) {
    if (!place.empty()) place += ' ';
    place += ChineseLongitude(*reading.longitude);
  }
  // Four is the most there can be: the place, the Beijing reading, one solar or standard reading,
  // and the day-turn note.
  b.caption.readings.reserve(4);
  if (!place.empty()) b.caption.readings.push_back(std::move(place));
  // With no zone named the typed reading is already Beijing time, so it is not repeated.
  if (zone.named()) b.caption.readings.push_back(NamedReading(text::kBeijingTime, b.beijing));
  if (reading.longitude) {
    const bool mean = reading.solarTime == SolarTime::kMean;
    b.caption.readings.push_back(NamedReading(mean ? text::kMeanSolarTime : text::kTrueSolarTime,
                                              mean ? *b.meanSolar : *b.trueSolar));
  } else if (b.standard) {
    // Listed only without a longitude, since with one the solar reading decides the day and hour
    // instead.
    b.caption.readings.push_back(NamedReading(text::kStandardTime, *b.standard));
  }
  if (reading.zi == ZiHour::kNextDay) {
    std::string turn = "23";
    turn += text::kOClock;
    turn += text::kDayTurns;
    b.caption.readings.push_back(std::move(turn));
  }
  return {std::move(b), ""};
}

}  // namespace yaoyuan
