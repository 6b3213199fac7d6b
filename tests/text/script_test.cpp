// SPDX-License-Identifier: MIT
// The Traditional script: every word of the vocabulary against its form written out by hand,
// the generated table against its generator, and the conversion's properties.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "text/names.hpp"
#include "text/script.hpp"

namespace {

using yaoyuan::text::Script;
using yaoyuan::text::ToHans;
using yaoyuan::text::ToScript;

// One row pairs a Simplified word with the exact Traditional text expected for it. Rows are
// brace-initialised by position, so hans must stay the first field. Both views point at string
// literals, which live as long as the program, so the table can be constexpr and owns nothing.
struct Form {
  std::string_view hans, hant;
};

// Each word the program writes, in Traditional as a chart written in Traditional script has it.
constexpr Form kForms[] = {
    // Stems and branches: the same characters in both scripts (丑 is not 醜).
    {"甲", "甲"},
    {"乙", "乙"},
    {"丙", "丙"},
    {"丁", "丁"},
    {"戊", "戊"},
    {"己", "己"},
    {"庚", "庚"},
    {"辛", "辛"},
    {"壬", "壬"},
    {"癸", "癸"},
    {"子", "子"},
    {"丑", "丑"},
    {"寅", "寅"},
    {"卯", "卯"},
    {"辰", "辰"},
    {"巳", "巳"},
    {"午", "午"},
    {"未", "未"},
    {"申", "申"},
    {"酉", "酉"},
    {"戌", "戌"},
    {"亥", "亥"},
    {"男", "男"},
    {"女", "女"},
    // The twelve-star ring.
    {"紫微", "紫微"},
    {"天虚", "天虛"},
    {"天贵", "天貴"},
    {"天印", "天印"},
    {"天寿", "天壽"},
    {"天空", "天空"},
    {"红鸾", "紅鸞"},
    {"天库", "天庫"},
    {"天贯", "天貫"},
    {"文昌", "文昌"},
    {"天福", "天福"},
    {"天禄", "天祿"},
    // The palaces.
    {"命宫", "命宮"},
    {"财帛", "財帛"},
    {"兄弟", "兄弟"},
    {"田宅", "田宅"},
    {"男女", "男女"},
    {"奴仆", "奴僕"},
    {"妻妾", "妻妾"},
    {"疾厄", "疾厄"},
    {"迁移", "遷移"},
    {"官禄", "官祿"},
    {"福德", "福德"},
    {"相貌", "相貌"},
    {"身宫", "身宮"},
    // The 天杖 group and the minor stars; 三台 stays 三台 (not 三臺), 鳳 is already Traditional.
    {"天杖", "天杖"},
    {"天异", "天異"},
    {"毛头", "毛頭"},
    {"天刃", "天刃"},
    {"天哭", "天哭"},
    {"天刑", "天刑"},
    {"天姚", "天姚"},
    {"三台", "三台"},
    {"八座", "八座"},
    {"龙池", "龍池"},
    {"鳳阁", "鳳閣"},
    {"天刑天姚", "天刑天姚"},
    {"三台八座", "三台八座"},
    {"龙池鳳阁", "龍池鳳閣"},
    // Brightness marks.
    {"(庙)", "(廟)"},
    {"(乐)", "(樂)"},
    {"(旺)", "(旺)"},
    // Lunar dates.
    {"正月", "正月"},
    {"二月", "二月"},
    {"三月", "三月"},
    {"四月", "四月"},
    {"五月", "五月"},
    {"六月", "六月"},
    {"七月", "七月"},
    {"八月", "八月"},
    {"九月", "九月"},
    {"十月", "十月"},
    {"冬月", "冬月"},
    {"腊月", "臘月"},
    {"闰", "閏"},
    {"十", "十"},
    {"一", "一"},
    {"二", "二"},
    {"三", "三"},
    {"四", "四"},
    {"五", "五"},
    {"六", "六"},
    {"七", "七"},
    {"八", "八"},
    {"九", "九"},
    {"初", "初"},
    {"廿", "廿"},
    {"初十", "初十"},
    {"二十", "二十"},
    // The solar terms.
    {"小寒", "小寒"},
    {"大寒", "大寒"},
    {"立春", "立春"},
    {"雨水", "雨水"},
    {"惊蛰", "驚蟄"},
    {"春分", "春分"},
    {"清明", "清明"},
    {"谷雨", "穀雨"},
    {"立夏", "立夏"},
    {"小满", "小滿"},
    {"芒种", "芒種"},
    {"夏至", "夏至"},
    {"小暑", "小暑"},
    {"大暑", "大暑"},
    {"立秋", "立秋"},
    {"处暑", "處暑"},
    {"白露", "白露"},
    {"秋分", "秋分"},
    {"寒露", "寒露"},
    {"霜降", "霜降"},
    {"立冬", "立冬"},
    {"小雪", "小雪"},
    {"大雪", "大雪"},
    {"冬至", "冬至"},
    // Date and time, the legend, the reading of a year.
    {"年", "年"},
    {"月", "月"},
    {"日", "日"},
    {"点", "點"},
    {"时", "時"},
    {"大限", "大限"},
    {"小限", "小限"},
    {"四行", "四行"},
    {"五行", "五行"},
    {"下载", "下載"},
    {"流年", "流年"},
    {"虚岁", "虛歲"},
    {"无", "無"},
    {"【大限】", "【大限】"},
    {"【小限】", "【小限】"},
    {"【流年】", "【流年】"},
    // The window.
    {"曜垣", "曜垣"},
    {"阳历", "陽曆"},
    {"阳历年", "陽曆年"},
    {"阳历月", "陽曆月"},
    {"阳历日", "陽曆日"},
    {"阳历时", "陽曆時"},
    {"性别", "性別"},
    {"繁體", "繁體"},
    {"简体", "簡體"},
    // Birth time and place.
    {"分", "分"},
    {"秒", "秒"},
    {"北京时间", "北京時間"},
    {"标准时间", "標準時間"},
    {"夏令时", "夏令時"},
    {"东经", "東經"},
    {"西经", "西經"},
    {"换日", "換日"},
    {"时区", "時區"},
    {"时差", "時差"},
    {"出生地", "出生地"},
    // Words of the window's messages.
    {"农历", "農曆"},
    {"公历", "公曆"},
    {"儒略历", "儒略曆"},
    {"格里历", "格里曆"},
    {"改历", "改曆"},
    {"历法", "曆法"},
    {"复制", "複製"},
    {"这个", "這個"},
    {"只有", "只有"},
    {"真太阳时", "真太陽時"},
    {"平太阳时", "平太陽時"},
    // Words of the command-line help.
    {"时辰", "時辰"},
    {"节", "節"},
    // The window's menu entries and dialogs.
    {"保存图片", "保存圖片"},
    {"打印", "打印"},
    {"农历输入", "農曆輸入"},
    {"关于", "關於"},
    {"地名", "地名"},
    {"中国", "中國"},
    {"闰月", "閏月"},
    {"农历年", "農曆年"},
    {"农历月", "農曆月"},
    {"农历日", "農曆日"},
    {"图片", "圖片"},
    {"矢量图", "矢量圖"},
    {"文档", "文檔"},
    {"无法保存", "無法保存"},
    {"无法打印", "無法打印"},
    // The lunar dialog's reasons; 为 is 為, as Taiwan and Hong Kong write it.
    {"农历月份", "農曆月份"},
    {"须为", "須為"},
    {"初一至三十", "初一至三十"},
    {"没有闰", "沒有閏"},
    {"只有二十九天", "只有二十九天"},
    {"没有三十日", "沒有三十日"},
    {"算不出", "算不出"},
    {"公历日期", "公曆日期"},
    {"离今天太远", "離今天太遠"},
    {"超出公历", "超出公曆"},
    // The input panel's messages.
    {"不存在", "不存在"},
    {"改历时", "改曆時"},
    {"次日", "次日"},
    {"就是", "就是"},
    {"其间十天没有", "其間十天沒有"},
    {"请另选日期", "請另選日期"},
    {"月没有", "月沒有"},
    {"这个月只有", "這個月只有"},
    {"灰色的命盘", "灰色的命盤"},
    {"上一次的", "上一次的"},
    {"不是这次输入的", "不是這次輸入的"},
    {"没有填年份", "沒有填年份"},
    {"年份", "年份"},
    {"不是公历年份", "不是公曆年份"},
    {"请在前四个字符填数字", "請在前四個字符填數字"},
    {"可带", "可帶"},
    {"号", "號"},
    // The birth time and place dialog and its refusals (为 is 為).
    {"出生时间与地点", "出生時間與地點"},
    {"整点", "整點"},
    {"无夏令时", "無夏令時"},
    {"空", "空"},
    {"不用太阳时", "不用太陽時"},
    {"经度", "經度"},
    {"太阳时", "太陽時"},
    {"不预选", "不預選"},
    {"遇到时提示", "遇到時提示"},
    {"取前一次", "取前一次"},
    {"取后一次", "取後一次"},
    {"拨回重复的时刻", "撥回重複的時刻"},
    {"点至", "點至"},
    {"点属当日", "點屬當日"},
    {"点换日", "點換日"},
    {"子时", "子時"},
    {"恢复北京时间整点", "恢復北京時間整點"},
    {"不认识", "不認識"},
    {"请填", "請填"},
    {"这样的时区名或", "這樣的時區名或"},
    {"这样的时差", "這樣的時差"},
    {"不对", "不對"},
    {"经度在", "經度在"},
    {"至", "至"},
    {"度之间", "度之間"},
    {"东经为正", "東經為正"},
    {"有分钟时", "有分鐘時"},
    {"时须为", "時須為"},
    {"点是当日的子时", "點是當日的子時"},
    {"不带分钟", "不帶分鐘"},
    {"请把时改为", "請把時改為"},
    {"或在", "或在"},
    {"里选整点", "裏選整點"},
    {"在", "在"},
    {"出现了两次", "出現了兩次"},
    {"时间拨回", "時間撥回"},
    {"先是", "先是"},
    {"后是", "後是"},
    {"请在", "請在"},
    {"里选取前一次", "裏選取前一次"},
    {"或后一次", "或後一次"},
    {"那天时间拨快", "那天時間撥快"},
    {"跳过了这个时刻", "跳過了這個時刻"},
    {"日不存在", "日不存在"},
    {"的次日就是", "的次日就是"},
    {"是上一次的", "是上一次的"},
    {"或", "或"},
    // The chart book's dialogs and their refusals.
    {"存入命盘册", "存入命盤冊"},
    {"命盘册", "命盤冊"},
    {"名字", "名字"},
    {"备注", "備註"},
    {"标签", "標籤"},
    {"以逗号分开", "以逗號分開"},
    {"家人", "家人"},
    {"名人", "名人"},
    {"出生", "出生"},
    {"搜索名字", "搜索名字"},
    {"编号", "編號"},
    {"打开", "打開"},
    {"编辑", "編輯"},
    {"删除", "刪除"},
    {"关闭", "關閉"},
    {"编辑命盘", "編輯命盤"},
    {"删除命盘", "刪除命盤"},
    {"从命盘册删除", "從命盤冊刪除"},
    {"删除后不能恢复", "刪除後不能恢復"},
    {"名字不能存", "名字不能存"},
    {"备注不能存", "備註不能存"},
    {"标签不能存", "標籤不能存"},
    {"命盘册出错", "命盤冊出錯"},
    {"这个文件", "這個文件"},
    {"不是本程序的", "不是本程序的"},
    {"没有改动它", "沒有改動它"},
    {"是较新版本的", "是較新版本的"},
    {"程序写的", "程序寫的"},
    {"这个版本只能读", "這個版本只能讀"},
    {"不能改", "不能改"},
    {"正被别的程序写入", "正被別的程序寫入"},
    {"请稍后再试", "請稍後再試"},
    {"不能写入", "不能寫入"},
    {"只读", "只讀"},
    {"没有改动", "沒有改動"},
    {"磁盘已满", "磁盤已滿"},
    {"里没有这一条", "裏沒有這一條"},
    {"可能已被删除", "可能已被刪除"},
    {"窗口不能显示", "窗口不能顯示"},
    {"这个命盘的", "這個命盤的"},
    {"出生时间", "出生時間"},
    {"农历日期", "農曆日期"},
    {"没有公历日期", "沒有公曆日期"},
};

// Binary mode keeps the bytes as stored, with no newline translation, so two files can be compared
// byte for byte. A file that cannot be opened raises no error: nothing is inserted and the result
// is an empty string, so callers have to notice emptiness themselves.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Checks the converter against the list in both directions, row by row. The way back also means
// that two rows cannot share a Traditional form unless their Simplified form is the same, since
// ToHans can return only one answer. EXPECT rather than ASSERT lets one run report every row that
// disagrees.
TEST(TraditionalScript, EveryWordHasItsHandWrittenForm) {
  for (const Form& form : kForms) {
    EXPECT_EQ(ToScript(form.hans, Script::kHant), form.hant) << "hant of " << form.hans;
    // 繁體, the switch to Traditional, is written in Traditional in both scripts; read as
    // input it is 繁体.
    if (form.hans != "繁體") {
      EXPECT_EQ(ToHans(form.hant), form.hans) << "hans of " << form.hant;
    }
  }
  EXPECT_EQ(ToHans("繁體"), "繁体");
}

// Closes the gap the previous test leaves: that one proves the rows correct, this one proves that
// no vocabulary word lacks a row. Adding a word to Vocabulary() therefore fails here until its
// form is written into kForms. The reverse is not demanded, so a row may hold a text that is not a
// vocabulary entry.
TEST(TraditionalScript, EveryWordOfTheVocabularyIsInTheHandWrittenList) {
  for (std::string_view word : yaoyuan::text::Vocabulary()) {
    // The match is on the whole word. A row for 闰 does not cover 闰月, which needs its own row,
    // because a word's form can differ from what its characters give alone.
    const bool listed = std::any_of(std::begin(kForms), std::end(kForms),
                                    [&](const Form& f) { return f.hans == word; });
    EXPECT_TRUE(listed) << word << " is written by the program but has no reviewed form here";
  }
}

// Runs mixed texts, where words stand beside digits, punctuation and line breaks, through four
// properties. The row with the bytes FF FE, which are not UTF-8, requires such bytes to come
// through unchanged instead of being dropped or replaced. A new row must survive the round trip,
// so it can use only characters that ToHans can read back.
TEST(TraditionalScript, WholeTextsConvertWordByWord) {
  struct Case {
    std::string_view hans, hant;
  } const cases[] = {
      {"1990年2月5日10点 男\n庚午年戊寅月辛丑日癸巳时\n正月初十\n\n命宫:戌 身宫:申",
       "1990年2月5日10點 男\n庚午年戊寅月辛丑日癸巳時\n正月初十\n\n命宮:戌 身宮:申"},
      {"闰四月廿九", "閏四月廿九"},
      {"2026年 丙午 虚岁37 大限丑(官禄) 小限无 流年午(男女)",
       "2026年 丙午 虛歲37 大限丑(官祿) 小限無 流年午(男女)"},
      {"天刑天姚 三台八座 龙池鳳阁", "天刑天姚 三台八座 龍池鳳閣"},
      {"天库(庙)天贯(乐)", "天庫(廟)天貫(樂)"},
      {"", ""},
      {"plain ASCII, digits 0123 and \xff\xfe bytes",
       "plain ASCII, digits 0123 and \xff\xfe bytes"},
      {"谷雨 阳历年 阳历", "穀雨 陽曆年 陽曆"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToScript(c.hans, Script::kHant), c.hant) << c.hans;
    // Asking for Simplified must be the identity on Simplified text.
    EXPECT_EQ(ToScript(c.hans, Script::kHans), c.hans) << "hans changes " << c.hans;
    // Conversion must be idempotent, so text that is already Traditional can pass through again:
    // 閏四月廿九 stays 閏四月廿九.
    EXPECT_EQ(ToScript(c.hant, Script::kHant), c.hant) << "converting twice changes " << c.hant;
    EXPECT_EQ(ToHans(c.hant), c.hans) << c.hant;
  }
}

// Covers characters that no vocabulary word supplies, such as 们 and 书, which still have to come
// out as 們 and 書. The rows are checked only towards Traditional, because the way back is not
// promised for such characters.
TEST(TraditionalScript, TextsOutsideTheVocabularyTakeTheCustomaryForms) {
  struct Case {
    std::string_view hans, hant;
  } const cases[] = {
      {"请在前四个字符填数字", "請在前四個字符填數字"},
      {"农历输入…", "農曆輸入…"},
      {"公历1582年10月5日至14日不存在（改历时跳过）",
       "公曆1582年10月5日至14日不存在（改曆時跳過）"},
      {"保存图片", "保存圖片"},
      {"我们的书", "我們的書"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToScript(c.hans, Script::kHant), c.hant) << c.hans;
  }
  // Input is read back only through the reviewed vocabulary: other Traditional characters
  // stay as typed.
  EXPECT_EQ(ToHans("們書"), "們書");
  // The counterpart of the line above: 農曆 is a vocabulary word, so it is read back, while 們書 is
  // not.
  EXPECT_EQ(ToHans("農曆"), "农历");
}

// Names are parsed without regard to case, as HANT and Hant show, but ScriptName gives the
// lower-case spelling.
TEST(TraditionalScript, ScriptNames) {
  EXPECT_EQ(yaoyuan::text::ParseScript("hans"), Script::kHans);
  EXPECT_EQ(yaoyuan::text::ParseScript("HANT"), Script::kHant);
  EXPECT_EQ(yaoyuan::text::ParseScript("Hant"), Script::kHant);
  // The whole name has to match: han is too short, hantx has a letter too many, and neither a
  // locale tag nor the script's own name is accepted. Refusal is an empty optional, so a caller
  // can tell it from either script.
  for (std::string_view bad : {"", "han", "hantx", "zh-TW", "繁體"}) {
    EXPECT_EQ(yaoyuan::text::ParseScript(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(yaoyuan::text::ScriptName(Script::kHant), "hant");
  EXPECT_EQ(yaoyuan::text::ScriptName(Script::kHans), "hans");
}

// Keeps the checked-in table in step with its inputs. A hand edit to hant_table.cpp, or a change
// to the vocabulary, the choices or the dictionaries that alters the output, fails here until the
// generator is run again. The generator has to be built first, under tools/ in the build
// directory.
TEST(TraditionalScript, TableIsWhatTheGeneratorMakesFromOpenCCsData) {
  const std::filesystem::path source = YAOYUAN_SOURCE_DIR;
  const std::filesystem::path generator =
      std::filesystem::path(YAOYUAN_BINARY_DIR) / "tools" / "gen_hant_table";
  ASSERT_TRUE(std::filesystem::exists(generator)) << generator;
  // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not a
  // pointer to a literal. After the call, pattern holds the name of the new directory.
  char pattern[] = "/tmp/yaoyuan_hant_table_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path out = std::filesystem::path(pattern) / "hant_table.cpp";
  // Passing both arguments matters: without them the generator writes to its default, the source
  // tree's own table, and the comparison below would then set that file against itself.
  const std::string command =
      generator.string() + " '" + (source / "data/opencc").string() + "' '" + out.string() + "'";
  // The generator exits with 1 when a dictionary cannot be read or a one-to-many character is
  // unreviewed, so such a problem stops the test here, before any comparison.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string generated = ReadFile(out);
  // ReadFile returns an empty string for an unreadable file, so without this check two unreadable
  // files would compare as equal.
  EXPECT_FALSE(generated.empty());
  // Comparing inside EXPECT_TRUE keeps a failure to the short message below, where EXPECT_EQ would
  // print the contents of both tables.
  EXPECT_TRUE(generated == ReadFile(source / "src/text/hant_table.cpp"))
      << "src/text/hant_table.cpp differs from what tools/gen_hant_table makes; run it";
  std::filesystem::remove_all(pattern);
}

// The installed OpenCC, where there is one, as an independent check: the table agrees with its
// standard conversion word for word, except for the reviewed choices.
TEST(TraditionalScript, AgreesWithOpenCCsStandardConversionButForTheReviewedChoices) {
  if (!std::filesystem::exists("/usr/bin/opencc")) GTEST_SKIP() << "no opencc command";
  // The values are what OpenCC writes, not what this program writes: for 丑 the program keeps 丑
  // while the command is expected to print 醜. Lookup is by whole row, so the entry for 改历 does not
  // cover 改历时. A new row in kForms that contains 为 and comes out of s2t with 爲 needs its own entry
  // here.
  const std::map<std::string_view, std::string_view> reviewed = {{"丑", "醜"},
                                                                 {"三台", "三臺"},
                                                                 {"三台八座", "三臺八座"},
                                                                 {"改历", "改歷"},
                                                                 {"改历时", "改歷時"},
                                                                 {"须为", "須爲"},
                                                                 {"东经为正", "東經爲正"},
                                                                 {"时须为", "時須爲"},
                                                                 {"请把时改为", "請把時改爲"}};
  char pattern[] = "/tmp/yaoyuan_opencc_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  {
    // The enclosing block destroys the stream, which flushes and closes the file before the
    // command reads it.
    std::ofstream words(dir / "words.txt", std::ios::binary);
    // One word goes on each line, in the order of kForms. The loop that reads the result relies on
    // that order to pair lines with rows, so no row may contain a line break.
    for (const Form& form : kForms)
      words << form.hans << '\n';
  }
  const std::string command = "/usr/bin/opencc -c s2t -i '" + (dir / "words.txt").string() +
                              "' -o '" + (dir / "s2t.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::istringstream converted(ReadFile(dir / "s2t.txt"));
  std::string line;
  // Walks the list and the output in step. Output with too few lines stops the test at once, since
  // the remaining rows would have nothing to be compared with.
  for (const Form& form : kForms) {
    ASSERT_TRUE(std::getline(converted, line));
    const auto choice = reviewed.find(form.hans);
    // For 三台 the map supplies 三臺 as the expected line; for 谷雨 there is no entry, so the
    // hand-written 穀雨 is expected. An entry that OpenCC no longer agrees with also fails, which
    // keeps the exceptions exact.
    const std::string_view s2t = choice != reviewed.end() ? choice->second : form.hant;
    EXPECT_EQ(line, s2t) << "opencc s2t of " << form.hans;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
