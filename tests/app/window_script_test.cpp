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
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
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

// The keys of OpenCC's Simplified-to-Traditional character table none of whose candidates is
// the key itself: characters of the Simplified script only.
const std::set<QChar>& SimplifiedOnly() {
  static const std::set<QChar> only = [] {
    std::set<QChar> set;
    std::ifstream in(std::filesystem::path(YAOYUAN_SOURCE_DIR) / "data/opencc/STCharacters.txt");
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
  }();
  return only;
}

// The first Simplified-only character of the text, or an empty text.
std::string FirstSimplifiedOnly(const QString& text) {
  for (const QChar c : text) {
    if (SimplifiedOnly().count(c)) return S(QString(c));
  }
  return {};
}

// A text the window shows, and where: "QLabel: …", "title", "action 保存图片…".
struct Shown {
  std::string where;
  QString text;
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
std::vector<Shown> ShownTexts(const QWidget& root) {
  std::vector<Shown> out;
  std::vector<const QWidget*> widgets{&root};
  for (const QWidget* w : root.findChildren<QWidget*>())
    widgets.push_back(w);
  for (const QWidget* w : widgets) {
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
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) out.push_back({kind, group->title()});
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

}  // namespace
