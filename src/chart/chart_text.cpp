// What the chart window shows: the twelve palace texts, the centre text and the legend.
#include "chart/chart_text.hpp"

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

#include "astro/almanac.hpp"
#include "text/names.hpp"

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

std::string CentreText(int year, int month, int day, int hour, std::string_view sex,
                       const Yaoyuan& chart) {
  using std::to_string;
  std::string text;
  // "%d年%d月%d日%d点 %s": with no sex the line ends in "点 ".
  text += to_string(year) + "年" + to_string(month) + "月" + to_string(day) + "日" +
          to_string(hour) + "点 " + std::string(sex);
  text += "\n";
  text += chart.Ygz + "年" + chart.Mgz + "月" + chart.Dgz + "日" + chart.Hgz + "时";
  text += "\n";
  text += chart.Moons;
  text += "\n\n";
  text += "命宫:" + chart.Mg + " 身宫:" + chart.Sg;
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
}

ChartView InScript(ChartView view, text::Script script) {
  if (script == text::Script::kHans) return view;
  const auto convert = [script](std::string& s) { s = text::ToScript(s, script); };
  Yaoyuan& r = view.record;
  for (std::string* s : {&r.Ygz, &r.Mgz, &r.Dgz, &r.Hgz, &r.Moons, &r.Mg, &r.Sg}) convert(*s);
  for (BranchMap* map : {&r.Mgmap, &r.Sgmap, &r.Zwmap, &r.Tzmap, &r.Tkmap, &r.Txtymap, &r.Dxmap,
                         &r.Xxmap, &r.Stbzmap, &r.Lcfgmap}) {
    for (auto& entry : *map) convert(entry.second);
  }
  for (std::size_t i = 0; i < view.texts.size(); ++i) {
    for (std::string& entry : view.palaces.At(i)) convert(entry);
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
  // One line per map of a palace list, in the order the entries stand in it.
  return "紫微 天虚 天贵 天印 天寿 天空 红鸾 天库 天贯 文昌 天福 天禄\n"
         "命宫 财帛 兄弟 田宅 男女 奴仆 妻妾 疾厄 迁移 官禄 福德 相貌\n"
         "天杖 天异 毛头 天刃\n"
         "四行 大限\n"
         "五行 小限\n"
         "天哭 天刑天姚 三台八座 龙池鳳阁\n"
         "\n"
         "下载 " +
         std::string(kDownloadAddress);
}

std::string LegendText(text::Script script) {
  return text::ToScript(LegendText(), script);
}

}  // namespace yaoyuan
