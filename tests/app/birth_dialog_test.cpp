// SPDX-License-Identifier: MIT
// 出生时间与地点…: the choice changes the chart as the tz database and the Sun say, names the
// reading in the centre text, is kept in the settings, is refused (in the dialog or in the
// window's red message) with the cause named, and with nothing chosen the window is the plain
// chart.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/birth_dialog.hpp"
#include "app/chart_window.hpp"
#include "app/window_choices.hpp"
#include "chart/chart_text.hpp"
#include "window_support.hpp"

namespace yaoyuan::testing {
namespace {

// Every window test starts and ends with nothing chosen in the settings.
class BirthWindow : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    QSettings settings;
    SaveWindowChoices(settings, WindowChoices{});
  }
  static std::unique_ptr<ChartWindow> NewWindow() {
    auto window = std::make_unique<ChartWindow>();
    window->resize(900, 900);
    window->show();
    return window;
  }
  // The menu entry, found by its shortcut (its text follows the script).
  static QAction* BirthAction(const ChartWindow& window) {
    for (QAction* action : window.menu().actions()) {
      if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_B)) return action;
    }
    ADD_FAILURE() << "no entry with Ctrl+B";
    return nullptr;
  }
  static BirthChoice Choice(int minute, std::string zone, std::string longitude = {}) {
    BirthChoice birth;
    birth.minute = minute;
    birth.zone = std::move(zone);
    birth.longitude = std::move(longitude);
    return birth;
  }
};

TEST(BirthChoice, NothingChosenIsThePlainChart) {
  EXPECT_TRUE(WindowChoices{}.birth.None());
  for (const int hour : {0, 13, 23, 24}) {
    const ChartView plain = BuildChartView(2020, 5, 23, hour, "女");
    const ChartView shown = WindowChartView(2020, 5, 23, hour, "女", WindowChoices{});
    EXPECT_EQ(shown.centre, plain.centre);
    EXPECT_EQ(shown.texts, plain.texts);
    EXPECT_EQ(WindowBirthProblem(2020, 5, 23, hour, BirthChoice{}), "");
  }
}

// The tz database's facts: China's summer time of 1988 and New York's of 2020. Summer time is
// taken off the day and the hour, as on the command line: 10:00 of China's summer clocks is
// 09:00 standard time, 癸巳 on a 辛丑 day; 13:00 EDT is 12:00 EST, 甲午 on a 丙寅 day.
TEST(BirthChoice, ZonesGiveTheBeijingReadingOfTheInstant) {
  const struct {
    int year, month, day, hour, minute;
    const char* zone;
    const char* beijing;   // the centre's Beijing line
    const char* standard;  // its standard-time line, "" for none
    const char* pillar;    // the hour pillar
    bool summer;
  } rows[] = {
      {1988, 6, 15, 10, -1, "Asia/Shanghai", "北京时间 1988年6月15日9点", "标准时间 1988年6月15日9点",
       "癸巳时", true},
      {1988, 6, 15, 11, 30, "Asia/Shanghai", "北京时间 1988年6月15日10点30分",
       "标准时间 1988年6月15日10点30分", "癸巳时", true},
      {2020, 5, 23, 13, -1, "America/New_York", "北京时间 2020年5月24日1点",
       "标准时间 2020年5月23日12点", "甲午时", true},
      {2020, 5, 23, 13, 5, "-05:30", "北京时间 2020年5月24日2点35分", "", "乙未时", false},
  };
  for (const auto& row : rows) {
    WindowChoices choices;
    choices.birth.minute = row.minute;
    choices.birth.zone = row.zone;
    const ChartView view = WindowChartView(row.year, row.month, row.day, row.hour, "女", choices);
    EXPECT_TRUE(Holds(view.centre, row.beijing)) << view.centre;
    EXPECT_EQ(Holds(view.centre, "标准时间"), *row.standard != 0) << view.centre;
    if (*row.standard != 0) {
      EXPECT_TRUE(Holds(view.centre, row.standard)) << view.centre;
    }
    EXPECT_TRUE(Holds(view.centre, row.pillar)) << view.centre;
    EXPECT_EQ(Holds(view.centre, "夏令时"), row.summer) << view.centre;
  }
}

// Urumqi at 87.6°E, 1990-07-01 12:00 Beijing time (04:00 UT): local mean solar time is
// 04:00 + 87.6 / 15 h = 09:50:24; early July the equation of time is about −3¾ min, so the
// true solar time is 09:46. The hour is 巳 either way, where Beijing's 12:00 is 午: the chart
// is the plain chart of hour 9.
TEST(BirthChoice, LongitudeReadsTheDayAndHourFromSolarTime) {
  WindowChoices choices;
  choices.birth.longitude = "87.6E";
  const ChartView trueSolar = WindowChartView(1990, 7, 1, 12, "男", choices);
  EXPECT_TRUE(Holds(trueSolar.centre, "\n真太阳时 1990年7月1日9点46分")) << trueSolar.centre;
  choices.birth.solarTime = "mean";
  const ChartView meanSolar = WindowChartView(1990, 7, 1, 12, "男", choices);
  EXPECT_TRUE(Holds(meanSolar.centre, "\n平太阳时 1990年7月1日9点50分")) << meanSolar.centre;
  const ChartView hourNine = BuildChartView(1990, 7, 1, 9, "男");
  EXPECT_EQ(trueSolar.texts, hourNine.texts);
  EXPECT_EQ(meanSolar.texts, hourNine.texts);
  EXPECT_NE(WindowChartView(1990, 7, 1, 12, "男", WindowChoices{}).texts, hourNine.texts);
}

// 2000-01-01 is a 戊午 day; its 23:00 is 壬子 on the civil date, or, when the day turns at
// 23:00, the 甲子 hour of 2000-01-02 (己未), with that day's lunar date: the plain chart of
// 2000-01-02 hour 0.
TEST(BirthChoice, TheDayTurnsAtElevenWhenChosen) {
  WindowChoices choices;
  choices.birth.zi = "next-day";
  const ChartView turned = WindowChartView(2000, 1, 1, 23, "女", choices);
  EXPECT_EQ(turned.texts, BuildChartView(2000, 1, 2, 0, "女").texts);
  EXPECT_TRUE(Holds(turned.centre, "23点换日")) << turned.centre;
  EXPECT_EQ(WindowChartView(2000, 1, 1, 23, "女", WindowChoices{}).texts,
            BuildChartView(2000, 1, 1, 23, "女").texts);
}

TEST(BirthChoice, ProblemsNameTheirCause) {
  const struct {
    int year, month, day, hour;
    BirthChoice birth;
    std::vector<std::string> parts;
  } rows[] = {
      // 1986-05-04 the clocks went from 02:00 to 03:00.
      {1986, 5, 4, 2, {30, "Asia/Shanghai", "", "", "", ""}, {"不存在", "02:00", "03:00"}},
      // 1986-09-14 they went back from 02:00 to 01:00.
      {1986,
       9,
       14,
       1,
       {30, "Asia/Shanghai", "", "", "", ""},
       {"出现了两次", "UTC+09:00", "UTC+08:00"}},
      {2000,
       1,
       1,
       12,
       {-1, "Asia/Shangai", "", "", "", ""},
       {"时区“Asia/Shangai”", "Asia/Shanghai"}},
      {2000, 1, 1, 12, {-1, "", "200", "", "", ""}, {"经度“200”", "-180 至 180"}},
      {2000, 1, 1, 12, {-1, "", "87.6X", "", "", ""}, {"经度“87.6X”"}},
      {2000, 1, 1, 24, {15, "", "", "", "", ""}, {"24 点"}},
  };
  for (const auto& row : rows) {
    const std::string problem =
        WindowBirthProblem(row.year, row.month, row.day, row.hour, row.birth);
    for (const std::string& part : row.parts)
      EXPECT_TRUE(Holds(problem, part)) << part << " in " << problem;
    WindowChoices choices;
    choices.birth = row.birth;
    // No chart for a reading that cannot be placed.
    const ChartView view = WindowChartView(row.year, row.month, row.day, row.hour, "男", choices);
    for (const std::string& text : view.texts)
      EXPECT_EQ(text, "");
  }
  // A fold picks one of the two instants: 01:30 at UTC+9 is Beijing 00:30, at UTC+8 01:30.
  BirthChoice earlier{30, "Asia/Shanghai", "", "", "earlier", ""};
  BirthChoice later = earlier;
  later.fold = "later";
  EXPECT_EQ(WindowBirthProblem(1986, 9, 14, 1, earlier), "");
  WindowChoices choices;
  choices.birth = earlier;
  EXPECT_TRUE(Holds(WindowChartView(1986, 9, 14, 1, "男", choices).centre,
                    "北京时间 1986年9月14日0点30分"));
  choices.birth = later;
  EXPECT_TRUE(Holds(WindowChartView(1986, 9, 14, 1, "男", choices).centre,
                    "北京时间 1986年9月14日1点30分"));
}

TEST_F(BirthWindow, KeptInTheSettings) {
  QSettings settings;
  WindowChoices choices;
  choices.birth = {47, "Asia/Urumqi", "87°36'E", "mean", "later", "next-day"};
  SaveWindowChoices(settings, choices);
  EXPECT_EQ(LoadWindowChoices(settings), choices);
  // A new window opens under them.
  EXPECT_EQ(NewWindow()->Choices().birth, choices.birth);
  // What no longer checks is no choice at all, rather than part of one.
  for (const auto& [key, value] :
       {std::pair{"birth/zone", "Nowhere/Atlantis"}, std::pair{"birth/longitude", "200"},
        std::pair{"birth/solar_time", "sideways"}}) {
    SaveWindowChoices(settings, choices);
    settings.setValue(QString::fromUtf8(key), QString::fromUtf8(value));
    EXPECT_EQ(LoadWindowChoices(settings).birth, BirthChoice{}) << key;
  }
  SaveWindowChoices(settings, WindowChoices{});
  EXPECT_EQ(LoadWindowChoices(settings), WindowChoices{});
  settings.beginGroup(QStringLiteral("birth"));
  EXPECT_TRUE(settings.childKeys().isEmpty());
}

TEST_F(BirthWindow, DialogRefusesAWrongZoneOrLongitudeAndStaysOpen) {
  const struct {
    const char* zone;
    const char* longitude;
    const char* reason;
  } rows[] = {
      {"Asia/Shangai", "", "Asia/Shanghai"},
      {"", "200", "经度“200”"},
      {"", "121°61'E", "经度"},
  };
  for (const auto& row : rows) {
    BirthDialog dialog(BirthChoice{});
    dialog.zone->setCurrentText(QString::fromUtf8(row.zone));
    dialog.longitude->setText(QString::fromUtf8(row.longitude));
    dialog.open();
    QTest::mouseClick(dialog.ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << row.reason;
    EXPECT_TRUE(Holds(S(dialog.reason->text()), row.reason)) << S(dialog.reason->text());
    dialog.close();
  }
  // Enter in the longitude is OK; the mode is kept only with a longitude, the fold only with
  // a zone.
  BirthDialog dialog(BirthChoice{});
  dialog.zone->setCurrentText(QStringLiteral("Asia/Urumqi"));
  dialog.longitude->setText(QStringLiteral("87.6E"));
  dialog.solarTime->setCurrentIndex(1);
  dialog.minute->setValue(5);
  dialog.open();
  QTest::keyClick(dialog.longitude, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Chosen(), (BirthChoice{5, "Asia/Urumqi", "87.6E", "mean", "", ""}));
  BirthDialog noPlace(BirthChoice{});
  noPlace.solarTime->setCurrentIndex(1);
  noPlace.fold->setCurrentIndex(2);
  EXPECT_TRUE(noPlace.Current().None());
  // The dialog starts at the choice in force; 恢复北京时间整点 clears it.
  const BirthChoice start{12, "Asia/Taipei", "121°31'E", "mean", "earlier", "next-day"};
  BirthDialog again(start);
  EXPECT_EQ(again.Current(), start);
  QTest::mouseClick(again.plain, Qt::LeftButton);
  EXPECT_TRUE(again.Current().None());
}

// A refusal is said once, in Chinese (not the same reason again in English), and the dialog
// grows to show all of it: the label as tall as its wrapped text, inside the dialog, above the
// buttons.
TEST_F(BirthWindow, ARefusalIsSaidOnceAndTheDialogHoldsIt) {
  const struct {
    const char* zone;
    const char* longitude;
    const char* head;  // what the refusal names, once
  } rows[] = {
      {"Asia/Shangai", "", "时区“Asia/Shangai”不认识"},
      {"+25:00", "", "时区“+25:00”不认识"},
      {"localtime", "", "时区“localtime”不认识"},
      {"", "200", "经度“200”不对"},
      {"", "121°61'E", "经度“121°61'E”不对"},
      {"", "-87.6E", "经度“-87.6E”不对"},
      {"", "87.6X", "经度“87.6X”不对"},
      // A long text typed: the refusal takes more lines than the dialog had room for.
      {"", "87.6 东经 八十七度三十六分 乌鲁木齐 新疆维吾尔自治区 中国 亚洲 地球 太阳系 银河系",
       "经度“87.6 东经 八十七度三十六分 乌鲁木齐 新疆维吾尔自治区 中国 亚洲 地球 太阳系 "
       "银河系”不对"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.head);
    BirthDialog dialog(BirthChoice{});
    dialog.zone->setCurrentText(QString::fromUtf8(row.zone));
    dialog.longitude->setText(QString::fromUtf8(row.longitude));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.ok, Qt::LeftButton);
    ASSERT_TRUE(dialog.isVisible());
    const QString reason = dialog.reason->text();
    EXPECT_EQ(reason.count(QString::fromUtf8(row.head)), 1) << S(reason);
    for (const char* english : {"unknown", "longitude", "time zone", "expected", "outside"})
      EXPECT_FALSE(reason.contains(QLatin1String(english))) << S(reason);
    // The lines of the refusal are all shown.
    const QRect label = dialog.reason->geometry();
    EXPECT_GE(label.height(), dialog.reason->heightForWidth(label.width())) << S(reason);
    EXPECT_TRUE(dialog.rect().contains(label))
        << "label " << label.y() << " + " << label.height() << " in " << dialog.height();
    EXPECT_LE(label.bottom(), dialog.ok->mapTo(&dialog, QPoint(0, 0)).y());
    dialog.close();
  }
}

TEST_F(BirthWindow, TheMenuEntrySetsTheChoiceAndTheCentreTextNamesIt) {
  const auto window = NewWindow();
  TMainForm& form = window->form();
  SetInputs(form, "1990", 7, 1, 12, 0);
  PressOk(form);
  const std::string plainCentre = S(form.label2->text());
  QAction* birth = BirthAction(*window);
  ASSERT_NE(birth, nullptr);
  EXPECT_EQ(S(birth->text()), "出生时间与地点…");
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<BirthDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->longitude->setText(QStringLiteral("87.6"));
    QTest::mouseClick(dialog->ok, Qt::LeftButton);
  });
  birth->trigger();
  EXPECT_EQ(window->Choices().birth.longitude, "87.6");
  EXPECT_TRUE(form.IsCurrent());
  EXPECT_TRUE(Holds(S(form.label2->text()), "\n真太阳时 1990年7月1日9点46分"))
      << S(form.label2->text());
  for (std::size_t i = 0; i < 12; ++i)
    EXPECT_EQ(S(PalaceFields(form)[i]->text()), BuildChartView(1990, 7, 1, 9, "男").texts[i]);
  // Kept for the next run.
  QSettings settings;
  EXPECT_EQ(LoadWindowChoices(settings).birth.longitude, "87.6");
  // Back to nothing chosen through the dialog: the plain centre text again.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<BirthDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->plain, Qt::LeftButton);
    QTest::mouseClick(dialog->ok, Qt::LeftButton);
  });
  birth->trigger();
  EXPECT_TRUE(window->Choices().birth.None());
  EXPECT_EQ(S(form.label2->text()), plainCentre);
}

// A reading the choice cannot place is refused in the window's red message, as a bad date
// is: the earlier chart stays, not current, and the cause is named.
TEST_F(BirthWindow, AReadingTheZoneSkippedIsRefusedInTheWindow) {
  const auto window = NewWindow();
  TMainForm& form = window->form();
  SetInputs(form, "1986", 5, 4, 3, 0);
  WindowChoices choices;
  choices.birth = Choice(30, "Asia/Shanghai");
  window->ReadWithChoices(choices);
  ASSERT_TRUE(form.IsCurrent());
  const std::string shown = S(form.label2->text());
  EXPECT_TRUE(Holds(shown, "1986年5月4日3点30分")) << shown;

  // The panel's hour changed to the skipped one.
  form.hour->setValue(2);
  PressOk(form);
  ASSERT_FALSE(form.IsCurrent());
  EXPECT_EQ(form.message->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  const std::string message = S(form.message->text());
  EXPECT_TRUE(Holds(message, "1986年5月4日2点30分在 Asia/Shanghai 不存在")) << message;
  EXPECT_TRUE(Holds(message, "02:00 to 03:00")) << message;
  EXPECT_EQ(S(form.label2->text()), shown);
  EXPECT_EQ(form.Shown().hour, 3);

  // The repeated reading: refused listing both offsets, until a fold picks one.
  SetInputs(form, "1986", 9, 14, 1, 0);
  PressOk(form);
  ASSERT_FALSE(form.IsCurrent());
  EXPECT_TRUE(Holds(S(form.message->text()), "UTC+09:00")) << S(form.message->text());
  choices.birth.fold = "earlier";
  window->ReadWithChoices(choices);
  EXPECT_TRUE(form.IsCurrent());
  EXPECT_TRUE(Holds(S(form.label2->text()), "北京时间 1986年9月14日0点30分"))
      << S(form.label2->text());

  // A longitude that does not parse, set with the chart in place: the chart stays, the red
  // message names it.
  const std::string before = S(form.label2->text());
  choices.birth = Choice(-1, "", "200");
  window->SetChoices(choices);
  ASSERT_FALSE(form.IsCurrent());
  EXPECT_TRUE(Holds(S(form.message->text()), "经度“200”不对")) << S(form.message->text());
  EXPECT_EQ(S(form.label2->text()), before);
  // Nothing chosen again: the plain chart of the panel.
  window->ReadWithChoices(WindowChoices{});
  EXPECT_TRUE(form.IsCurrent());
  EXPECT_EQ(S(form.label2->text()), BuildChartView(1986, 9, 14, 1, "男").centre);
}

// With 繁體 chosen the dialog's texts are Traditional, and so is the window's red message.
TEST_F(BirthWindow, TheDialogAndItsMessagesFollowTheScript) {
  const auto window = NewWindow();
  WindowChoices choices;
  choices.script = text::Script::kHant;
  window->SetChoices(choices);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<BirthDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(S(dialog->windowTitle()), "出生時間與地點");
    EXPECT_EQ(S(dialog->solarTime->itemText(0)), "真太陽時");
    EXPECT_EQ(S(dialog->zi->itemText(1)), "23點換日");
    dialog->longitude->setText(QStringLiteral("200"));
    QTest::mouseClick(dialog->ok, Qt::LeftButton);
    EXPECT_TRUE(Holds(S(dialog->reason->text()), "經度“200”不對")) << S(dialog->reason->text());
    dialog->reject();
  });
  QAction* birth = BirthAction(*window);
  ASSERT_NE(birth, nullptr);
  birth->trigger();
  EXPECT_EQ(S(birth->text()), "出生時間與地點…");
  TMainForm& form = window->form();
  SetInputs(form, "1986", 5, 4, 2, 0);
  choices.birth = Choice(30, "Asia/Shanghai");
  window->ReadWithChoices(choices);
  ASSERT_FALSE(form.IsCurrent());
  EXPECT_TRUE(Holds(S(form.message->text()), "不存在：那天時間撥快")) << S(form.message->text());
}

}  // namespace
}  // namespace yaoyuan::testing

namespace yaoyuan::testing {
namespace {

// The birthplace field completes from the place table and fills the longitude and the zone.
TEST(BirthDialogPlace, CompletesAsOneTypesAndFillsLongitudeAndZone) {
  std::string why;
  const auto table =
      place::PlaceTable::Open(std::string(YAOYUAN_SOURCE_DIR) + "/src/place/tables/places.tsv", why);
  ASSERT_NE(table, nullptr) << why;
  struct Case {
    text::Script script;
    const char* typed;
    const char* entry;  // the first entry offered: the Han name where GeoNames has one
    const char* longitude;
    const char* zone;
    long geonamesId;  // GeoNames' own
  };
  for (const Case& c :
       {Case{text::Script::kHans, "乌鲁", "乌鲁木齐 新疆 · 中国", "87.60046", "Asia/Shanghai",
             1529102},
        Case{text::Script::kHant, "臺北", "臺北 臺灣 · TW", "121.53185", "Asia/Taipei", 1668341},
        Case{text::Script::kHans, "Springfield, US-MO", "斯普林菲尔德 US-MO · US", "-93.29824",
             "America/Chicago", 4409896}}) {
    BirthDialog dialog(BirthChoice{}, c.script, nullptr, table.get());
    ASSERT_NE(dialog.place, nullptr);
    // Typed as an input method commits it (pinyin to 乌鲁), which is how Chinese is typed.
    QInputMethodEvent typing;
    typing.setCommitString(QString::fromUtf8(c.typed));
    QApplication::sendEvent(dialog.place, &typing);
    const QAbstractItemModel* offered = dialog.place->completer()->model();
    ASSERT_GT(offered->rowCount(), 0) << c.typed;
    const QString first = offered->index(0, 0).data().toString();
    EXPECT_EQ(first.toStdString(), c.entry) << c.typed;
    emit dialog.place->completer()->activated(first);
    EXPECT_EQ(dialog.longitude->text().toStdString(), c.longitude) << c.typed;
    EXPECT_EQ(dialog.zone->currentText().toStdString(), c.zone) << c.typed;
    // Still editable, and the choice is what the fields now hold.
    EXPECT_EQ(dialog.Current().longitude, c.longitude) << c.typed;
    // The choice names the place while the fields hold what it gave, and not once one of them
    // is changed by hand.
    EXPECT_EQ(dialog.Current().placeId, c.geonamesId) << c.typed;
    EXPECT_NE(dialog.Current().place, "") << c.typed;
    dialog.longitude->setText(QStringLiteral("87.6E"));
    EXPECT_EQ(dialog.Current().placeId, 0) << c.typed;
    EXPECT_EQ(dialog.Current().place, "") << c.typed;
  }
  // Without a table there is no field, and the dialog is as it was.
  BirthDialog without(BirthChoice{});
  EXPECT_EQ(without.place, nullptr);
}

}  // namespace
}  // namespace yaoyuan::testing
