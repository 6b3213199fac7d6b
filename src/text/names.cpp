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
    "无法保存", "无法打印", "关于",
    // The lunar dialog's reasons.
    "农历月份", "须为", "初一至三十", "没有闰", "只有二十九天", "没有三十日", "算不出", "公历日期",
    "离今天太远", "超出公历",
    // The input panel's messages.
    "不存在", "改历时", "次日", "就是", "其间十天没有", "请另选日期", "月没有", "这个月只有",
    "灰色的命盘", "上一次的", "不是这次输入的", "没有填年份", "年份", "不是公历年份",
    "请在前四个字符填数字", "可带", "号",
    // The birth time and place dialog.
    "出生时间与地点", "整点", "无夏令时", "空", "不用太阳时", "经度", "太阳时", "不预选",
    "遇到时提示", "取前一次", "取后一次", "拨回重复的时刻", "点至", "点属当日", "点换日", "子时",
    "恢复北京时间整点", "出生地", "地名", "中国",
    // Its refusals.
    "不认识", "请填", "这样的时区名或", "这样的时差", "不对", "经度在", "至", "度之间", "东经为正",
    "有分钟时", "时须为", "点是当日的子时", "不带分钟", "请把时改为", "或在", "里选整点", "在",
    "出现了两次", "时间拨回", "先是", "后是", "请在", "里选取前一次", "或后一次", "那天时间拨快",
    "跳过了这个时刻", "日不存在", "的次日就是", "是上一次的", "或",
    // The chart book's dialogs.
    "存入命盘册", "命盘册", "名字", "备注", "标签", "以逗号分开", "家人", "名人", "出生",
    "搜索名字", "编号", "打开", "编辑", "删除", "关闭", "编辑命盘", "删除命盘", "从命盘册删除",
    "删除后不能恢复",
    // Their refusals.
    "名字不能存", "备注不能存", "标签不能存", "命盘册出错", "这个文件", "不是本程序的",
    "没有改动它", "是较新版本的", "程序写的", "这个版本只能读", "不能改", "正被别的程序写入",
    "请稍后再试", "不能写入", "只读", "没有改动", "磁盘已满", "里没有这一条", "可能已被删除",
    "窗口不能显示", "这个命盘的", "出生时间", "农历日期", "没有公历日期"};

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
                                kStandardTime,
                                kDaylightSaving,
                                kEastLongitude,
                                kWestLongitude,
                                kDayTurns,
                                kTimeZone,
                                kEquationOfTimeWord,
                                kBirthplace}) {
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
