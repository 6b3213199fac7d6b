// SPDX-License-Identifier: MIT
// What the chart window shows: the twelve palace texts, the centre text and the legend.
#include "chart/chart_text.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

#include "astro/almanac.hpp"
#include "ganzhi/birth_moment.hpp"
#include "text/names.hpp"

// g++ 12 at -O3 reports a false -Wrestrict inside std::string concatenation of a literal
// and a string (GCC bug 105651); the strings joined in this file never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace yaoyuan {

ChartView BuildChartView(int year, int month, int day, int hour, std::string_view sex,
                         CalendarModel model) {
  Almanac almanac(model);
  return BuildChartView(almanac, year, month, day, hour, sex);
}

// The steps depend on each other: the palaces are merged from the record, the brightness marks are
// added to the merged lists, and only then are the lists joined into texts. Joining before G12Miao
// would leave the marks out of the texts.
ChartView BuildChartView(Almanac& almanac, int year, int month, int day, int hour,
                         std::string_view sex) {
  ChartView view;
  std::tie(view.record, view.lunar) = NewYaoyuanAndLunar(almanac, year, month, day, hour, sex);
  view.palaces = view.record.NewG12();
  view.palaces.G12Miao();
  for (std::size_t i = 0; i < view.texts.size(); ++i) {
    view.texts[i] = PalaceText(view.palaces.At(i));
  }
  view.centre = CentreText(year, month, day, hour, sex, view.record);
  return view;
}

// Takes the same steps in the same order as the overload above; only the source of the birth
// moment and the head of the centre text differ.
ChartView BuildChartView(Almanac& almanac, const BirthMoment& birth, std::string_view sex,
                         const BirthCaption& caption) {
  ChartView view;
  std::tie(view.record, view.lunar) = NewYaoyuanAndLunar(almanac, birth, sex);
  view.palaces = view.record.NewG12();
  view.palaces.G12Miao();
  for (std::size_t i = 0; i < view.texts.size(); ++i) {
    view.texts[i] = PalaceText(view.palaces.At(i));
  }
  view.centre = CentreText(caption, sex, view.record);
  return view;
}

std::string CentreText(int year, int month, int day, int hour, std::string_view sex,
                       const Yaoyuan& chart) {
  // "%d年%d月%d日%d点 %s": with no sex the line ends in "点 ".
  BirthCaption caption;
  std::string& moment = caption.moment;
  moment.reserve(40);
  // Numbers are written without padding, so 1990, 7, 1, 12 gives "1990年7月1日12点".
  for (const auto& [number, word] : {std::pair{year, text::kYear}, std::pair{month, text::kMonth},
                                     std::pair{day, text::kDay}, std::pair{hour, text::kOClock}}) {
    moment += std::to_string(number);
    moment += word;
  }
  // The caption's readings are empty here, so the overload adds no lines between the first line
  // and the pillars, and both forms share one layout.
  return CentreText(caption, sex, chart);
}

std::string CentreText(const BirthCaption& caption, std::string_view sex, const Yaoyuan& chart) {
  std::string text;
  text.reserve(160);
  text += caption.moment;
  text += ' ';
  text += sex;
  text += '\n';
  for (const std::string& line : caption.readings) {
    text += line;
    text += '\n';
  }
  // The pairs hold pointers to the record's strings, since an initializer list of strings would
  // copy each one.
  for (const auto& [pillar, word] :
       {std::pair{&chart.Ygz, text::kYear}, std::pair{&chart.Mgz, text::kMonth},
        std::pair{&chart.Dgz, text::kDay}, std::pair{&chart.Hgz, text::kHour}}) {
    text += *pillar;
    text += word;
  }
  text += '\n';
  text += chart.Moons;
  text += "\n\n";
  text += text::kLifePalace;
  text += ':';
  text += chart.Mg;
  text += ' ';
  text += text::kBodyPalace;
  text += ':';
  text += chart.Sg;
  return text;
}

// Appends to the lists, the texts and the centre, so call it once per view: a second call would
// add further tags and another line. Call it before InScript, which converts the text already in
// the view; tags added afterwards would stay as they are in the tables.
void MarkYearLimits(ChartView& view, const YearLimits& reading) {
  const auto tag = [&](const std::optional<ReadPalace>& palace, std::string_view name) {
    // A reading that has no palace adds no tag, while its line in the centre text is still
    // written.
    if (!palace) return;
    for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
      if (kPalaceBranches[i] != palace->branch) continue;
      view.palaces.At(i).emplace_back(name);
      // The text is a joined copy of the list, so it is rebuilt after each tag. When readings
      // share a palace, their tags stand in the order of the calls below: decade, minor, year.
      view.texts[i] = PalaceText(view.palaces.At(i));
    }
  };
  tag(reading.decade, text::kDecadeTag);
  tag(reading.minor, text::kMinorTag);
  tag(reading.yearPalace, text::kYearTag);
  view.centre += "\n" + YearLimitsLine(reading);
  view.limits = reading;
}

// The view is taken by value, so the caller's own object keeps its script unless it is moved in.
ChartView InScript(ChartView view, text::Script script) {
  if (script == text::Script::kHans) return view;
  const auto convert = [script](std::string& s) { s = text::ToScript(s, script); };
  Yaoyuan& r = view.record;
  for (std::string* s : {&r.Ygz, &r.Mgz, &r.Dgz, &r.Hgz, &r.Moons, &r.Mg, &r.Sg})
    convert(*s);
  for (BranchMap* map : {&r.Mgmap, &r.Sgmap, &r.Zwmap, &r.Tzmap, &r.Tkmap, &r.Txtymap, &r.Dxmap,
                         &r.Xxmap, &r.Stbzmap, &r.Lcfgmap}) {
    // Only the values are converted. The keys stay as they are, so code that looks up a branch by
    // its key still finds it.
    for (auto& entry : *map)
      convert(entry.second);
  }
  for (std::size_t i = 0; i < view.texts.size(); ++i) {
    for (std::string& entry : view.palaces.At(i))
      convert(entry);
    convert(view.texts[i]);
  }
  convert(view.centre);
  convert(view.lunar.text);
  return view;
}

// The exact length is added up first so the text is allocated once: entries of 6, 6 and 15 bytes
// need 27 plus 2 line feeds, 29. The empty list is handled apart because size() - 1 would wrap
// round to a huge unsigned number.
std::string PalaceText(const TextList& entries) {
  std::size_t size = entries.empty() ? 0 : entries.size() - 1;
  for (const std::string& entry : entries)
    size += entry.size();
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) text += '\n';
    text += entries[i];
  }
  return text;
}

std::string LegendText() {
  // Joins the names with single spaces and ends the line; it is generic so that it takes both the
  // name tables and the arrays built below.
  const auto line = [](const auto& names) {
    std::string text;
    for (const auto& name : names) {
      if (!text.empty()) text += ' ';
      text += name;
    }
    return text + "\n";
  };
  // One line per map of a palace list, in the order the entries stand in it.
  std::string legend =
      line(text::kZiWeiStars) + line(text::kPalaceNames) + line(text::kTianZhangGroup);
  legend += line(std::array{text::kFourLines, text::kDecade});
  legend += line(std::array{text::kFiveLines, text::kMinorLimit});
  const auto pair = [](std::string_view a, std::string_view b) { return std::string(a) += b; };
  // Each element is made a std::string, the single name too, because std::array deduces its type
  // only when all elements have the same one.
  legend +=
      line(std::array{std::string(text::kTianKu), pair(text::kTianXing, text::kTianYao),
                      pair(text::kSanTai, text::kBaZuo), pair(text::kLongChi, text::kFengGe)});
  legend += "\n";
  legend += std::string(text::kDownload) + " " + std::string(kDownloadAddress);
  return legend;
}

std::string LegendText(text::Script script) {
  return text::ToScript(LegendText(), script);
}

}  // namespace yaoyuan
