// SPDX-License-Identifier: MIT
// The birth options of the command line, checked through the birth readings library.
#include "cli/birth_options.hpp"

#include <CLI/CLI.hpp>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "astro/almanac.hpp"
#include "cli/common.hpp"
#include "cli/place_option.hpp"

namespace yaoyuan::cli {

// The help text has to stay in step with the code: its closing sentence describes the shortcut at
// the top of BirthChartView, and its split between a whole hour and HOUR:MIN rests on the minute
// of -1 that Resolve sets.
const char* const kBirthRules =
    "Which reading decides what: the year and month pillars come from the birth instant "
    "against the solar terms, which are instants; the day pillar, the hour pillar (the 时辰) "
    "and the lunar date come from the local reading, its civil date taken through the Chinese "
    "calendar (defined in Beijing time). The typed reading is the civil time of --tz (Beijing "
    "civil time, UT+8 all year, when omitted); with --longitude the local reading is the local "
    "true solar time (or mean, --solar-time mean) there, else the typed reading itself with "
    "any daylight saving of --tz taken off (the zone's standard time: summer time moves the "
    "clocks, not the Sun; China's 1988 summer clocks at 11:30 are 10:30, the 巳 hour).\n"
    "The school's boundaries: for a whole hour the year turns at the start of the clock hour "
    "in which 立春 falls and the month on the civil date of each 节; with HOUR:MIN both turn at "
    "the exact instants. 23:00-24:00 is the 子 hour of its own date (--zi same-day, a 戊 "
    "day's 23:00 is 壬子) or of the next date (--zi next-day: the next day's 子 hour, day "
    "pillar and lunar date). Without --tz, --longitude, minutes and --zi every result is the "
    "plain Beijing-time chart.";

// The bounds repeat those Resolve passes to ParseInt; change both together.
const char* const kHourHelp = "Hour 0 … 24 (24 is the 子 hour of the same date), or HOUR:MIN";

// Binds each option to a field of `options` by reference, so that object must outlive the parsing
// of the command line. Values are stored as typed, without validators here; BirthSetting checks
// them later and takes an empty field to mean the option was not given.
void AddBirthOptions(CLI::App& command, BirthOptions& options) {
  command
      .add_option("--tz", options.tz,
                  "The zone whose civil time the reading is, with its historical daylight "
                  "saving (taken off for the day and hour): an IANA name (Asia/Shanghai, "
                  "Asia/Taipei, America/New_York …) or a fixed offset (+08:00, -05:30); "
                  "omitted: Beijing civil time, UT+8")
      ->type_name("ZONE");
  command
      .add_option("--fold", options.fold,
                  "A reading that the clocks repeated (set back): the earlier or the later "
                  "of its two instants")
      ->type_name("earlier|later");
  command
      .add_option("--longitude", options.longitude,
                  "The birthplace's longitude, degrees east positive: 87.6, 87.6E, 74W, "
                  "121°28'E; the day and hour then come from its local solar time")
      ->type_name("L");
  command
      .add_option("--solar-time", options.solarTime,
                  "With --longitude: true (the default: apparent solar time, mean solar time "
                  "plus the equation of time) or mean (UT + L/15 h)")
      ->type_name("mean|true");
  command
      .add_option("--zi", options.zi, "The day of 23:00-24:00: same-day (the default) or next-day")
      ->type_name("same-day|next-day");
  // Fills only the gaps: with --tz typed as well, the place still supplies the longitude, and the
  // other way round.
  command
      .add_option("--place", options.place,
                  "The birthplace by name (喀什, Ürümqi, Taipei, \"Springfield, US-IL\"; "
                  "`yaoyuan-cli places NAME` lists the matches): its longitude and zone stand "
                  "for --longitude and --tz unless given; a place in China takes Beijing "
                  "time, Asia/Shanghai")
      ->type_name("NAME");
}

// Rewrites a message of the birth readings library so that it names the option the user typed:
// "zi: …" becomes "--zi: …". A message that fits no case comes back unchanged.
std::string OptionMessage(const std::string& message) {
  static const std::pair<std::string_view, std::string_view> kPrefixes[] = {
      {"longitude: ", "--longitude: "}, {"solar time: ", "--solar-time: "},
      {"fold: ", "--fold: "},           {"zi: ", "--zi: "},
      {"time zone: ", "--tz: "},        {"unknown time zone", "--tz: unknown time zone"},
  };
  for (const auto& [from, to] : kPrefixes) {
    // With position 0, rfind tests the start of the message only, so a prefix that occurs later in
    // the text is not replaced.
    if (message.rfind(from, 0) == 0) return std::string(to) + message.substr(from.size());
  }
  // This phrase is looked for anywhere, since it does not open the message; the whole text is kept
  // behind "--tz: ".
  if (message.find("is the host's own setting") != std::string::npos) return "--tz: " + message;
  return message;
}

// Checks the options once, before any date is known, and keeps the parsed result for Resolve to
// reuse for each birth. A bad option throws UsageError.
BirthSetting::BirthSetting(const BirthOptions& typed, CalendarModel model, text::Script script)
    : model_(model) {
  BirthOptions options = typed;
  if (!typed.place.empty()) {
    place_ = FindPlaceOption(typed.place);
    if (options.tz.empty()) options.tz = place_->zone;
    // Written back as text because the place's longitude then passes through the same parser as a
    // typed one.
    if (options.longitude.empty()) options.longitude = fmt::format("{}", place_->longitude);
    placeCaption_ = PlaceCaption(*place_, script);
  }
  // The options' own checks, through a reading that is certainly valid.
  BirthTexts texts{
      "2000",       "1",       "1", "12", options.tz, options.longitude, options.solarTime,
      options.fold, options.zi};
  const Checked<BirthReading> reading = ParseBirthReading(texts);
  if (!reading) throw UsageError(OptionMessage(reading.message));
  // The date and hour in `base_` are placeholders (2000-1-1, 12) that Resolve overwrites; the
  // option values are what matter.
  base_ = *reading.value;
  if (!options.tz.empty()) {
    Checked<BirthZone> zone = BirthZone::Find(options.tz);
    if (!zone) throw UsageError(OptionMessage(zone.message));
    zone_ = std::move(*zone.value);
  }
  // Tests the completed options, not the typed ones, so --fold is accepted when the zone came from
  // --place.
  if (!options.fold.empty() && options.tz.empty()) {
    throw UsageError(
        "--fold: Beijing civil time repeats no reading; --fold goes with a --tz that has "
        "clock changes");
  }
  // Judged on the placeholder whole hour, so this says nothing about minutes; BirthChartView tests
  // those separately.
  plain_ = IsPlainReading(base_);
}

// Works on a copy of `base_`, so one setting can resolve many births, one after another.
ResolvedBirth BirthSetting::Resolve(int year, int month, int day, std::string_view hour) const {
  BirthReading reading = base_;
  reading.year = year;
  reading.month = month;
  reading.day = day;
  if (hour.find(':') == std::string_view::npos) {
    reading.hour = ParseInt("HOUR", hour, 0, 24);
    // -1 marks a whole hour and differs from minute 0: "13" gives 13 and -1, "13:00" gives 13 and
    // 0.
    reading.minute = -1;
  } else {
    const Checked<HourMinute> hm = ParseHourMinute(hour);
    if (!hm) throw UsageError(hm.message);
    reading.hour = hm.value->hour;
    reading.minute = hm.value->minute;
  }
  Checked<ResolvedBirth> birth = ResolveBirth(reading, zone_, model_);
  // This failure may concern an option, such as the zone or the fold, hence the renaming; the hour
  // message above is passed on as it is.
  if (!birth) throw UsageError(OptionMessage(birth.message));
  if (place_) {
    std::vector<std::string>& lines = birth.value->caption.readings;
    lines.insert(lines.begin(), placeCaption_);
  }
  return std::move(*birth.value);
}

// On the plain route `placed` is left untouched, so a caller that passes an empty optional can
// tell from it whether a birth was resolved.
ChartView BirthChartView(const BirthSetting& setting, const BirthInput& input,
                         CalendarModel model, std::optional<ResolvedBirth>* placed) {
  if (setting.plain() && input.minute < 0) {
    return BuildChartView(input.year, input.month, input.day, input.hour, input.sex, model);
  }
  ResolvedBirth birth = setting.Resolve(input.year, input.month, input.day, input.hourText);
  Almanac almanac(model);
  ChartView view = BuildChartView(almanac, birth.moment, input.sex, birth.caption);
  // Moved only after the view is built, which reads the moment and the caption.
  if (placed) *placed = std::move(birth);
  return view;
}

// The keys come out in the order assigned here, as ordered_json keeps insertion order.
nlohmann::ordered_json BirthJson(const ResolvedBirth& b, const std::optional<place::Place>& place) {
  const BirthReading& r = b.reading;
  // The sign is written apart because the width of four would count it: year -5 gives "-0005", not
  // "-005".
  const std::string date = r.year < 0
                               ? fmt::format("-{:04d}-{:02d}-{:02d}", -r.year, r.month, r.day)
                               : fmt::format("{:04d}-{:02d}-{:02d}", r.year, r.month, r.day);
  // Rounds to one decimal: 12.34 becomes 123.4, then 123, then 12.3.
  const auto tenths = [](double seconds) { return std::round(seconds * 10) / 10; };
  nlohmann::ordered_json out;
  out["reading"] = fmt::format("{} {:02d}:{:02d}", date, r.hour, r.minute < 0 ? 0 : r.minute);
  // Tells a whole hour from a typed ":00", which the "reading" text shows alike.
  out["minutes"] = r.minute >= 0;
  out["zone"] = r.zone.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.zone);
  out["utc_offset"] = FormatUtcOffset(b.offsetSeconds);
  out["utc_offset_seconds"] = b.offsetSeconds;
  out["dst"] = b.daylightSaving;
  out["abbreviation"] = b.abbreviation;
  out["utc"] = FormatReading(b.utc.Fields());
  out["beijing"] = FormatReading(b.beijing.Fields());
  if (b.standard) out["standard"] = FormatReading(b.standard->Fields());
  // A reading with a longitude must arrive with both solar readings filled in, as they are
  // dereferenced without a test.
  if (r.longitude) {
    out["longitude"] = *r.longitude;
    out["solar_time"] = r.solarTime == SolarTime::kMean ? "mean" : "true";
    out["mean_solar"] = FormatReading(b.meanSolar->Fields());
    out["true_solar"] = FormatReading(b.trueSolar->Fields());
    out["equation_of_time"] = tenths(b.equationOfTime);
  }
  const BirthMoment& m = b.moment;
  const std::string localDate = m.year < 0
                                    ? fmt::format("-{:04d}-{:02d}-{:02d}", -m.year, m.month, m.day)
                                    : fmt::format("{:04d}-{:02d}-{:02d}", m.year, m.month, m.day);
  out["local"] = fmt::format("{} {:02d}:{:02d}", localDate, m.hour, m.minute);
  out["zi"] = m.zi == ZiHour::kNextDay ? "next-day" : "same-day";
  // Describes the named place itself; "longitude" and "zone" above may differ from it when typed
  // explicitly.
  if (place) out["place"] = BirthplaceJson(*place);
  return out;
}

}  // namespace yaoyuan::cli
