// SPDX-License-Identifier: MIT
// Typed birth readings: the parts' spellings, zones with their daylight saving from the tz
// database, fixed offsets, local mean and true solar time, and what reaches the chart.
#include "birth/birth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "astro/solar_time.hpp"

namespace yaoyuan {
namespace {

// The year is printed unpadded and the other fields with at least two digits, so expected strings
// must be written the same way, as in "1988-06-15 01:00:00".
std::string Show(const CivilTime& t) {
  const CivilFields f = t.Fields();
  char text[64];
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                f.minute, f.second);
  return text;
}

// A typed reading; the options not given stay empty.
BirthTexts T(std::string year, std::string month, std::string day, std::string hour,
             std::string zone = "", std::string longitude = "", std::string solarTime = "",
             std::string fold = "", std::string zi = "") {
  // The fields are filled by position and all come from strings, so a changed field order in
  // BirthTexts would still compile here and put texts in the wrong places.
  return {year, month, day, hour, zone, longitude, solarTime, fold, zi};
}

// Resolves a reading that the calling test expects to be accepted. A refusal is recorded with its
// message and an empty ResolvedBirth comes back, because gtest's ASSERT macros cannot be used in a
// function that returns a value.
ResolvedBirth Resolve(const BirthTexts& texts) {
  const Checked<ResolvedBirth> b = ResolveBirth(texts);
  EXPECT_TRUE(b) << b.message;
  return b ? *b.value : ResolvedBirth{};
}

// A minute of −1 means that only the hour was typed, which differs from a typed 0: "13" stays a
// whole hour, while "0:00" names a minute. In refused rows the hour is a filler and is not
// compared.
struct HourCase {
  const char* text;
  int hour, minute;  // minute −2: refused
};
TEST(BirthParts, HourWithOrWithoutMinutes) {
  // The rows fix the grammar: hour 24 passes only without minutes, minutes need exactly two ASCII
  // digits up to 59, and the hour may have one or two digits. Full-width digits are refused.
  const HourCase cases[] = {
      {"13", 13, -1},    {"0", 0, -1},     {"24", 24, -1}, {"13:05", 13, 5}, {"0:00", 0, 0},
      {"23:59", 23, 59}, {"07:30", 7, 30}, {"", 0, -2},    {"25", 0, -2},    {"-1", 0, -2},
      {"13:60", 0, -2},  {"24:00", 0, -2}, {"9:5", 0, -2}, {"1:2:3", 0, -2}, {"13:", 0, -2},
      {":30", 0, -2},    {"１３", 0, -2},  {"013", 0, -2}, {"13:5a", 0, -2},
  };
  for (const HourCase& c : cases) {
    const Checked<HourMinute> hm = ParseHourMinute(c.text);
    if (c.minute == -2) {
      EXPECT_FALSE(hm) << c.text;
      // rfind with start position 0 can match only at the beginning, so this checks that the
      // message starts with the field's name.
      EXPECT_EQ(hm.message.rfind("HOUR: ", 0), 0u) << hm.message;
    } else {
      ASSERT_TRUE(hm) << c.text << ": " << hm.message;
      EXPECT_EQ(hm.value->hour, c.hour) << c.text;
      EXPECT_EQ(hm.value->minute, c.minute) << c.text;
    }
  }
  EXPECT_NE(ParseHourMinute("13:60").message.find("minutes 60 are outside 0 … 59"),
            std::string::npos);
}

// East is positive and west negative. `degrees` is compared only when `ok` is true.
struct LongitudeCase {
  const char* text;
  double degrees;
  bool ok;
};
TEST(BirthParts, LongitudeSpellings) {
  // A direction is given by a sign or by a letter, not both, and it applies to the whole sum:
  // 73°59'W is −(73 + 59/60), about −73.983, not −73 + 59/60. Minutes and seconds must stay below
  // 60 and carry their marks.
  const LongitudeCase cases[] = {
      {"87.6", 87.6, true},
      {"87.6E", 87.6, true},
      {"87.6e", 87.6, true},
      {"74W", -74, true},
      {"-74.5", -74.5, true},
      {"+120", 120, true},
      {"121°28'E", 121 + 28.0 / 60, true},
      {"121°28′30″E", 121 + 28.0 / 60 + 30.0 / 3600, true},
      {"121°28'30\"E", 121 + 28.0 / 60 + 30.0 / 3600, true},
      {"73°59'W", -(73 + 59.0 / 60), true},
      {"121°E", 121, true},
      {"180", 180, true},
      {"180W", -180, true},
      {"0", 0, true},
      {"", 0, false},
      {"E", 0, false},
      {"181", 0, false},
      {"-180.5", 0, false},
      {"74WW", 0, false},
      {"-74W", 0, false},
      {"12°60'E", 0, false},
      {"12°30'60\"E", 0, false},
      {"87.6N", 0, false},
      {"1e2", 0, false},
      {"nan", 0, false},
      {"87,6", 0, false},
      {"121°28E", 0, false},
      {"1.2.3", 0, false},
  };
  for (const LongitudeCase& c : cases) {
    const Checked<double> l = ParseLongitude(c.text);
    EXPECT_EQ(bool(l), c.ok) << c.text << ": " << l.message;
    // EXPECT_EQ does not stop the test, so both conditions are needed: a text wrongly refused has
    // no value to read, and one wrongly accepted has no meaningful expected degrees.
    if (l && c.ok) {
      EXPECT_NEAR(*l.value, c.degrees, 1e-12) << c.text;
    }
  }
  EXPECT_NE(ParseLongitude("181").message.find("outside −180 … 180"), std::string::npos);
  EXPECT_NE(ParseLongitude("-74W").message.find("both a sign and E or W"), std::string::npos);
}

TEST(BirthParts, OffsetsAndModes) {
  // The sign is required and covers the minutes too: "-05:30" is −(5 × 3600 + 30 × 60) = −19800 s.
  // The accepted span is lopsided, with −12:00 and +14:00 passing while −13 and +14:30 fail. A
  // one-digit hour is taken alone but not before a colon.
  const struct {
    const char* text;
    int seconds;
    bool ok;
  } offsets[] = {
      {"+08:00", 28800, true}, {"-05:30", -19800, true}, {"+0800", 28800, true},
      {"+8", 28800, true},     {"-12:00", -43200, true}, {"+14:00", 50400, true},
      {"+14:30", 0, false},    {"-13", 0, false},        {"+08:60", 0, false},
      {"08:00", 0, false},     {"+8:00", 0, false},      {"+", 0, false},
  };
  for (const auto& c : offsets) {
    const Checked<int> o = ParseUtcOffset(c.text);
    EXPECT_EQ(bool(o), c.ok) << c.text;
    if (o && c.ok) {
      EXPECT_EQ(*o.value, c.seconds) << c.text;
    }
  }
  EXPECT_EQ(*ParseSolarTime("mean").value, SolarTime::kMean);
  EXPECT_EQ(*ParseSolarTime("true").value, SolarTime::kTrue);
  EXPECT_FALSE(ParseSolarTime("apparent"));
  EXPECT_EQ(*ParseFold("earlier").value, Fold::kEarlier);
  EXPECT_EQ(*ParseFold("later").value, Fold::kLater);
  EXPECT_FALSE(ParseFold("first"));
  EXPECT_EQ(*ParseZiHour("same-day").value, ZiHour::kSameDay);
  EXPECT_EQ(*ParseZiHour("next-day").value, ZiHour::kNextDay);
  EXPECT_FALSE(ParseZiHour("next"));
}

TEST(BirthZones, UnknownNamesSuggestCloseOnes) {
  const Checked<BirthZone> typo = BirthZone::Find("Asia/Shangai");
  ASSERT_FALSE(typo);
  EXPECT_NE(typo.message.find("unknown time zone \"Asia/Shangai\""), std::string::npos);
  EXPECT_NE(typo.message.find("Asia/Shanghai"), std::string::npos) << typo.message;
  // A bare city name and a name in the wrong letter case must both lead to the full database name
  // in the message.
  EXPECT_NE(BirthZone::Find("urumqi").message.find("Asia/Urumqi"), std::string::npos);
  EXPECT_NE(BirthZone::Find("asia/taipei").message.find("Asia/Taipei"), std::string::npos);
  EXPECT_FALSE(BirthZone::Find("Mars/Olympus_Mons"));
  EXPECT_FALSE(BirthZone::Find(""));
  // The host's own setting is no zone: the result would depend on the host.
  EXPECT_FALSE(BirthZone::Find("localtime"));
  EXPECT_TRUE(BirthZone::Find("Asia/Hong_Kong"));
  // Fixed offsets go through the same lookup as names, so an offset outside the accepted span is
  // refused here as well.
  EXPECT_TRUE(BirthZone::Find("+05:30"));
  EXPECT_FALSE(BirthZone::Find("+25:00"));
}

// Near misses of names of the tz database, each with the name it should suggest; names longer
// than any zone's are refused before any search.
TEST(BirthZones, NearMissesAreSuggestedAndOverlongNamesRefused) {
  const struct {
    std::string typed;
    const char* says;  // part of the message
  } cases[] = {
      {"Asia/Shanghaii", "did you mean Asia/Shanghai"},
      {"America/New_Yrok", "America/New_York"},  // two letters swapped: two edits
      {"Europe/Londn", "Europe/London"},
      {"Kolkata", "Asia/Kolkata"},  // the last part alone
      {"AMERICA/NEW_YORK", "did you mean America/New_York?"},
      {"right/America/Argentina/ComodRivadaviaX", "right/America/Argentina/ComodRivadavia"},
      // 10 letters more, at the edge of what is close for 42 bytes (a quarter of them), and 11.
      {"America/Argentina/ComodRivadavia" + std::string(10, 'x'),
       "did you mean America/Argentina/ComodRivadavia"},
      {"America/Argentina/ComodRivadavia" + std::string(11, 'x'),
       "(an IANA name such as Asia/Shanghai"},
      {std::string(64, 'x'), "(an IANA name such as Asia/Shanghai"},
      {std::string(65, 'x'), "time zone: a zone name is at most 64 bytes"},
      {"Asia/Shanghai" + std::string(52, ' '), "at most 64 bytes (an IANA name such as"},
      {std::string(1 << 20, 'A'), "at most 64 bytes (an IANA name such as Asia/Shanghai, or an "
                                  "offset such as +08:00), got 1048576 bytes"},
  };
  for (const auto& c : cases) {
    const std::string shown = c.typed.size() > 40 ? c.typed.substr(0, 40) + "…" : c.typed;
    const Checked<BirthZone> zone = BirthZone::Find(c.typed);
    ASSERT_FALSE(zone) << shown;
    EXPECT_NE(zone.message.find(c.says), std::string::npos) << shown << ": " << zone.message;
    EXPECT_LT(zone.message.size(), 200u) << shown;
  }
}

// The suggestions against the full edit distance over every name (the slow way, computed
// here): the bounded search must find the same names in the same order.
std::size_t FullEditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i)
    d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j)
    d[0][j] = j;
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                          d[i - 1][j - 1] + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
    }
  }
  return d[a.size()][b.size()];
}

std::string SlowSuggestion(const std::string& wanted, std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::vector<std::pair<std::size_t, std::string>> scored;
  for (const std::string& name : names) {
    const std::size_t slash = name.rfind('/');
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    scored.emplace_back(std::min(FullEditDistance(wanted, name), FullEditDistance(wanted, last)),
                        name);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::size_t limit = std::max<std::size_t>(2, wanted.size() / 4);
  std::string close;
  for (std::size_t k = 0; k < 3 && k < scored.size() && scored[k].first <= limit; ++k)
    close += (k > 0 ? ", " : "") + scored[k].second;
  return close;
}

TEST(BirthZones, BoundedSearchSuggestsWhatTheFullDistanceDoes) {
  const std::vector<std::string> names = ZoneNames();
  std::size_t checked = 0;
  for (std::size_t n = 0; n < names.size(); n += 23) {
    const std::string& name = names[n];
    const std::size_t mid = name.size() / 2;
    for (const std::string& typed :
         {name.substr(0, mid) + name.substr(mid + 1), name + "zz", std::string("x").append(name, 2),
          name.substr(0, mid) + "qq" + name.substr(mid + 2), name.substr(name.rfind('/') + 1) + "e"}) {
      const Checked<BirthZone> zone = BirthZone::Find(typed);
      if (zone) continue;  // an edit that made another zone's name
      bool caseOnly = false;
      for (const std::string& other : names) {
        if (FullEditDistance(typed, other) == 0) caseOnly = true;
      }
      if (caseOnly) continue;
      const std::string slow = SlowSuggestion(typed, names);
      const std::string want = slow.empty() ? "(an IANA name" : "did you mean " + slow + "?";
      EXPECT_NE(zone.message.find(want), std::string::npos)
          << typed << ": want " << want << ", got " << zone.message;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100u);
}

TEST(BirthZones, ChooserListsChinaFirst) {
  const std::vector<std::string> names = ZoneNames();
  // Stops the test on a short or empty list, before names[0] is read.
  ASSERT_GT(names.size(), 300u);
  EXPECT_EQ(names[0], "Asia/Shanghai");
  EXPECT_EQ(std::count(names.begin(), names.end(), "America/New_York"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "localtime"), 0);
  const auto taipei = std::find(names.begin(), names.end(), "Asia/Taipei");
  const auto abidjan = std::find(names.begin(), names.end(), "Africa/Abidjan");
  // In alphabetical order Africa/Abidjan would come before Asia/Taipei, so this holds only if
  // Taipei has been moved ahead. If Taipei were missing, its iterator would be end() and the check
  // would fail.
  EXPECT_LT(taipei, abidjan);
}

// Facts of the tz database: China's daylight saving of 1986 … 1991, New York's.
struct ZoneCase {
  BirthTexts typed;
  const char* utc;  // "" when refused
  int offsetSeconds;
  bool dst;
  const char* refusal;  // part of the message when refused
};
TEST(BirthZones, ReadingsBecomeInstants) {
  // For 1986-09-14 the clocks went back from 02:00 to 01:00, so 1:30 names two instants: at +09:00
  // it is 16:30 UTC the day before, at +08:00 17:30 UTC. Without a fold it is refused; "earlier"
  // takes the first and "later" the second. Hour 24 is the next day's midnight, hence 04:00 UTC on
  // 24 May for New York at −04:00.
  const ZoneCase cases[] = {
      {T("1988", "6", "15", "10", "Asia/Shanghai"), "1988-06-15 01:00:00", 32400, true, ""},
      {T("1988", "6", "15", "10"), "1988-06-15 02:00:00", 28800, false, ""},  // no zone: UT+8
      {T("1988", "1", "15", "10", "Asia/Shanghai"), "1988-01-15 02:00:00", 28800, false, ""},
      {T("1986", "5", "4", "1:59", "Asia/Shanghai"), "1986-05-03 17:59:00", 28800, false, ""},
      {T("1986", "5", "4", "3:00", "Asia/Shanghai"), "1986-05-03 18:00:00", 32400, true, ""},
      {T("1986", "5", "4", "2:30", "Asia/Shanghai"), "", 0, false,
       "1986-05-04 02:30 does not exist in Asia/Shanghai: the clocks went from 02:00 to 03:00"},
      {T("1988", "4", "17", "2", "Asia/Shanghai"), "", 0, false, "does not exist"},
      {T("1986", "9", "14", "1:30", "Asia/Shanghai"), "", 0, false,
       "happened twice in Asia/Shanghai: at UTC+09:00 (CDT) and again at UTC+08:00 (CST)"},
      {T("1988", "9", "11", "1:30", "Asia/Shanghai"), "", 0, false, "happened twice"},
      {T("1986", "9", "14", "1:30", "Asia/Shanghai", "", "", "earlier"), "1986-09-13 16:30:00",
       32400, true, ""},
      {T("1986", "9", "14", "1:30", "Asia/Shanghai", "", "", "later"), "1986-09-13 17:30:00", 28800,
       false, ""},
      {T("2020", "5", "23", "13", "America/New_York"), "2020-05-23 17:00:00", -14400, true, ""},
      {T("2020", "1", "23", "13", "America/New_York"), "2020-01-23 18:00:00", -18000, false, ""},
      {T("2020", "5", "23", "24", "America/New_York"), "2020-05-24 04:00:00", -14400, true, ""},
      {T("2020", "5", "23", "12:00", "+05:30"), "2020-05-23 06:30:00", 19800, false, ""},
      {T("2020", "5", "23", "12:00", "-05:30"), "2020-05-23 17:30:00", -19800, false, ""},
      // A Julian-calendar date stays that date.
      {T("1500", "3", "1", "12", "+08:00"), "1500-03-01 04:00:00", 28800, false, ""},
  };
  for (const ZoneCase& c : cases) {
    const Checked<ResolvedBirth> b = ResolveBirth(c.typed);
    const std::string what = c.typed.year + "-" + c.typed.month + "-" + c.typed.day + " " +
                             c.typed.hour + " " + c.typed.zone;
    if (std::string(c.utc).empty()) {
      ASSERT_FALSE(b) << what;
      EXPECT_NE(b.message.find(c.refusal), std::string::npos) << what << ": " << b.message;
      // A refused reading has no value, so it must not reach the checks below.
      continue;
    }
    ASSERT_TRUE(b) << what << ": " << b.message;
    EXPECT_EQ(Show(b.value->utc), c.utc) << what;
    EXPECT_EQ(b.value->offsetSeconds, c.offsetSeconds) << what;
    EXPECT_EQ(b.value->daylightSaving, c.dst) << what;
    // Beijing time here is UTC plus a fixed eight hours, even for a Shanghai reading under
    // daylight saving: 10:00 typed in June 1988 is 01:00 UTC and so 09:00.
    EXPECT_EQ(b.value->beijing, b.value->utc.Plus(std::chrono::hours{8})) << what;
  }
}

// Summer time moves the clocks, not the Sun: the day and the hour come from the zone's
// standard time. Offsets from the tz database: China's summer time UT+9 over UT+8, New York's
// EDT over EST, Lord Howe's half-hour saving, Britain's double summer time of 1943 (two hours
// over GMT), Ireland's winter GMT (kept by the database as a saving below its summer IST).
struct StandardCase {
  BirthTexts typed;
  const char* standard;  // the standard-time reading, "" when none is taken
  const char* local;     // the reading that decides the day and the hour
};
TEST(BirthZones, DaylightSavingIsTakenOffTheLocalReading) {
  const StandardCase cases[] = {
      {T("1988", "6", "15", "11:30", "Asia/Shanghai"), "1988-06-15 10:30:00", "1988-06-15 10:30"},
      {T("1988", "6", "15", "10", "Asia/Shanghai"), "1988-06-15 09:00:00", "1988-06-15 09:00"},
      {T("2020", "5", "23", "13:00", "America/New_York"), "2020-05-23 12:00:00",
       "2020-05-23 12:00"},
      // Hour 24 is the next midnight of the clocks: 23:00 of standard time, the same date.
      {T("2020", "5", "23", "24", "America/New_York"), "2020-05-23 23:00:00", "2020-05-23 23:00"},
      {T("1986", "9", "14", "1:30", "Asia/Shanghai", "", "", "earlier"), "1986-09-14 00:30:00",
       "1986-09-14 00:30"},
      {T("1986", "9", "14", "1:30", "Asia/Shanghai", "", "", "later"), "", "1986-09-14 01:30"},
      {T("2020", "1", "15", "12:00", "Australia/Lord_Howe"), "2020-01-15 11:30:00",
       "2020-01-15 11:30"},
      {T("1943", "6", "1", "12:00", "Europe/London"), "1943-06-01 10:00:00", "1943-06-01 10:00"},
      {T("2020", "1", "15", "12:00", "Europe/Dublin"), "", "2020-01-15 12:00"},
      // No saving in force, or a fixed offset: the reading as typed.
      {T("1988", "1", "15", "11:30", "Asia/Shanghai"), "", "1988-01-15 11:30"},
      {T("2020", "1", "23", "13:00", "America/New_York"), "", "2020-01-23 13:00"},
      {T("2020", "5", "23", "13:00", "-04:00"), "", "2020-05-23 13:00"},
      {T("2020", "5", "23", "13:00"), "", "2020-05-23 13:00"},
      // With a longitude the solar reading decides, saving or not: 02:30 UT + 116.4° × 4 min.
      {T("1988", "6", "15", "11:30", "Asia/Shanghai", "116.4", "mean"), "1988-06-15 10:30:00",
       "1988-06-15 10:15"},
      {T("1988", "1", "15", "11:30", "Asia/Shanghai", "116.4", "mean"), "", "1988-01-15 11:15"},
  };
  for (const StandardCase& c : cases) {
    const std::string what = c.typed.year + "-" + c.typed.month + "-" + c.typed.day + " " +
                             c.typed.hour + " " + c.typed.zone + " " + c.typed.longitude + " " +
                             c.typed.fold;
    const Checked<ResolvedBirth> b = ResolveBirth(c.typed);
    ASSERT_TRUE(b) << what << ": " << b.message;
    EXPECT_EQ(b.value->standard ? Show(*b.value->standard) : "", c.standard) << what;
    const BirthMoment& m = b.value->moment;
    char local[32];
    std::snprintf(local, sizeof local, "%04d-%02d-%02d %02d:%02d", m.year, m.month, m.day, m.hour,
                  m.minute);
    EXPECT_EQ(std::string(local), c.local) << what;
    // The year and month pillars still read the instant.
    EXPECT_EQ(m.beijing, b.value->beijing) << what;
  }
}

TEST(BirthZones, PublishedBeijingReadings) {
  EXPECT_EQ(Show(Resolve(T("1988", "6", "15", "10", "Asia/Shanghai")).beijing),
            "1988-06-15 09:00:00");
  // New York in May is four hours behind UTC: 13:00 is 17:00 UTC, and eight hours more passes
  // midnight into 24 May.
  EXPECT_EQ(Show(Resolve(T("2020", "5", "23", "13", "America/New_York")).beijing),
            "2020-05-24 01:00:00");
}

TEST(BirthPlace, MeanSolarTimeIsUniversalTimePlusLongitude) {
  // 120° east is exactly Beijing's meridian: mean solar time there is Beijing civil time.
  const ResolvedBirth at120 = Resolve(T("1990", "7", "1", "12:00", "", "120"));
  ASSERT_TRUE(at120.meanSolar);
  EXPECT_EQ(Show(*at120.meanSolar), "1990-07-01 12:00:00");
  // 87.6° east (Urumqi): 4 minutes of time a degree, 5 h 50 min 24 s after UT.
  const ResolvedBirth urumqi = Resolve(T("1990", "7", "1", "12:00", "", "87.6E", "mean"));
  // Noon without a zone is UT+8, so 04:00 UT; 87.6 × 240 s = 21024 s = 5:50:24 later gives
  // 09:50:24.
  EXPECT_EQ(Show(*urumqi.meanSolar), "1990-07-01 09:50:24");
  // 74° west in New York's summer: UT 16:00, mean solar time 11:04.
  const ResolvedBirth west = Resolve(T("2020", "7", "1", "12:00", "America/New_York", "74W"));
  EXPECT_EQ(Show(*west.meanSolar), "2020-07-01 11:04:00");
  // True solar time is mean solar time plus the equation of time at that instant.
  for (const ResolvedBirth* b : {&at120, &urumqi, &west}) {
    // 2440587.5 is the Julian day of 1970-01-01 00:00 UT, from which utcSeconds counts. For
    // 1990-07-01 04:00 UT that is 7486 days and 4 hours, JD 2448073.6667.
    const double jdUT = 2440587.5 + static_cast<double>(b->utcSeconds) / 86400;
    EXPECT_DOUBLE_EQ(b->equationOfTime, EquationOfTime(jdUT));
    // The equation of time is in seconds. Rounding its negative to whole nanoseconds gives exactly
    // the opposite of rounding the value itself, so taking it off true solar time can be compared
    // with mean solar time without a tolerance.
    EXPECT_EQ(b->trueSolar->Plus(std::chrono::nanoseconds{std::llround(-b->equationOfTime * 1e9)}),
              *b->meanSolar);
  }
}

TEST(BirthPlace, WhichReadingReachesTheChart) {
  // No zone, no longitude: the typed reading is all; the whole-hour rules.
  const ResolvedBirth plain = Resolve(T("2020", "5", "23", "13"));
  EXPECT_TRUE(IsPlainReading(plain.reading));
  EXPECT_EQ(plain.moment, BeijingBirthMoment(2020, 5, 23, 13));
  // Minutes: the instant is exact.
  const ResolvedBirth minutes = Resolve(T("2020", "5", "23", "13:20"));
  EXPECT_FALSE(IsPlainReading(minutes.reading));
  EXPECT_EQ(minutes.moment, BeijingBirthMoment(2020, 5, 23, 13, 20));
  // A zone: the instant through the zone, the day and hour from the zone's own reading, its
  // summer time (EDT) taken off.
  const ResolvedBirth ny = Resolve(T("2020", "5", "23", "13", "America/New_York"));
  EXPECT_EQ(Show(ny.moment.beijing), "2020-05-24 01:00:00");
  EXPECT_FALSE(ny.moment.exact);
  EXPECT_EQ(ny.moment.day, 23);
  EXPECT_EQ(ny.moment.hour, 12);
  // A longitude: day and hour from the true solar reading (or the mean one, when asked).
  const ResolvedBirth urumqi = Resolve(T("1990", "7", "1", "1:00", "", "87.6"));
  EXPECT_EQ(urumqi.reading.solarTime, SolarTime::kTrue);
  const CivilFields solar = urumqi.trueSolar->Fields();
  EXPECT_EQ(solar.day, 30);  // 1:00 Beijing is still 30 June at Urumqi
  EXPECT_EQ(urumqi.moment.day, 30);
  EXPECT_EQ(urumqi.moment.hour, solar.hour);
  EXPECT_EQ(urumqi.moment.month, 6);
  EXPECT_TRUE(urumqi.moment.exact);
  const ResolvedBirth zi = Resolve(T("1990", "7", "1", "23", "", "", "", "", "next-day"));
  EXPECT_EQ(zi.moment.zi, ZiHour::kNextDay);
}

TEST(BirthPlace, CaptionNamesTheReadingsUsed) {
  const ResolvedBirth urumqi = Resolve(T("1990", "7", "1", "12:00", "", "87.6"));
  EXPECT_EQ(urumqi.caption.moment, "1990年7月1日12点0分");
  ASSERT_EQ(urumqi.caption.readings.size(), 2u);
  EXPECT_EQ(urumqi.caption.readings[0], "东经87.6°");
  EXPECT_EQ(urumqi.caption.readings[1], "真太阳时 " + ChineseReading(*urumqi.trueSolar));
  const ResolvedBirth dst = Resolve(T("1988", "6", "15", "10", "Asia/Shanghai"));
  EXPECT_EQ(dst.caption.moment, "1988年6月15日10点");
  ASSERT_EQ(dst.caption.readings.size(), 3u);
  EXPECT_EQ(dst.caption.readings[0], "Asia/Shanghai UTC+09:00 CDT 夏令时");
  EXPECT_EQ(dst.caption.readings[1], "北京时间 1988年6月15日9点0分");
  EXPECT_EQ(dst.caption.readings[2], "标准时间 1988年6月15日9点0分");
  const ResolvedBirth ny = Resolve(T("2020", "5", "23", "13:00", "America/New_York"));
  ASSERT_EQ(ny.caption.readings.size(), 3u);
  EXPECT_EQ(ny.caption.readings[2], "标准时间 2020年5月23日12点0分");
  // Without saving in force, or with a longitude (the solar reading decides), no such line.
  EXPECT_EQ(Resolve(T("1988", "1", "15", "10", "Asia/Shanghai")).caption.readings.size(), 2u);
  const ResolvedBirth solar = Resolve(T("1988", "6", "15", "10", "Asia/Shanghai", "116.4"));
  ASSERT_EQ(solar.caption.readings.size(), 3u);
  EXPECT_EQ(solar.caption.readings[2].rfind("真太阳时 ", 0), 0u) << solar.caption.readings[2];
  EXPECT_TRUE(Resolve(T("1988", "6", "15", "10")).caption.readings.empty());
}

TEST(BirthPlace, BadReadingsAreRefusedWithTheReason) {
  // 1582-10-10 lies in the gap of the calendar change, where 4 October was followed by 15 October.
  // Asking for mean solar time without a longitude is refused rather than ignored.
  const struct {
    BirthTexts typed;
    const char* reason;
  } cases[] = {
      {T("2020", "2", "30", "10"), "DAY: 2020-02-30 does not exist"},
      {T("1582", "10", "10", "10"), "does not exist"},
      {T("10000", "1", "1", "10"), "YEAR"},
      {T("2020", "5", "23", "13:61"), "minutes 61 are outside 0 … 59"},
      {T("2020", "5", "23", "13", "Asia/Nowhere"), "unknown time zone"},
      {T("2020", "5", "23", "13", "", "190"), "outside −180 … 180"},
      {T("2020", "5", "23", "13", "", "", "mean"), "needs the birthplace's longitude"},
      {T("2020", "5", "23", "13", "", "", "", "sideways"), "fold: expected earlier or later"},
      {T("2020", "5", "23", "13", "", "", "", "", "tomorrow"), "zi: expected"},
  };
  for (const auto& c : cases) {
    const Checked<ResolvedBirth> b = ResolveBirth(c.typed);
    ASSERT_FALSE(b) << c.reason;
    EXPECT_NE(b.message.find(c.reason), std::string::npos) << b.message;
    // Each message must fit on one line.
    EXPECT_EQ(b.message.find('\n'), std::string::npos) << b.message;
  }
}

}  // namespace
}  // namespace yaoyuan
