// SPDX-License-Identifier: MIT
// What the window looks like: the six shaded boxes, ink in every label, Chinese glyphs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <array>
#include <sstream>

#include "app/window_choices.hpp"
#include "chart/chart_text.hpp"
#include "render/chart_layout.hpp"
#include "render/chart_render.hpp"
#include "render/chart_scene.hpp"
#include "window_support.hpp"

namespace yaoyuan::testing {
namespace {

struct Box {
  const char* branch;
  int left, top, right, bottom;  // right and bottom outside the box
};

// The six shaded boxes as the window fills them.
constexpr std::array<Box, 6> kShaded = {{
    {"巳", 10, 10, 220, 215},
    {"未", 440, 10, 660, 215},
    {"卯", 10, 440, 220, 645},
    {"丑", 220, 655, 435, 860},
    {"亥", 660, 655, 875, 860},
    {"酉", 660, 215, 875, 440},
}};

// The six other palace boxes, between the shaded ones.
constexpr std::array<Box, 6> kPlain = {{
    {"子", 435, 655, 660, 860},
    {"寅", 10, 655, 220, 860},
    {"辰", 10, 215, 220, 440},
    {"午", 220, 10, 440, 215},
    {"申", 660, 10, 875, 215},
    {"戌", 660, 440, 875, 655},
}};

bool Inside(const Box& box, int x, int y) {
  return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

QRgb Base(const QWidget& w) {
  return w.palette().color(QPalette::Base).rgb();
}
QRgb Background(const QWidget& w) {
  return w.palette().color(QPalette::Window).rgb();
}

QImage Picture(QWidget& window) {
  QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

// Which pixels a child widget covers (its glyphs or frame may be drawn there).
std::vector<bool> ChildCover(const QWidget& window, QSize size) {
  std::vector<bool> covered(std::size_t(size.width()) * size.height(), false);
  for (QWidget* child : ChildWidgets(window)) {
    const QRect r = child->geometry().intersected(QRect(QPoint(0, 0), size));
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x)
        covered[std::size_t(y) * size.width() + x] = true;
    }
  }
  return covered;
}

// Every pixel that no child covers has the colour the six fills give it, and each shaded
// box is mostly fill colour while each plain box has none.
void ExpectShading(const QWidget& window, const QImage& image) {
  ASSERT_EQ(image.size(), QSize(900, 900)) << "one image pixel per window pixel";
  const QRgb fill = Base(window);
  const QRgb background = Background(window);
  ASSERT_NE(fill, background) << "the fill must be visible on the window";

  const std::vector<bool> covered = ChildCover(window, image.size());
  int wrong = 0;
  std::ostringstream firstWrong;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (covered[std::size_t(y) * image.width() + x]) continue;
      bool shaded = false;
      for (const Box& box : kShaded)
        shaded = shaded || Inside(box, x, y);
      const QRgb want = shaded ? fill : background;
      if (image.pixel(x, y) != want && wrong++ == 0) {
        firstWrong << "(" << x << ", " << y << ") is " << std::hex << image.pixel(x, y) << ", want "
                   << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "first wrong pixel " << firstWrong.str();

  const auto fillShare = [&](const Box& box) {
    int filled = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x)
        filled += image.pixel(x, y) == fill;
    }
    return double(filled) / ((box.right - box.left) * (box.bottom - box.top));
  };
  for (const Box& box : kShaded)
    EXPECT_GT(fillShare(box), 0.5) << box.branch << " not shaded";
  for (const Box& box : kPlain)
    EXPECT_EQ(fillShare(box), 0.0) << box.branch << " shaded";
}

// Pixels inside the label's rectangle that are clearly darker than any background.
int InkIn(const QImage& image, const QLabel& label) {
  int ink = 0;
  const QRect r = label.geometry().intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x)
      ink += qGray(image.pixel(x, y)) < 128;
  }
  return ink;
}

TEST(Picture, SixBoxesCarryTheFillColour) {
  const auto form = NewShownForm();
  ExpectShading(*form, Picture(*form));
}

TEST(Picture, ShadingIsTheSameAfterRefreshAndRepaint) {
  const auto form = NewShownForm();
  SetInputs(*form, "1984", 11, 30, 23, 1);
  PressOk(*form);
  form->resize(600, 600);
  form->repaint();
  form->resize(900, 900);
  form->repaint();
  ExpectShading(*form, Picture(*form));
}

TEST(Picture, EveryLabelDrawsInkInsideItsRectangle) {
  const auto form = NewShownForm();
  const QImage image = Picture(*form);
  std::vector<QLabel*> labels = PalaceFields(*form);
  const std::vector<QLabel*> branches = BranchCharacterLabels(*form);
  labels.insert(labels.end(), branches.begin(), branches.end());
  labels.push_back(form->label2);
  labels.push_back(form->label3);
  for (QLabel* label : labels) {
    if (label->text().isEmpty()) continue;
    // A CJK glyph at 11 points or more darkens well over ten pixels.
    EXPECT_GT(InkIn(image, *label), 10) << "no ink for \"" << S(label->text()) << "\"";
  }
}

// Without a CJK font Qt still draws (empty boxes), so look at the font itself.
TEST(Picture, AFontCoversEveryCharacterShown) {
  const auto form = NewShownForm();
  std::vector<std::pair<const QWidget*, QString>> texts = {{form.get(), form->windowTitle()}};
  for (QWidget* child : ChildWidgets(*form)) {
    if (auto* label = qobject_cast<QLabel*>(child)) texts.emplace_back(label, label->text());
  }
  for (int i = 0; i < form->sex->count(); ++i)
    texts.emplace_back(form->sex, form->sex->itemText(i));

  int checked = 0;
  std::ostringstream missing;
  for (const auto& [widget, text] : texts) {
    const QFontMetrics metrics(widget->font());
    for (char32_t c : text.toUcs4()) {
      if (c < 0x80) continue;
      ++checked;
      if (!metrics.inFontUcs4(c)) missing << S(QString::fromUcs4(&c, 1));
    }
  }
  EXPECT_TRUE(missing.str().empty()) << "no installed font has " << missing.str();
  EXPECT_GT(checked, 100);
}

// A reading year's frames run round its palaces inside their margins: every pixel of a
// frame's colour lies in a box framed in that colour and in no label but the centre text's
// (whose reading line is keyed in the frames' colours).
TEST(Picture, ReadingFramesStayClearOfEveryLabel) {
  struct Case {
    const char* year;
    int month, day, hour, sexIndex, reading;
  } const cases[] = {
      {"1990", 2, 5, 10, 0, 2026},   // three boxes, one frame each
      {"1990", 2, 5, 10, 0, 2021},   // all three frames in 丑
      {"1984", 6, 17, 12, 1, 2035},  // seven entries in 丑
      {"2020", 5, 23, 13, 1, 2020},  // the year of birth
  };
  const std::array<std::pair<unsigned, QColor>, 3> frames = {
      std::pair{kDecadeFrame, kDecadeFrameColour}, std::pair{kMinorFrame, kMinorFrameColour},
      std::pair{kYearFrame, kYearFrameColour}};
  for (const Case& c : cases) {
    const std::string name = std::string(c.year) + " read for " + std::to_string(c.reading);
    WindowChoices choices;
    choices.limitsYear = c.reading;
    TMainForm form(nullptr, choices);
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    SetInputs(form, c.year, c.month, c.day, c.hour, c.sexIndex);
    PressOk(form);
    const ChartScene scene = form.Scene();
    const QImage image = Picture(form);
    std::vector<QRect> labels;
    for (QWidget* child : ChildWidgets(form)) {
      if (qobject_cast<QLabel*>(child) != nullptr && child != form.label2 && child->isVisible())
        labels.push_back(child->geometry());
    }
    int seen = 0, stray = 0, onLabel = 0;
    std::ostringstream first;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        for (const auto& [kind, colour] : frames) {
          if (image.pixel(x, y) != colour.rgb()) continue;
          if (form.label2->geometry().contains(x, y)) continue;
          ++seen;
          bool framed = false;
          for (std::size_t i = 0; i < layout::kPalaceBoxes.size(); ++i) {
            framed = framed || ((scene.limitFrames[i] & kind) != 0 &&
                                BoxRect(layout::kPalaceBoxes[i]).contains(x, y));
          }
          if (!framed && stray++ == 0) first << " stray frame pixel at " << x << "," << y;
          for (const QRect& label : labels) {
            if (label.contains(x, y) && onLabel++ == 0) {
              first << " frame pixel at " << x << "," << y << " on the label at " << label.x()
                    << "," << label.y() << " " << label.width() << "×" << label.height();
            }
          }
        }
      }
    }
    EXPECT_GT(seen, 2000) << name << ": the reading's palaces are framed";
    EXPECT_EQ(stray, 0) << name << first.str();
    EXPECT_EQ(onLabel, 0) << name << first.str();
  }
}

// On a real window system: the window the screen shows is shaded the same way.
TEST(OnScreen, ShownWindowIsShadedOnTheScreen) {
  if (QGuiApplication::platformName() != "xcb") {
    GTEST_SKIP() << "needs an X server (runs from the Xvfb test)";
  }
  const auto form = NewShownForm();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QTest::qWait(200);
  QImage image =
      form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(900, 900));
  // The centre of each box's empty middle, well away from its texts.
  for (const Box& box : kShaded) {
    EXPECT_EQ(image.pixel((box.left + box.right) / 2 + 40, box.bottom - 15), Base(*form))
        << box.branch;
  }
  for (const Box& box : kPlain) {
    EXPECT_EQ(image.pixel((box.left + box.right) / 2 + 40, box.bottom - 15), Background(*form))
        << box.branch;
  }
}

}  // namespace
}  // namespace yaoyuan::testing
