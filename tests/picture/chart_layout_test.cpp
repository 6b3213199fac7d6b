// SPDX-License-Identifier: MIT
// The chart's layout in the fonts this machine has: every text inside its box or its part of
// the centre panel, no two texts on each other, every character in the font, a reading
// year's frames clear of every text, and an SVG file that a second renderer (rsvg-convert)
// sets as the picture is set.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_text.hpp"
#include "chart/year_limits.hpp"
#include "render/chart_export.hpp"
#include "render/chart_layout.hpp"
#include "render/chart_render.hpp"
#include "render/chart_scene.hpp"

namespace yaoyuan {
namespace {

struct Moment {
  int year, month, day, hour;
  const char* sex;
  int reading;  // the reading year, 0 for none
  const char* why;
};

// Charts whose boxes hold the most entries (found among 20 000 random moments of 1900 …
// 2050), with and without a reading year, whose tags add lines to the framed boxes.
const Moment kMoments[] = {
    {1984, 6, 17, 12, "女", 0, "seven entries in 丑"},
    {1984, 6, 17, 12, "女", 2026, "seven entries in 丑, read for 2026"},
    {1984, 6, 17, 12, "女", 2035, "seven entries in 丑, read for 2035"},
    {1991, 12, 27, 5, "男", 0, "eight entries in 亥"},
    {1991, 12, 27, 5, "男", 2030, "eight entries in 亥, read for 2030"},
    {1922, 8, 22, 16, "男", 0, "eight entries in 卯"},
    {1922, 8, 22, 16, "男", 1950, "eight entries in 卯, read for 1950"},
    {1953, 2, 9, 23, "女", 1990, "eight entries in 酉, read for 1990"},
    {2017, 10, 1, 7, "男", 2040, "eight entries in 辰, read for 2040"},
    {1990, 2, 5, 10, "男", 2026, "decade, minor limit and year in three boxes"},
    {1990, 2, 5, 10, "男", 2021, "decade, minor limit and year all in 丑"},
    {1990, 2, 5, 10, "男", 2010, "decade and minor limit in 子"},
    {2020, 5, 23, 13, "女", 2020, "the year of birth: age 1"},
    {2021, 1, 1, 0, "", 0, "no sex: no limits"},
};

std::string Named(const Moment& m) {
  std::ostringstream out;
  out << m.year << "-" << m.month << "-" << m.day << " " << m.hour << "h " << m.sex;
  if (m.reading != 0) out << " --year " << m.reading;
  out << " (" << m.why << ")";
  return out.str();
}

void PrintTo(const Moment& m, std::ostream* out) {
  *out << Named(m);
}

ChartScene SceneOf(const Moment& m) {
  ChartView view = BuildChartView(m.year, m.month, m.day, m.hour, m.sex);
  if (m.reading != 0) MarkYearLimits(view, ReadYear(view.record, m.year, m.reading));
  return SceneOfChart(view, PanelOf(m.year, m.month, m.day, m.hour, m.sex));
}

std::string Named(const PlacedText& text) {
  static const char* const kRoles[] = {"branch", "panel", "centre", "legend", "palace", "message"};
  std::ostringstream out;
  out << kRoles[static_cast<int>(text.role)];
  if (text.palace >= 0) out << " " << kPalaceBranches[static_cast<std::size_t>(text.palace)];
  out << " \"" << text.item.text.left(12).toStdString() << "\" at " << text.rect.x() << ","
      << text.rect.y() << " " << text.rect.width() << "×" << text.rect.height();
  return out.str();
}

QImage Canvas(int scale = 1) {
  QImage image(layout::kSide * scale, layout::kSide * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  return image;
}

class ChartLayout : public ::testing::TestWithParam<Moment> {};

TEST_P(ChartLayout, EveryTextInsideItsPlaceClearOfTheOthersAndInTheFont) {
  const Moment& m = GetParam();
  const ChartScene scene = SceneOf(m);
  const QImage canvas = Canvas();
  const QFont families = QGuiApplication::font();
  const std::vector<PlacedText> texts = LayOutChart(scene, families, canvas);
  ASSERT_GE(texts.size(), 12u + 12u + 2u) << Named(m);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const PlacedText& a = texts[i];
    if (a.role == TextRole::kBranch || a.role == TextRole::kPalace) {
      EXPECT_EQ(a.bounds, BoxRect(layout::kPalaceBoxes[static_cast<std::size_t>(a.palace)]))
          << Named(m) << ": " << Named(a);
    }
    EXPECT_TRUE(a.bounds.contains(a.rect))
        << Named(m) << ": " << Named(a) << " leaves " << a.bounds.x() << "," << a.bounds.y() << " "
        << a.bounds.width() << "×" << a.bounds.height();
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(a.rect.intersects(texts[j].rect))
          << Named(m) << ": " << Named(a) << " overlaps " << Named(texts[j]);
    }
    const QFontMetrics metrics(FontForDevice(families, a.item.pointSize, canvas), &canvas);
    for (const char32_t c : a.item.text.toUcs4()) {
      if (c == U' ' || c == U'\n') continue;
      EXPECT_TRUE(metrics.inFontUcs4(c))
          << Named(m) << ": " << Named(a) << ": no glyph for U+" << std::hex << unsigned(c);
    }
  }
}

// The window's longest message about its inputs, under a grey earlier chart read for a
// year: inside the centre panel's lower right, clear of every other text.
TEST(ChartLayoutMessage, StaysInItsPartClearOfTheOthers) {
  ChartScene scene = SceneOf(kMoments[10]);
  scene.current = false;
  scene.message =
      "1582年10月5日不存在：改历时1582年10月4日（儒略历）的次日就是10月15日（格里历），"
      "其间十天没有。请另选日期。\n灰色的命盘是上一次的，不是这次输入的。";
  const std::vector<PlacedText> texts = LayOutChart(scene, QGuiApplication::font(), Canvas());
  const auto message = std::find_if(texts.begin(), texts.end(), [](const PlacedText& text) {
    return text.role == TextRole::kMessage;
  });
  ASSERT_NE(message, texts.end());
  EXPECT_EQ(message->bounds, BoxRect(layout::kMessagePart));
  EXPECT_TRUE(message->bounds.contains(message->rect)) << Named(*message);
  for (const PlacedText& text : texts) {
    if (&text != &*message) {
      EXPECT_FALSE(text.rect.intersects(message->rect))
          << Named(*message) << " overlaps " << Named(text);
    }
  }
}

// A larger picture is the same chart: each text at the same place and size.
TEST_P(ChartLayout, EveryScaleLaysOutAlike) {
  const Moment& m = GetParam();
  const ChartScene scene = SceneOf(m);
  const std::vector<PlacedText> one = LayOutChart(scene, QGuiApplication::font(), Canvas(1));
  for (const int scale : {2, 3, 4}) {
    const std::vector<PlacedText> larger =
        LayOutChart(scene, QGuiApplication::font(), Canvas(scale));
    ASSERT_EQ(larger.size(), one.size()) << Named(m) << " at scale " << scale;
    for (std::size_t i = 0; i < one.size(); ++i) {
      EXPECT_EQ(larger[i].rect, one[i].rect)
          << Named(m) << " at scale " << scale << ": " << Named(larger[i]) << ", at scale 1 "
          << Named(one[i]);
      EXPECT_EQ(larger[i].item.pointSize, one[i].item.pointSize) << Named(one[i]);
    }
  }
}

// Every pixel of a frame's colour lies in a box framed in that colour and outside every
// text's rectangle (the centre text's keyed words are the frames' colours by design).
TEST_P(ChartLayout, FramesLieInsideTheirBoxesClearOfEveryText) {
  const Moment& m = GetParam();
  const ChartScene scene = SceneOf(m);
  const std::array<std::pair<unsigned, QColor>, 3> frames = {
      std::pair{kDecadeFrame, kDecadeFrameColour}, std::pair{kMinorFrame, kMinorFrameColour},
      std::pair{kYearFrame, kYearFrameColour}};
  for (const int scale : {1, 2}) {
    const QImage image = ChartImage(scene, {}, scale);
    const std::vector<PlacedText> texts =
        LayOutChart(scene, QGuiApplication::font(), Canvas(scale));
    std::array<int, 3> seen{};
    int stray = 0, onText = 0;
    std::ostringstream first;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        for (std::size_t k = 0; k < frames.size(); ++k) {
          if (pixel != frames[k].second.rgb()) continue;
          const QPoint at(x / scale, y / scale);
          const PlacedText* hit = nullptr;
          for (const PlacedText& text : texts) {
            if (text.rect.contains(at)) hit = &text;
          }
          if (hit != nullptr && hit->role == TextRole::kCentre) continue;
          ++seen[k];
          bool framed = false;
          for (std::size_t i = 0; i < layout::kPalaceBoxes.size(); ++i) {
            framed = framed || ((scene.limitFrames[i] & frames[k].first) != 0 &&
                                BoxRect(layout::kPalaceBoxes[i]).contains(at));
          }
          if (!framed && stray++ == 0) first << "stray frame pixel at " << x << "," << y;
          if (hit != nullptr && onText++ == 0) {
            first << " frame pixel at " << x << "," << y << " on " << Named(*hit);
          }
        }
      }
    }
    EXPECT_EQ(stray, 0) << Named(m) << " at scale " << scale << ": " << first.str();
    EXPECT_EQ(onText, 0) << Named(m) << " at scale " << scale << ": " << first.str();
    for (std::size_t k = 0; k < frames.size(); ++k) {
      bool wanted = false;
      for (const unsigned kinds : scene.limitFrames)
        wanted = wanted || (kinds & frames[k].first) != 0;
      // A frame of 3 pixels round a box of some 200 pixels: well over a thousand.
      if (wanted) {
        EXPECT_GT(seen[k], 1000 * scale) << Named(m) << " frame " << k << " scale " << scale;
      } else {
        EXPECT_EQ(seen[k], 0) << Named(m) << " frame " << k << " scale " << scale;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, ChartLayout, ::testing::ValuesIn(kMoments));

// The ink of a part of an image: the smallest rectangle holding its black or grey pixels
// (text; not the frames' colours), or an empty one.
QRect InkIn(const QImage& image, const QRect& part) {
  QRect ink;
  const QRect clipped = part.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int spread =
          std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
      if (qGray(c.rgb()) < 128 && spread < 60) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// The SVG names the face the layout measured with, and rsvg-convert, which knows nothing of
// Qt, sets each box's rows where the picture sets them: the ink of every box lies inside it
// and within a few pixels of the PNG's. Every other box's texts and the centre panel are
// left out of each drawing, so that a row running out of its box shows as ink beside it.
TEST(SvgFonts, ASecondRendererSetsTheRowsInTheirBoxes) {
  const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  ASSERT_FALSE(rsvg.isEmpty()) << "rsvg-convert (Debian librsvg2-bin, scripts/setup.sh)";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString family = QFontInfo(QGuiApplication::font()).family();
  // White fills keep the shading from counting as ink; the panel stays empty.
  ChartDrawOptions options;
  options.background = Qt::white;
  options.fill = Qt::white;
  options.panelAsValues = false;
  for (const Moment& m : {kMoments[1], kMoments[4], kMoments[9], kMoments[10]}) {
    for (const std::size_t parity : {0u, 1u}) {
      ChartScene scene = SceneOf(m);
      scene.centre.clear();
      scene.centreKeys.clear();
      scene.legend.clear();
      for (std::size_t i = 0; i < scene.palaces.size(); ++i) {
        if (i % 2 != parity) scene.palaces[i].clear();
      }
      const QString svg = folder.filePath(QStringLiteral("c.svg"));
      const QString png = folder.filePath(QStringLiteral("rsvg.png"));
      ASSERT_EQ(WriteChartFile(svg, PictureFormat::kSvg, scene, options), "") << Named(m);

      QFile file(svg);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QString xml = QString::fromUtf8(file.readAll());
      const QRegularExpression named(QStringLiteral("<text [^>]*font-family=\"([^\"]*)\""));
      int texts = 0;
      for (const QRegularExpressionMatch& match : named.globalMatch(xml)) {
        ++texts;
        const QString families = match.captured(1);
        ASSERT_TRUE(families.startsWith(QLatin1Char('\'') + family + QLatin1Char('\'')))
            << Named(m) << ": " << families.toStdString() << ", want " << family.toStdString()
            << " first";
        ASSERT_TRUE(families.endsWith(QLatin1String(", sans-serif"))) << families.toStdString();
      }
      EXPECT_GT(texts, 12) << Named(m);

      QProcess convert;
      convert.start(rsvg, {QStringLiteral("-w"), QStringLiteral("900"), QStringLiteral("-h"),
                           QStringLiteral("900"), QStringLiteral("-o"), png, svg});
      ASSERT_TRUE(convert.waitForFinished(60000));
      ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
      const QImage second = QImage(png).convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(second.size(), QSize(900, 900));
      const QImage picture = ChartImage(scene, options, 1);

      // Two renderers round glyph advances each their own way: a row of some twenty
      // characters may end a few pixels apart.
      constexpr int kTolerance = 4;
      for (std::size_t i = parity; i < layout::kPalaceBoxes.size(); i += 2) {
        const QRect box = BoxRect(layout::kPalaceBoxes[i]);
        // Beside the box to the right and below it stand only the left-out texts (the box
        // at its lower right corner may keep its texts).
        const QRect right = box.adjusted(0, 0, 40, 0), below = box.adjusted(0, 0, 0, 20);
        const QRect want = InkIn(picture, right) | InkIn(picture, below);
        const QRect got = InkIn(second, right) | InkIn(second, below);
        const std::string where = Named(m) + " box " + std::string(kPalaceBranches[i]);
        ASSERT_FALSE(want.isEmpty()) << where;
        ASSERT_FALSE(got.isEmpty()) << where;
        EXPECT_TRUE(box.contains(want))
            << where << ": the picture's ink runs to " << want.right() << "," << want.bottom();
        EXPECT_TRUE(box.contains(got))
            << where << ": rsvg-convert's ink runs to " << got.right() << "," << got.bottom();
        EXPECT_LE(std::abs(got.left() - want.left()), kTolerance) << where;
        EXPECT_LE(std::abs(got.top() - want.top()), kTolerance) << where;
        EXPECT_LE(std::abs(got.right() - want.right()), kTolerance) << where;
        EXPECT_LE(std::abs(got.bottom() - want.bottom()), kTolerance) << where;
      }
    }
  }
}

}  // namespace
}  // namespace yaoyuan
