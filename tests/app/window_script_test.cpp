// SPDX-License-Identifier: MIT
// 繁體/简体 over the window's own texts: with Traditional chosen, no Simplified-only character
// is left in any menu entry, title, caption, dialog text or message the window shows, and with
// Simplified chosen every text is as the code writes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/chart_window.hpp"
#include "app/lunar_dialog.hpp"
#include "app/reading_actions.hpp"
#include "app/window_text.hpp"
#include "text/script.hpp"
#include "window_support.hpp"

namespace {

using namespace yaoyuan;
using yaoyuan::testing::PressOk;
using yaoyuan::testing::S;
using yaoyuan::testing::SetInputs;

// The keys of one of OpenCC's character tables none of whose candidates is the key itself:
// characters of one script only.
std::set<QChar> OneScriptOnly(const char* file) {
  std::set<QChar> set;
  std::ifstream in(std::filesystem::path(YAOYUAN_SOURCE_DIR) / "data/opencc" / file);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string key = line.substr(0, tab);
    std::istringstream candidates(line.substr(tab + 1));
    bool itself = false;
    for (std::string c; candidates >> c;)
      itself = itself || c == key;
    const QString k = QString::fromStdString(key);
    if (!itself && k.size() == 1) set.insert(k[0]);
  }
  return set;
}

const std::set<QChar>& SimplifiedOnly() {
  static const std::set<QChar> only = OneScriptOnly("STCharacters.txt");
  return only;
}

// The first Traditional-only character of the text, or an empty text.
std::string FirstTraditionalOnly(const QString& text) {
  static const std::set<QChar> only = OneScriptOnly("TSCharacters.txt");
  for (const QChar c : text) {
    if (only.count(c)) return S(QString(c));
  }
  return {};
}

// The first Simplified-only character of the text, or an empty text.
std::string FirstSimplifiedOnly(const QString& text) {
  for (const QChar c : text) {
    if (SimplifiedOnly().count(c)) return S(QString(c));
  }
  return {};
}

// A text the window shows, and where: "QLabel: …", "title", "action 保存图片…"; `toolkit`
// for a text of the toolkit's own (its translation), not one the window writes.
struct Shown {
  std::string where;
  QString text;
  bool toolkit = false;
};

void AddActionTexts(const QList<QAction*>& actions, const std::string& where,
                    std::vector<Shown>& out) {
  for (const QAction* action : actions) {
    out.push_back({where + " action", action->text()});
    out.push_back({where + " action tooltip", action->toolTip()});
    out.push_back({where + " action status tip", action->statusTip()});
    if (const QMenu* sub = action->menu()) AddActionTexts(sub->actions(), where + " submenu", out);
  }
}

// Every text of the widget and its descendants that a user can read: titles, tooltips,
// label and button texts, menu entries, drop-down items, spinner texts, tabs, placeholders.
// The toolkit's own texts are those of its file and print dialogs (but for their titles and
// the file types offered, which the window gives) and the standard buttons of a button box.
std::vector<Shown> ShownTexts(const QWidget& root) {
  std::vector<Shown> out;
  std::vector<const QWidget*> widgets{&root};
  for (const QWidget* w : root.findChildren<QWidget*>())
    widgets.push_back(w);
  const bool toolkitDialog = qobject_cast<const QFileDialog*>(&root) != nullptr ||
                             qobject_cast<const QPrintDialog*>(&root) != nullptr;
  for (const QWidget* w : widgets) {
    const std::size_t first = out.size();
    const std::string kind = w->metaObject()->className();
    out.push_back({kind + " title", w->windowTitle()});
    out.push_back({kind + " tooltip", w->toolTip()});
    out.push_back({kind + " status tip", w->statusTip()});
    out.push_back({kind + " what's this", w->whatsThis()});
    AddActionTexts(w->actions(), kind, out);
    if (const auto* label = qobject_cast<const QLabel*>(w)) out.push_back({kind, label->text()});
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      out.push_back({kind, button->text()});
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
      out.push_back({kind, group->title()});
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
      out.push_back({kind + " placeholder", edit->placeholderText()});
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
      for (int i = 0; i < combo->count(); ++i)
        out.push_back({kind + " item", combo->itemText(i)});
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
      out.push_back({kind + " special value", spin->specialValueText()});
      out.push_back({kind, spin->text()});
    }
    if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        out.push_back({kind + " tab", tabs->tabText(i)});
    }
    bool toolkit = toolkitDialog && w != &root && w->objectName() != QLatin1String("fileTypeCombo");
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(w->parentWidget())) {
      const auto* button = qobject_cast<const QAbstractButton*>(w);
      toolkit = toolkit ||
                (button != nullptr && box->standardButton(const_cast<QAbstractButton*>(button)) !=
                                          QDialogButtonBox::NoButton);
    }
    for (std::size_t i = first; i < out.size(); ++i)
      out[i].toolkit = toolkit;
  }
  return out;
}

void ExpectNoSimplifiedOnly(const std::vector<Shown>& texts, const std::string& context) {
  for (const Shown& shown : texts) {
    EXPECT_EQ(FirstSimplifiedOnly(shown.text), "")
        << context << ": " << shown.where << " shows “" << S(shown.text) << "”";
  }
}

WindowChoices InScript(text::Script script) {
  WindowChoices choices;
  choices.script = script;
  return choices;
}

TEST(WindowScript, WindowTextIsTheTextLayersConversion) {
  for (const char* simplified : {"保存图片…", "农历输入…", "没有填年份。", "OK", ""}) {
    EXPECT_EQ(S(WindowText(simplified, text::Script::kHans)), simplified);
    EXPECT_EQ(S(WindowText(simplified, text::Script::kHant)),
              text::ToScript(simplified, text::Script::kHant));
  }
  EXPECT_EQ(S(WindowText("保存图片…", text::Script::kHant)), "保存圖片…");
}

TEST(WindowScript, MenuTitleAndMessageFollowTheSwitch) {
  ChartWindow window;
  window.SetChoices(InScript(text::Script::kHans));
  TMainForm& form = window.form();
  SetInputs(form, "abc", 2, 5, 10, 0);
  PressOk(form);
  ASSERT_FALSE(form.IsCurrent());
  const std::vector<Shown> simplified = ShownTexts(window);
  const QString simplifiedMessage = form.message->text();
  EXPECT_NE(FirstSimplifiedOnly(simplifiedMessage), "") << "the message is written in Simplified";

  window.SetChoices(InScript(text::Script::kHant));
  ExpectNoSimplifiedOnly(ShownTexts(window), "繁體");
  ASSERT_NE(form.message, nullptr);
  EXPECT_EQ(S(form.message->text()), text::ToScript(S(simplifiedMessage), text::Script::kHant));
  EXPECT_EQ(window.SavedScene().message, S(form.message->text()));

  // Back to Simplified: every text is again what it was.
  window.SetChoices(InScript(text::Script::kHans));
  const std::vector<Shown> again = ShownTexts(window);
  ASSERT_EQ(again.size(), simplified.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(S(again[i].text), S(simplified[i].text)) << again[i].where;
  }
}

// Runs `open`, which opens modal dialogs, and for each dialog that opens (a dialog it opens in
// turn included) takes the texts it shows and closes it.
std::vector<Shown> TextsOfDialogsOpenedBy(const std::function<void()>& open) {
  std::vector<Shown> texts;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&texts] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    const std::string title = S(modal->windowTitle());
    for (Shown& shown : ShownTexts(*modal)) {
      shown.where = "dialog “" + title + "”: " + shown.where;
      texts.push_back(std::move(shown));
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  });
  timer.start();
  open();
  timer.stop();
  return texts;
}

TEST(WindowScript, EveryDialogOfTheMenuIsInTheScriptChosen) {
  ChartWindow window;
  window.SetChoices(InScript(text::Script::kHant));
  const QString scriptEntry = window.Text("繁體/简体");
  int dialogs = 0;
  for (QAction* action : window.menu().actions()) {
    if (action->isSeparator() || action->text() == scriptEntry) continue;
    const std::vector<Shown> texts = TextsOfDialogsOpenedBy([action] { action->trigger(); });
    ExpectNoSimplifiedOnly(texts, S(action->text()));
    // Every word the window writes is a reviewed word of the vocabulary: read back, no
    // Traditional form is left. (The toolkit's texts are its translators' Traditional.)
    for (const Shown& shown : texts) {
      if (shown.toolkit) continue;
      EXPECT_EQ(FirstTraditionalOnly(QString::fromStdString(text::ToHans(S(shown.text)))), "")
          << S(action->text()) << ": " << shown.where << " shows “" << S(shown.text)
          << "”, a word of which is not in the vocabulary";
    }
    if (!texts.empty()) ++dialogs;
  }
  // 保存图片…, 打印…, 农历输入… and 流年… open dialogs.
  EXPECT_GE(dialogs, 4);
  EXPECT_EQ(window.Choices().script, text::Script::kHant) << "no dialog changed the choices";

  // With Simplified chosen, the same dialogs show the texts as written.
  window.SetChoices(InScript(text::Script::kHans));
  const std::vector<Shown> lunar = TextsOfDialogsOpenedBy([&window] {
    for (QAction* action : window.menu().actions()) {
      if (action->text() == QStringLiteral("农历输入…")) action->trigger();
    }
  });
  const auto shows = [&lunar](const char* text) {
    return std::any_of(lunar.begin(), lunar.end(),
                       [text](const Shown& s) { return S(s.text) == text; });
  };
  EXPECT_TRUE(shows("农历输入"));
  EXPECT_TRUE(shows("闰月"));
}

TEST(WindowScript, RefusalsAndMessagesAreInTheScriptChosen) {
  // The lunar dialog's reasons.
  struct Lunar {
    int year, month, day;
    bool leap;
  } const lunarCases[] = {{2023, 1, 30, false}, {2023, 3, 1, true}, {9999, 12, 30, false}};
  for (const Lunar& c : lunarCases) {
    for (const text::Script script : {text::Script::kHans, text::Script::kHant}) {
      LunarDialog dialog(c.year, c.month, c.day, c.leap, nullptr, script);
      dialog.ok->click();
      const std::string simplified = LunarDateProblem(c.year, c.month, c.day, c.leap,
                                                      GetSolar(c.year, c.month, c.day, c.leap));
      ASSERT_FALSE(simplified.empty()) << c.year << "-" << c.month << "-" << c.day;
      EXPECT_EQ(S(dialog.reason->text()), text::ToScript(simplified, script));
      if (script == text::Script::kHant) {
        ExpectNoSimplifiedOnly(ShownTexts(dialog), "农历输入");
        // Every word of the reason is a reviewed word: read back, it is the Simplified text.
        EXPECT_EQ(text::ToHans(S(dialog.reason->text())), simplified);
      }
    }
  }

  // The input panel's messages, switched both ways while shown.
  struct Input {
    const char* year;
    int month, day;
  } const inputs[] = {{"abc", 2, 5}, {"", 2, 5}, {"1582", 10, 10}};
  ChartWindow window;
  window.SetChoices(InScript(text::Script::kHant));
  TMainForm& form = window.form();
  for (const Input& input : inputs) {
    SetInputs(form, input.year, input.month, input.day, 10, 0);
    PressOk(form);
    ASSERT_NE(form.message, nullptr) << input.year;
    const std::string shown = S(form.message->text());
    EXPECT_EQ(FirstSimplifiedOnly(form.message->text()), "") << shown;
    window.SetChoices(InScript(text::Script::kHans));
    ASSERT_NE(form.message, nullptr);
    const std::string simplified = S(form.message->text());
    EXPECT_EQ(shown, text::ToScript(simplified, text::Script::kHant));
    EXPECT_EQ(text::ToHans(shown), simplified) << "a word of the message is not reviewed";
    window.SetChoices(InScript(text::Script::kHant));
    EXPECT_EQ(S(form.message->text()), shown);
  }
}

// The toolkit's buttons speak the script chosen too, from Qt's own translations (where they are
// installed; scripts/setup.sh installs them).
TEST(WindowScript, DialogButtonsAreTheToolkitsChineseInTheScriptChosen) {
  ChartWindow window;
  const struct {
    text::Script script;
    const char* ok;
    const char* cancel;
  } cases[] = {{text::Script::kHans, "确定", "取消"}, {text::Script::kHant, "確定", "取消"}};
  for (const auto& c : cases) {
    window.SetChoices(InScript(c.script));
    if (!UseToolkitTexts(c.script)) GTEST_SKIP() << "Qt's Chinese translations are not installed";
    LunarDialog dialog(2020, 1, 1, false, nullptr, c.script);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(S(buttons->button(QDialogButtonBox::Ok)->text()), c.ok);
    EXPECT_EQ(S(buttons->button(QDialogButtonBox::Cancel)->text()), c.cancel);
  }
  window.SetChoices(InScript(text::Script::kHans));
}

}  // namespace
