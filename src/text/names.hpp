// SPDX-License-Identifier: MIT
// The program's Chinese vocabulary: every name and word it writes, in Simplified script, held
// in this one place. Everything else the program prints in Chinese is built from these (with
// digits, punctuation and spaces), which is what lets a second script be one table: the
// Traditional table (hant_table.cpp) is generated from exactly this list.
//
// A word added here reaches Traditional output once tools/gen_hant_table has been re-run.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace yaoyuan::text {

// The ten heavenly stems and the twelve earthly branches, in their orders (the same
// characters in both scripts).
inline constexpr std::array<std::string_view, 10> kStems = {"甲", "乙", "丙", "丁", "戊",
                                                            "己", "庚", "辛", "壬", "癸"};
inline constexpr std::array<std::string_view, 12> kBranches = {"子", "丑", "寅", "卯", "辰", "巳",
                                                               "午", "未", "申", "酉", "戌", "亥"};

// The sexes as the chart request takes them.
inline constexpr std::string_view kMale = "男";
inline constexpr std::string_view kFemale = "女";

// The twelve-star ring in placing order, 紫微 first.
inline constexpr std::array<std::string_view, 12> kZiWeiStars = {
    "紫微", "天虚", "天贵", "天印", "天寿", "天空", "红鸾", "天库", "天贯", "文昌", "天福", "天禄"};

// The twelve palace names in placing order, 命宫 first.
inline constexpr std::array<std::string_view, 12> kPalaceNames = {
    "命宫", "财帛", "兄弟", "田宅", "男女", "奴仆", "妻妾", "疾厄", "迁移", "官禄", "福德", "相貌"};
inline constexpr std::string_view kLifePalace = "命宫";
inline constexpr std::string_view kBodyPalace = "身宫";

// The 天杖 group in placing order.
inline constexpr std::array<std::string_view, 4> kTianZhangGroup = {"天杖", "天异", "毛头",
                                                                    "天刃"};

// The seven minor stars. 鳳阁 keeps its Traditional 鳳, as the school writes it.
inline constexpr std::string_view kTianKu = "天哭";
inline constexpr std::string_view kTianXing = "天刑";
inline constexpr std::string_view kTianYao = "天姚";
inline constexpr std::string_view kSanTai = "三台";
inline constexpr std::string_view kBaZuo = "八座";
inline constexpr std::string_view kLongChi = "龙池";
inline constexpr std::string_view kFengGe = "鳳阁";

// The brightness marks, appended to a star's name.
inline constexpr std::string_view kMiao = "(庙)";
inline constexpr std::string_view kLe = "(乐)";
inline constexpr std::string_view kWang = "(旺)";

// Lunar dates: the month names 正月 … 腊月, the leap mark, and the pieces of the day names
// (初一 … 初十, 十一 … 十九, 二十, 廿一 … 廿九, 三十).
inline constexpr std::array<std::string_view, 12> kLunarMonths = {
    "正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "冬月", "腊月"};
inline constexpr std::string_view kLeap = "闰";
// Index 0 … 9: 十 一 … 九 (index 0 serves the tenth days 初十, 二十, 三十).
inline constexpr std::array<std::string_view, 10> kDigits = {"十", "一", "二", "三", "四",
                                                             "五", "六", "七", "八", "九"};
inline constexpr std::array<std::string_view, 4> kTens = {"初", "十", "廿", "三"};
inline constexpr std::string_view kChuShi = "初十";
inline constexpr std::string_view kErShi = "二十";

// The 24 solar terms from 小寒 to 冬至, in the order of a civil year.
inline constexpr std::array<std::string_view, 24> kSolarTerms = {
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

// Units of a date and time: the birth moment "%d年%d月%d日%d点" and the pillars "…年…月…日…时".
inline constexpr std::string_view kYear = "年";
inline constexpr std::string_view kMonth = "月";
inline constexpr std::string_view kDay = "日";
inline constexpr std::string_view kOClock = "点";
inline constexpr std::string_view kHour = "时";

// The legend's words for the limits and their maps.
inline constexpr std::string_view kDecade = "大限";
inline constexpr std::string_view kMinorLimit = "小限";
inline constexpr std::string_view kFourLines = "四行";
inline constexpr std::string_view kFiveLines = "五行";
inline constexpr std::string_view kDownload = "下载";

// The reading of a chosen year: the year palace (流年), the nominal age (虚岁), "none", and the
// tags of the three palaces in the boxes.
inline constexpr std::string_view kYearPalace = "流年";
inline constexpr std::string_view kNominalAge = "虚岁";
inline constexpr std::string_view kNone = "无";
inline constexpr std::string_view kDecadeTag = "【大限】";
inline constexpr std::string_view kMinorTag = "【小限】";
inline constexpr std::string_view kYearTag = "【流年】";

// Birth time and place: the readings the centre text and `solartime` name (真太阳时
// 1990年7月1日9点47分, 东经87.6°, 23点换日 …).
inline constexpr std::string_view kMinute = "分";
inline constexpr std::string_view kSecond = "秒";
inline constexpr std::string_view kTrueSolarTime = "真太阳时";
inline constexpr std::string_view kMeanSolarTime = "平太阳时";
inline constexpr std::string_view kBeijingTime = "北京时间";
inline constexpr std::string_view kStandardTime = "标准时间";  // a zone's time without its summer time
inline constexpr std::string_view kDaylightSaving = "夏令时";
inline constexpr std::string_view kEastLongitude = "东经";
inline constexpr std::string_view kWestLongitude = "西经";
inline constexpr std::string_view kDayTurns = "换日";
inline constexpr std::string_view kTimeZone = "时区";
inline constexpr std::string_view kEquationOfTimeWord = "时差";
inline constexpr std::string_view kBirthplace = "出生地";

// The window: its title, the input labels, the script switch.
inline constexpr std::string_view kTitle = "曜垣";
inline constexpr std::string_view kSolarYear = "阳历年";
inline constexpr std::string_view kSolarMonth = "阳历月";
inline constexpr std::string_view kSolarDay = "阳历日";
inline constexpr std::string_view kSolarHour = "阳历时";
inline constexpr std::string_view kSex = "性别";
inline constexpr std::string_view kTraditionalScript = "繁體";
inline constexpr std::string_view kSimplifiedScript = "简体";

// Every word above, and every word of the program's other Chinese texts (the ones built from
// these pieces, listed here so that their Traditional form is decided as a whole word, as
// 阳历 → 陽曆 must be). The generator of the Traditional table reads this list.
std::span<const std::string_view> Vocabulary();

}  // namespace yaoyuan::text
