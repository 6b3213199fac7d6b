// SPDX-License-Identifier: MIT
// Charts in both scripts: over many charts, no Simplified-only character is left in Traditional
// output, and Simplified output holds only characters of the vocabulary, none of them
// Traditional-only but those the school's own names carry (鳳).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_square.hpp"
#include "chart/chart_text.hpp"
#include "chart/year_limits.hpp"
#include "text/names.hpp"
#include "text/script.hpp"

namespace {

using yaoyuan::text::Script;

std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// The keys of an OpenCC character dictionary none of whose candidates is the key itself:
// characters of one script only.
std::set<std::string> OneScriptOnly(const char* file) {
  std::ifstream in(std::filesystem::path(YAOYUAN_SOURCE_DIR) / "data/opencc" / file);
  std::set<std::string> only;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string key = line.substr(0, tab);
    std::istringstream candidates(line.substr(tab + 1));
    bool itself = false;
    for (std::string c; candidates >> c;)
      itself = itself || c == key;
    if (!itself) only.insert(key);
  }
  return only;
}

bool IsHan(const std::string& c) {
  // CJK Unified Ideographs and Extension A, in UTF-8.
  return c.size() == 3 && ((c >= "\xE4\xB8\x80" && c <= "\xE9\xBF\xBF") ||
                           (c >= "\xE3\x90\x80" && c <= "\xE4\xB6\xBF"));
}

// Every text a chart shows, with a reading year: palaces, centre, legend, the square.
std::vector<std::string> ChartTexts(int year, int month, int day, int hour, const char* sex,
                                    int readingYear, Script script) {
  yaoyuan::ChartView view = yaoyuan::BuildChartView(year, month, day, hour, sex);
  const yaoyuan::YearLimits reading = yaoyuan::ReadYear(view.record, year, readingYear);
  yaoyuan::MarkYearLimits(view, reading);
  view = yaoyuan::InScript(std::move(view), script);
  std::vector<std::string> texts(view.texts.begin(), view.texts.end());
  texts.push_back(view.centre);
  texts.push_back(view.record.Moons);
  texts.push_back(yaoyuan::LegendText(script));
  texts.push_back(yaoyuan::ChartSquare(view));
  texts.push_back(yaoyuan::text::ToScript(yaoyuan::YearLimitsLine(reading), script));
  return texts;
}

TEST(ChartScripts, NoCharacterOfTheOtherScriptOverManyCharts) {
  const std::set<std::string> simplifiedOnly = OneScriptOnly("STCharacters.txt");
  const std::set<std::string> traditionalOnly = OneScriptOnly("TSCharacters.txt");
  ASSERT_GT(simplifiedOnly.size(), 2000u);
  ASSERT_GT(traditionalOnly.size(), 2000u);
  std::set<std::string> vocabulary;
  for (std::string_view word : yaoyuan::text::Vocabulary()) {
    for (const std::string& c : Characters(word))
      vocabulary.insert(c);
  }
  const char* sexes[] = {"男", "女", ""};
  int charts = 0;
  // Every month of sampled years (leap months, 腊月 and 冬月 among them), every other hour.
  for (int year : {-999, -1, 1582, 1900, 1984, 1990, 2020, 2023, 2033, 2100, 4000, 9999}) {
    for (int month = 1; month <= 12; ++month) {
      for (int hour = month % 2; hour <= 24; hour += 6) {
        const int day = 1 + (year + month * 7 + hour) % 28;
        const char* sex = sexes[(month + hour) % 3];
        const int readingYear = year + (month * 11) % 130 - 3;
        for (const std::string& text : ChartTexts(year, month, day, hour, sex, readingYear,
                                                  Script::kHant)) {
          for (const std::string& c : Characters(text)) {
            ASSERT_FALSE(simplifiedOnly.count(c))
                << "Simplified-only " << c << " in the Traditional chart of " << year << "-"
                << month << "-" << day << " " << hour << ":\n"
                << text;
          }
        }
        for (const std::string& text : ChartTexts(year, month, day, hour, sex, readingYear,
                                                  Script::kHans)) {
          for (const std::string& c : Characters(text)) {
            if (!IsHan(c)) continue;
            ASSERT_TRUE(vocabulary.count(c))
                << c << " is not a character of the vocabulary, in the chart of " << year << "-"
                << month << "-" << day << ":\n"
                << text;
            ASSERT_TRUE(!traditionalOnly.count(c) || c == "鳳")
                << "Traditional-only " << c << " in a Simplified chart:\n"
                << text;
          }
        }
        ++charts;
      }
    }
  }
  EXPECT_GT(charts, 500);
}

TEST(ChartScripts, SimplifiedIsTodaysOutputByteForByte) {
  for (int year : {1900, 2021, 2033}) {
    const yaoyuan::ChartView view = yaoyuan::BuildChartView(year, 6, 15, 10, "女");
    const yaoyuan::ChartView same = yaoyuan::InScript(view, Script::kHans);
    EXPECT_EQ(same.centre, view.centre);
    EXPECT_EQ(same.texts, view.texts);
    EXPECT_EQ(same.record, view.record);
    EXPECT_EQ(yaoyuan::LegendText(Script::kHans), yaoyuan::LegendText());
  }
}

TEST(ChartScripts, TraditionalChartKeepsItsShape) {
  // The conversion is character for character, so the square keeps its columns.
  const yaoyuan::ChartView view = yaoyuan::BuildChartView(2020, 5, 23, 8, "男");
  const yaoyuan::ChartView hant = yaoyuan::InScript(view, Script::kHant);
  EXPECT_EQ(yaoyuan::DisplayWidth(yaoyuan::ChartSquare(hant)),
            yaoyuan::DisplayWidth(yaoyuan::ChartSquare(view)));
  EXPECT_EQ(hant.record.Mgmap.size(), view.record.Mgmap.size());
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(hant.palaces.At(i).size(), view.palaces.At(i).size());
    EXPECT_EQ(yaoyuan::text::ToHans(hant.texts[i]), view.texts[i]);
  }
  EXPECT_NE(hant.centre, view.centre);  // 点, 时 and 命宫 change
}

}  // namespace
