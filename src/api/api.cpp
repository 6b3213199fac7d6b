// SPDX-License-Identifier: MIT
// The library's public functions (include/yaoyuan/): each checks its input against the range
// it states, calls the core and copies the answer into the public records.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/calendar_model.hpp"
#include "astro/julian.hpp"
#include "astro/lunar.hpp"
#include "astro/lunar_inverse.hpp"
#include "astro/moon.hpp"
#include "astro/sun.hpp"
#include "chart/chart_square.hpp"
#include "chart/chart_text.hpp"
#include "chart/g12.hpp"
#include "ganzhi/gz.hpp"
#include "text/names.hpp"
#include "text/script.hpp"
#include "yaoyuan/yaoyuan.hpp"

namespace yaoyuan::api {

namespace {

// The civil years every function takes: the range the calendar is checked over.
constexpr int kFirstYear = -999;
constexpr int kLastYear = 9999;
// Lunar years reach one further back: lunar −1000 ends in civil −999.
constexpr int kFirstLunarYear = -1000;

// Both kDefault and a value that is no enumerator leave the switch and take kDefaultCalendar. The
// switch has no default label, so a compiler that checks enum switches can report an enumerator
// added later.
CalendarModel ModelOf(Calendar calendar) {
  switch (calendar) {
    case Calendar::kPublished:
      return CalendarModel::kPublished;
    case Calendar::kClassic:
      return CalendarModel::kClassic;
    case Calendar::kDefault:
      break;
  }
  return kDefaultCalendar;
}

// Pads only 0 to 9: 7 gives "07", 12 gives "12". A negative number goes through unpadded, because
// refusal messages also print dates whose day was never valid.
std::string Two(int n) { return (n < 10 && n >= 0 ? "0" : "") + std::to_string(n); }

// The year is not padded and keeps its sign, so year −5, month 3, day 7 reads "-5-03-07".
std::string DateText(int year, int month, int day) {
  return std::to_string(year) + "-" + Two(month) + "-" + Two(day);
}

// T appears only in the return type, so every caller has to name it. The value stays empty, which
// is what makes ok() false.
template <typename T>
Result<T> Failure(Error error, std::string message) {
  Result<T> result;
  result.error = error;
  result.message = std::move(message);
  return result;
}

// Leaves error at kNone and the message empty, so a result never carries both an answer and a
// reason.
template <typename T>
Result<T> Success(T value) {
  Result<T> result;
  result.value = std::move(value);
  return result;
}

// Why a year is refused, or kNone.
std::pair<Error, std::string> CheckYear(int year, int first = kFirstYear) {
  // Both ends are accepted. CivilDateOf passes its own first year, and the message quotes
  // whichever lower limit was used.
  if (year < first || year > kLastYear) {
    return {Error::kYearOutOfRange,
            "year " + std::to_string(year) + " is outside " + std::to_string(first) + " … " +
                std::to_string(kLastYear)};
  }
  return {Error::kNone, ""};
}

// Stops at the first refusal, in the order year, month, day. IsCivilDate therefore only sees a
// year and month already in range, and a bad day is never reported while the month is wrong too.
std::pair<Error, std::string> CheckCivilDate(int year, int month, int day) {
  if (auto refused = CheckYear(year); refused.first != Error::kNone) return refused;
  if (month < 1 || month > 12) {
    return {Error::kMonthOutOfRange, "month " + std::to_string(month) + " is not 1 … 12"};
  }
  if (!IsCivilDate(year, month, day)) {
    return {Error::kDayOutOfRange,
            DateText(year, month, day) + " is not a date of the calendar in force"};
  }
  return {Error::kNone, ""};
}

std::pair<Error, std::string> CheckMoment(int year, int month, int day, int hour) {
  if (auto refused = CheckCivilDate(year, month, day); refused.first != Error::kNone) {
    return refused;
  }
  // 24 is accepted as well as 0, so there are 25 valid readings. The hour goes to the core
  // unchanged and is not folded to 0 here.
  if (hour < 0 || hour > 24) {
    return {Error::kHourOutOfRange, "hour " + std::to_string(hour) + " is not 0 … 24"};
  }
  return {Error::kNone, ""};
}

std::pair<Error, std::string> CheckBirth(const BirthReading& birth) {
  if (auto refused = CheckMoment(birth.year, birth.month, birth.day, birth.hour);
      refused.first != Error::kNone) {
    return refused;
  }
  // The sex is compared as a whole UTF-8 string, so surrounding blanks or another spelling are
  // refused. An empty string passes and goes on to the core as it is.
  if (birth.sex != text::kMale && birth.sex != text::kFemale && !birth.sex.empty()) {
    return {Error::kUnknownSex, "sex \"" + birth.sex + "\" is not \"" + std::string(text::kMale) +
                                      "\", \"" + std::string(text::kFemale) + "\" or empty"};
  }
  return {Error::kNone, ""};
}

// The Julian day is stored exactly as received, while the fields stop at the second. Rebuilding an
// instant from the fields can therefore lose a fraction of a second that julian_day still has.
Instant InstantOf(double julianDay) {
  const CivilFields f = JDE2Date(julianDay).Fields();
  Instant instant;
  instant.julian_day = julianDay;
  instant.date = {f.year, f.month, f.day};
  instant.hour = f.hour;
  instant.minute = f.minute;
  instant.second = f.second;
  return instant;
}

// The core has a LunarDate of its own. Inside this namespace the bare name means the public
// record, so the core's type must be written with its namespace.
LunarDate LunarOf(const yaoyuan::LunarDate& lunar) {
  return {lunar.month, lunar.day, lunar.leap, lunar.text};
}

// Copies everything out of the view, so the public chart holds no reference to the core's record
// and may outlive it.
Chart ChartOf(const ChartView& view) {
  Chart chart;
  const Yaoyuan& record = view.record;
  chart.pillars = {record.Ygz, record.Mgz, record.Dgz, record.Hgz};
  chart.lunar = LunarOf(view.lunar);
  chart.life_branch = record.Mg;
  chart.body_branch = record.Sg;
  // The same index picks the branch name and the entries, so kPalaceBranches and view.palaces must
  // stay in one order, 亥 first.
  for (std::size_t i = 0; i < chart.palaces.size(); ++i) {
    chart.palaces[i].branch = std::string(kPalaceBranches[i]);
    chart.palaces[i].entries = view.palaces.At(i);
  }
  return chart;
}

}  // namespace

Result<LunarDate> LunarDateOf(int year, int month, int day, Calendar calendar) {
  // The binding names a local copy of the pair, so the message can be moved out of it into the
  // result.
  if (auto [error, message] = CheckCivilDate(year, month, day); error != Error::kNone) {
    return Failure<LunarDate>(error, std::move(message));
  }
  const yaoyuan::LunarDate lunar = GetLunar(year, month, day, ModelOf(calendar));
  // Month 0 is the core's sign that it found no lunar date, since real months are 1 … 12. It is
  // turned into an error here so that a caller never receives an empty date marked as a success.
  if (lunar.month == 0) {
    return Failure<LunarDate>(Error::kNoCalendar,
                              "no lunar date for " + DateText(year, month, day));
  }
  return Success(LunarOf(lunar));
}

Result<CivilDate> CivilDateOf(int lunarYear, int month, int day, bool leap, Calendar calendar) {
  // Only the year is checked here. Month, day and leap month depend on the lunar year itself, so
  // GetSolar judges them and its errors are translated below. Year 10000 gives "lunar year 10000
  // is outside -1000 … 9999".
  if (auto [error, message] = CheckYear(lunarYear, kFirstLunarYear); error != Error::kNone) {
    return Failure<CivilDate>(error, "lunar " + message);
  }
  const SolarResult found = GetSolar(lunarYear, month, day, leap, ModelOf(calendar));
  if (found.date) return Success(CivilDate{found.date->year, found.date->month, found.date->day});
  // Starting from kNoCalendar means the cases that only break need no assignment, and a failure
  // without a more exact reason is still reported as an error.
  Error error = Error::kNoCalendar;
  switch (found.error) {
    case SolarError::kMonthOutOfRange:
      error = Error::kMonthOutOfRange;
      break;
    case SolarError::kDayOutOfRange:
      error = Error::kDayOutOfRange;
      break;
    case SolarError::kNoLeapMonth:
      error = Error::kNoLeapMonth;
      break;
    case SolarError::kShortMonth:
      error = Error::kShortMonth;
      break;
    case SolarError::kNone:
    case SolarError::kNoCalendar:
      break;
  }
  // The core's own message is passed on, so its wording reaches the program that called the
  // library.
  return Failure<CivilDate>(error, found.message);
}

Result<Pillars> PillarsOf(int year, int month, int day, int hour, Calendar calendar) {
  if (auto [error, message] = CheckMoment(year, month, day, hour); error != Error::kNone) {
    return Failure<Pillars>(error, std::move(message));
  }
  const GanZhi p = NewGanZhi(year, month, day, hour, ModelOf(calendar));
  return Success(Pillars{p.YGZ, p.MGZ, p.DGZ, p.HGZ});
}

Result<std::vector<SolarTerm>> SolarTermsOf(int year, Calendar calendar) {
  if (auto [error, message] = CheckYear(year); error != Error::kNone) {
    return Failure<std::vector<SolarTerm>>(error, std::move(message));
  }
  // Keys 2 … 25 of the table of the year before: 小寒 … 冬至 of this year.
  std::vector<SolarTerm> terms;
  terms.reserve(text::kSolarTerms.size());
  // Key minus 2 is the index into the names: key 2 reads index 0 (小寒) and key 25 reads index 23
  // (冬至). For 2025 the instants come from table 2024, and for the first year, −999, from table
  // −1000.
  for (int key = 2; key <= 25; ++key) {
    SolarTerm term;
    term.name = std::string(text::kSolarTerms[static_cast<std::size_t>(key - 2)]);
    // The remainder brings a longitude of a full turn or more back into 0 … 359.
    term.longitude = SolarTermLongitude(key) % 360;
    term.instant = InstantOf(SolarTermJD(year - 1, key, ModelOf(calendar)));
    terms.push_back(std::move(term));
  }
  return Success(std::move(terms));
}

Result<std::vector<Instant>> NewMoonsOf(int year, Calendar calendar) {
  if (auto [error, message] = CheckYear(year); error != Error::kNone) {
    return Failure<std::vector<Instant>>(error, std::move(message));
  }
  std::vector<Instant> moons;
  for (double julianDay : NewMoonsOfYear(year, ModelOf(calendar)))
    moons.push_back(InstantOf(julianDay));
  return Success(std::move(moons));
}

Result<Chart> CastChart(const BirthReading& birth, Calendar calendar) {
  if (auto [error, message] = CheckBirth(birth); error != Error::kNone) {
    return Failure<Chart>(error, std::move(message));
  }
  // The view is a temporary that lives until the end of this statement, long enough for ChartOf to
  // copy from it.
  return Success(ChartOf(BuildChartView(birth.year, birth.month, birth.day, birth.hour,
                                        birth.sex, ModelOf(calendar))));
}

Result<ChartTexts> ChartTextsOf(const BirthReading& birth, Calendar calendar, Script script) {
  if (auto [error, message] = CheckBirth(birth); error != Error::kNone) {
    return Failure<ChartTexts>(error, std::move(message));
  }
  const text::Script inScript =
      script == Script::kTraditional ? text::Script::kHant : text::Script::kHans;
  // The view is converted once, before any text is taken from it, so the palaces, the centre and
  // the square agree in script. The legend is not part of the view and is asked for in the same
  // script separately.
  const ChartView view = InScript(BuildChartView(birth.year, birth.month, birth.day, birth.hour,
                                                 birth.sex, ModelOf(calendar)),
                                  inScript);
  ChartTexts texts;
  texts.palaces = view.texts;
  texts.centre = view.centre;
  texts.legend = LegendText(inScript);
  texts.square = ChartSquare(view);
  return Success(std::move(texts));
}

}  // namespace yaoyuan::api
