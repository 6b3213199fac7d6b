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
  using std::to_string;
  const auto word = [](std::string_view w) { return std::string(w); };
  // "%d年%d月%d日%d点 %s": with no sex the line ends in "点 ".
  return CentreText({to_string(year) + word(text::kYear) + to_string(month) + word(text::kMonth) +
                         to_string(day) + word(text::kDay) + to_string(hour) + word(text::kOClock),
                     {}},
                    sex, chart);
}

std::string CentreText(const BirthCaption& caption, std::string_view sex, const Yaoyuan& chart) {
  const auto word = [](std::string_view w) { return std::string(w); };
  std::string text = caption.moment + " " + std::string(sex);
  text += "\n";
  for (const std::string& line : caption.readings) {
    text += line;
    text += "\n";
  }
  text += chart.Ygz + word(text::kYear) + chart.Mgz + word(text::kMonth) + chart.Dgz +
          word(text::kDay) + chart.Hgz + word(text::kHour);
  text += "\n";
  text += chart.Moons;
  text += "\n\n";
  text += word(text::kLifePalace) + ":" + chart.Mg + " " + word(text::kBodyPalace) + ":" + chart.Sg;
  return text;
}

void MarkYearLimits(ChartView& view, const YearLimits& reading) {
  const auto tag = [&](const std::optional<ReadPalace>& palace, std::string_view name) {
    if (!palace) return;
    for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
      if (kPalaceBranches[i] != palace->branch) continue;
      view.palaces.At(i).emplace_back(name);
      view.texts[i] = PalaceText(view.palaces.At(i));
    }
  };
  tag(reading.decade, text::kDecadeTag);
  tag(reading.minor, text::kMinorTag);
  tag(reading.yearPalace, text::kYearTag);
  view.centre += "\n" + YearLimitsLine(reading);
  view.limits = reading;
}

ChartView InScript(ChartView view, text::Script script) {
  if (script == text::Script::kHans) return view;
  const auto convert = [script](std::string& s) { s = text::ToScript(s, script); };
  Yaoyuan& r = view.record;
  for (std::string* s : {&r.Ygz, &r.Mgz, &r.Dgz, &r.Hgz, &r.Moons, &r.Mg, &r.Sg})
    convert(*s);
  for (BranchMap* map : {&r.Mgmap, &r.Sgmap, &r.Zwmap, &r.Tzmap, &r.Tkmap, &r.Txtymap, &r.Dxmap,
                         &r.Xxmap, &r.Stbzmap, &r.Lcfgmap}) {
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

std::string PalaceText(const TextList& entries) {
  std::string text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) text += '\n';
    text += entries[i];
  }
  return text;
}

std::string LegendText() {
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
