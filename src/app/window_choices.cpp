// SPDX-License-Identifier: MIT
#include "app/window_choices.hpp"

#include <QCoreApplication>
#include <QSettings>

#include "astro/almanac.hpp"
#include "birth/birth.hpp"

namespace yaoyuan {
namespace {

// The settings keys of the birth choice.
const QString kBirthMinute = QStringLiteral("birth/minute");
const QString kBirthZone = QStringLiteral("birth/zone");
const QString kBirthLongitude = QStringLiteral("birth/longitude");
const QString kBirthSolarTime = QStringLiteral("birth/solar_time");
const QString kBirthFold = QStringLiteral("birth/fold");
const QString kBirthZi = QStringLiteral("birth/zi");

// The panel's reading under the birth choice, as a chart command line types it.
BirthTexts TextsOf(int year, int month, int day, int hour, const BirthChoice& birth) {
  // A negative minute means none was chosen, and the hour then stands alone. Hour 2 gives "2"
  // without a minute, "2:05" with minute 5 and "2:30" with minute 30.
  std::string time = std::to_string(hour);
  if (birth.minute >= 0) {
    time += birth.minute < 10 ? ":0" : ":";
    time += std::to_string(birth.minute);
  }
  return {std::to_string(year), std::to_string(month), std::to_string(day), time,    birth.zone,
          birth.longitude,      birth.solarTime,       birth.fold,          birth.zi};
}

// "1986年5月4日2点30分": the reading as the panel and the choice give it.
std::string TypedReading(int year, int month, int day, int hour, int minute) {
  std::string text = std::to_string(year) + "年" + std::to_string(month) + "月" +
                     std::to_string(day) + "日" + std::to_string(hour) + "点";
  if (minute >= 0) text += std::to_string(minute) + "分";
  return text;
}

// Reads the stored choice as a unit: an unusable minute is merely skipped, but one bad text below
// discards everything, the minute included.
BirthChoice LoadBirthChoice(QSettings& settings) {
  BirthChoice birth;
  bool ok = false;
  const int minute = settings.value(kBirthMinute).toInt(&ok);
  // A missing or non-numeric entry leaves ok false, so the default minute stays; without that test
  // it would read as 0, which is a real minute.
  if (ok && minute >= 0 && minute <= 59) birth.minute = minute;
  birth.zone = settings.value(kBirthZone).toString().toStdString();
  birth.longitude = settings.value(kBirthLongitude).toString().toStdString();
  birth.solarTime = settings.value(kBirthSolarTime).toString().toStdString();
  birth.fold = settings.value(kBirthFold).toString().toStdString();
  birth.zi = settings.value(kBirthZi).toString().toStdString();
  // Only the values the dialog writes; anything else (a zone the tz database no longer has)
  // is no choice at all rather than part of one.
  const bool known = (birth.solarTime.empty() || birth.solarTime == "mean") &&
                     (birth.fold.empty() || birth.fold == "earlier" || birth.fold == "later") &&
                     (birth.zi.empty() || birth.zi == "next-day") &&
                     (birth.solarTime.empty() || !birth.longitude.empty()) &&
                     (birth.fold.empty() || !birth.zone.empty());
  // The trial parse uses a plain date and hour, noon on 2000-01-01, so that a refusal comes from
  // the choice and not from the date. A solar time without a longitude, or a fold without a zone,
  // has already made known false.
  if (!known || !ParseBirthReading(TextsOf(2000, 1, 1, 12, birth))) return {};
  return birth;
}

void SaveBirthChoice(QSettings& settings, const BirthChoice& birth) {
  // An empty value removes its key; otherwise a zone saved earlier would come back at the next
  // load.
  const auto keep = [&settings](const QString& key, const std::string& value) {
    if (value.empty()) {
      settings.remove(key);
    } else {
      settings.setValue(key, QString::fromStdString(value));
    }
  };
  // Minute 0 is stored like any other, since only a negative one means no choice.
  if (birth.minute >= 0) {
    settings.setValue(kBirthMinute, birth.minute);
  } else {
    settings.remove(kBirthMinute);
  }
  keep(kBirthZone, birth.zone);
  keep(kBirthLongitude, birth.longitude);
  keep(kBirthSolarTime, birth.solarTime);
  keep(kBirthFold, birth.fold);
  keep(kBirthZi, birth.zi);
}

}  // namespace

// Joins the parts that are set, in a fixed order. Minute 30, zone Asia/Shanghai and longitude
// 121.5 give "30分，Asia/Shanghai，经度121.5，真太阳时". A choice with nothing set gives an empty label.
std::string BirthChoiceLabel(const BirthChoice& birth) {
  std::string label;
  const auto add = [&label](const std::string& part) {
    if (!label.empty()) label += "，";
    label += part;
  };
  if (birth.minute >= 0) add(std::to_string(birth.minute) + "分");
  if (!birth.zone.empty()) add(birth.zone);
  if (!birth.longitude.empty()) {
    add("经度" + birth.longitude);
    // The solar time is named only beside a longitude, and anything other than "mean" counts as
    // true solar time.
    add(birth.solarTime == "mean" ? "平太阳时" : "真太阳时");
  }
  if (!birth.zone.empty() && !birth.fold.empty()) {
    add(birth.fold == "earlier" ? "重复时取前一次" : "重复时取后一次");
  }
  if (birth.zi == "next-day") add("23点换日");
  return label;
}

std::string WindowTitle(const BirthChoice& shown, const BirthChoice& next) {
  // An empty label would leave a gap in the two-part title, so the choice with nothing set is
  // given a name of its own here.
  const auto named = [](const BirthChoice& birth) {
    return birth.None() ? std::string("北京时间整点") : BirthChoiceLabel(birth);
  };
  if (shown == next) return shown.None() ? "曜垣" : "曜垣 — " + named(shown);
  // An opened entry's chart (or one the new choice could not place yet): both are said.
  return "曜垣 — 本盘：" + named(shown) + "；下一盘：" + named(next);
}

// QSettings objects built without names take them from the application, so call this before
// creating one.
void UseYaoyuanSettings() {
  QCoreApplication::setOrganizationName(QStringLiteral("yaoyuan"));
  QCoreApplication::setApplicationName(QStringLiteral("yaoyuan"));
}

// The year, the script and the birth choice are checked separately, so one bad entry falls back to
// its default without costing the others.
WindowChoices LoadWindowChoices(QSettings& settings) {
  WindowChoices choices;
  bool ok = false;
  const int year = settings.value(QStringLiteral("reading/year")).toInt(&ok);
  // These limits match the year dialog's range. Year 0 lies inside it, so ok, and not the number,
  // tells whether a year was stored.
  if (ok && year >= -999 && year <= 9999) choices.limitsYear = year;
  const std::optional<text::Script> script =
      text::ParseScript(settings.value(QStringLiteral("reading/script")).toString().toStdString());
  if (script) choices.script = *script;
  choices.birth = LoadBirthChoice(settings);
  return choices;
}

void SaveWindowChoices(QSettings& settings, const WindowChoices& choices) {
  if (choices.limitsYear) {
    settings.setValue(QStringLiteral("reading/year"), *choices.limitsYear);
  } else {
    // No reading year is stored as an absent key, which the loader reads back as none.
    settings.remove(QStringLiteral("reading/year"));
  }
  settings.setValue(QStringLiteral("reading/script"),
                    QString::fromUtf8(text::ScriptName(choices.script).data()));
  SaveBirthChoice(settings, choices.birth);
}

// Checks only the two texts that are typed freely, the zone before the longitude, so if both are
// wrong only the zone is reported. An empty result means neither is at fault.
std::string BirthChoiceProblem(const BirthChoice& birth) {
  // Said once, in Chinese: the birth layer's own reason is the same refusal in English.
  if (!birth.zone.empty() && !BirthZone::Find(birth.zone)) {
    return "时区“" + birth.zone +
           "”不认识：请填时区名，如 Asia/Shanghai（可在列表里输入几个字母查找），"
           "或 -12:00 至 +14:00 的时差，如 +08:00。";
  }
  if (!birth.longitude.empty() && !ParseLongitude(birth.longitude)) {
    return "经度“" + birth.longitude +
           "”不对：经度在 -180 至 180 度之间，东经为正，如 87.6、87.6E、74W、121°28'E"
           "（角分、角秒小于 60；正负号与 E、W 只用一种）。";
  }
  return {};
}

// Returns an empty string when the reading can be placed under the choice. Otherwise it looks for
// the cause in order: the choice's own texts, the hour with its minute, then a time the zone's
// clocks repeated or skipped.
std::string WindowBirthProblem(int year, int month, int day, int hour, const BirthChoice& birth) {
  if (birth.None()) return {};
  const BirthTexts texts = TextsOf(year, month, day, hour, birth);
  const Checked<BirthReading> reading = ParseBirthReading(texts);
  if (!reading) {
    // The choice is examined before the hour, since a mistyped zone would make the parse fail
    // whatever hour the panel holds.
    if (std::string problem = BirthChoiceProblem(birth); !problem.empty()) return problem;
    // Hour 24 with minute 30 arrives here as "24:30", which is refused, while 24 alone is a valid
    // hour.
    if (!ParseHourMinute(texts.hour)) {
      return "有分钟时，时须为 0 至 23 点（24 点是当日的子时，不带分钟）：请把时改为 0 至 23，"
             "或在“出生时间与地点…”里选整点。";
    }
    // The panel refuses its own bad dates before this; anything else is said as it stands.
    return reading.message;
  }
  if (ResolveBirth(*reading.value)) return {};
  // The zone's clocks skipped the reading, or showed it twice: with a fold picked both
  // instants exist.
  const std::string typed = TypedReading(year, month, day, hour, birth.minute);
  // Resolves the same reading once under each fold. If both succeed, the clock showed that time
  // twice: 1:30 on a night when clocks go back from UTC-4 to UTC-5 is first at UTC-4, then at
  // UTC-5. If not, the time is reported as skipped.
  BirthReading earlier = *reading.value;
  earlier.fold = Fold::kEarlier;
  BirthReading later = *reading.value;
  later.fold = Fold::kLater;
  const Checked<ResolvedBirth> first = ResolveBirth(earlier);
  const Checked<ResolvedBirth> second = ResolveBirth(later);
  if (first && second) {
    return typed + "在 " + texts.zone + " 出现了两次（时间拨回）：先是 UTC" +
           FormatUtcOffset(first.value->offsetSeconds) + "，后是 UTC" +
           FormatUtcOffset(second.value->offsetSeconds) +
           "。请在“出生时间与地点…”里选取前一次或后一次。";
  }
  return typed + "在 " + texts.zone + " 不存在：那天时间拨快，跳过了这个时刻（" +
         ResolveBirth(*reading.value).message + "）。";
}

// Builds the view in Simplified, marks the reading year if there is one, and converts to the
// chosen script last, so that every text goes through the same conversion.
ChartView WindowChartView(int year, int month, int day, int hour, std::string_view sex,
                          const WindowChoices& choices) {
  ChartView view;
  // With no birth choice the panel's numbers go straight to the chart, without being resolved to a
  // moment first.
  if (choices.birth.None()) {
    view = BuildChartView(year, month, day, hour, sex);
  } else {
    const Checked<ResolvedBirth> birth =
        ResolveBirth(TextsOf(year, month, day, hour, choices.birth));
    if (!birth) {
      // A birth that cannot be placed yields a view with just the reason in its centre. It returns
      // before the year's limits are marked, as there is no chart record to read them from.
      view.centre = WindowBirthProblem(year, month, day, hour, choices.birth);
      return InScript(std::move(view), choices.script);
    }
    Almanac almanac;
    view = BuildChartView(almanac, birth.value->moment, sex, birth.value->caption);
  }
  // The birth year passed on is the one typed in the panel, even when the resolved moment was used
  // for the chart.
  if (choices.limitsYear) MarkYearLimits(view, ReadYear(view.record, year, *choices.limitsYear));
  return InScript(std::move(view), choices.script);
}

// Every set of choices gets the default drawing options.
ChartDrawOptions WindowDrawOptions(const WindowChoices& /*choices*/) {
  return {};
}

}  // namespace yaoyuan
