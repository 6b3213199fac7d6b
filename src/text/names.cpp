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

// The window's own texts: its menu entries, dialog titles and captions, and the words of its
// messages (the pieces between the numbers the messages fill in).
constexpr std::string_view kWindowWords[] = {
    // Menu entries and dialogs.
    "保存图片", "打印", "农历输入", "闰月", "农历年", "农历月", "农历日", "图片", "矢量图", "文档",
    "无法保存", "无法打印",
    // The lunar dialog's reasons.
    "农历月份", "须为", "初一至三十", "没有闰", "只有二十九天", "没有三十日", "算不出", "公历日期",
    "离今天太远", "超出公历",
    // The input panel's messages.
    "不存在", "改历时", "次日", "就是", "其间十天没有", "请另选日期", "月没有", "这个月只有",
    "灰色的命盘", "上一次的", "不是这次输入的", "没有填年份", "年份", "不是公历年份",
    "请在前四个字符填数字", "可带", "号"};

// Words of the command-line tool's help beyond the names above (the hour 时辰, the term 节).
constexpr std::string_view kHelpWords[] = {"时辰", "节"};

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
      kSolarTerms, kOtherWords, kWindowWords, kHelpWords);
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
