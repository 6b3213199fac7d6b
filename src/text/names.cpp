// SPDX-License-Identifier: MIT
#include "text/names.hpp"

#include <string_view>
#include <vector>

namespace yaoyuan::text {

namespace {

// Words the program writes that are not single names above: the legend's joined names, and
// the words of the window's messages whose characters change with their context (calendar
// words take 曆, not 歷).
constexpr std::array<std::string_view, 15> kOtherWords = {
    "天刑天姚", "三台八座", "龙池鳳阁", "阳历", "农历", "公历",     "儒略历",  "格里历",
    "改历",     "历法",     "复制",     "这个", "只有", "真太阳时", "平太阳时"};

std::vector<std::string_view> Collect() {
  std::vector<std::string_view> words;
  // One push_back a word: g++ 12 at -O3 takes a range insert of these arrays for an
  // overflow of the vector (a false -Wstringop-overflow of that compiler's inliner).
  const auto add = [&](auto&&... groups) {
    const auto addGroup = [&](const auto& group) {
      for (std::string_view word : group)
        words.push_back(word);
    };
    (addGroup(groups), ...);
  };
  add(kStems, kBranches, kZiWeiStars, kPalaceNames, kTianZhangGroup, kLunarMonths, kDigits, kTens,
      kSolarTerms, kOtherWords);
  for (std::string_view word : {kMale,
                                kFemale,
                                kLifePalace,
                                kBodyPalace,
                                kTianKu,
                                kTianXing,
                                kTianYao,
                                kSanTai,
                                kBaZuo,
                                kLongChi,
                                kFengGe,
                                kMiao,
                                kLe,
                                kWang,
                                kLeap,
                                kChuShi,
                                kErShi,
                                kYear,
                                kMonth,
                                kDay,
                                kOClock,
                                kHour,
                                kDecade,
                                kMinorLimit,
                                kFourLines,
                                kFiveLines,
                                kDownload,
                                kYearPalace,
                                kNominalAge,
                                kNone,
                                kDecadeTag,
                                kMinorTag,
                                kYearTag,
                                kTitle,
                                kSolarYear,
                                kSolarMonth,
                                kSolarDay,
                                kSolarHour,
                                kSex,
                                kTraditionalScript,
                                kSimplifiedScript,
                                kMinute,
                                kSecond,
                                kBeijingTime,
                                kDaylightSaving,
                                kEastLongitude,
                                kWestLongitude,
                                kDayTurns,
                                kTimeZone,
                                kEquationOfTimeWord}) {
    words.push_back(word);
  }
  return words;
}

}  // namespace

std::span<const std::string_view> Vocabulary() {
  static const std::vector<std::string_view> words = Collect();
  return words;
}

}  // namespace yaoyuan::text
