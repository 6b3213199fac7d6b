// SPDX-License-Identifier: MIT
// chart --year with --svg and --png: the reading line's words for the decade, the minor limit
// and the year palace are drawn in the colours of their palaces' frames, in either script;
// without a reading year no text takes a frame's colour.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::RunCli;

// The frames' colours as the SVG writes them, and as pixels.
const QString kDecadeFill = QStringLiteral("#c80000");
const QString kMinorFill = QStringLiteral("#005adc");
const QString kYearFill = QStringLiteral("#00963c");

// The texts of an SVG file, joined by their fill colour, in drawing order.
std::map<QString, QString> TextsByFill(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader xml(&file);
  std::map<QString, QString> texts;
  QString fill;
  bool inText = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
      inText = true;
      fill = xml.attributes().value(QLatin1String("fill")).toString();
    } else if (xml.isEndElement() && xml.name() == QLatin1String("text")) {
      inText = false;
    } else if (inText && xml.isCharacters()) {
      texts[fill] += xml.text();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

// "大限丑(官禄)": a palace of the JSON year_reading as the reading line names it.
QString PalaceWord(const char* word, const nlohmann::json& palace) {
  return QString::fromUtf8(word) +
         QString::fromStdString(palace["branch"].get<std::string>() + "(" +
                                palace["palace"].get<std::string>() + ")");
}

TEST(ReadingKey, TheLinesWordsTakeTheirFramesColours) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Case {
    std::vector<std::string> birth;
    const char* year;
  } const cases[] = {
      {{"1990", "2", "5", "10", "男"}, "2026"},
      {{"1975", "11", "30", "23", "女"}, "2031"},
      {{"2020", "5", "23", "13", "女"}, "2020"},  // the year of birth: age 1
  };
  for (const Case& c : cases) {
    for (const char* script : {"hans", "hant"}) {
      std::vector<std::string> json = {"chart"};
      json.insert(json.end(), c.birth.begin(), c.birth.end());
      json.insert(json.end(), {"--year", c.year, "--json", "--script", script});
      const CliRun reading = RunCli(json);
      ASSERT_EQ(reading.status, 0) << reading.err;
      const nlohmann::json r = nlohmann::json::parse(reading.out)["year_reading"];
      ASSERT_FALSE(r["decade"].is_null());
      ASSERT_FALSE(r["minor"].is_null());

      const QString svg = folder.filePath(QStringLiteral("c.svg"));
      std::vector<std::string> args = {"chart"};
      args.insert(args.end(), c.birth.begin(), c.birth.end());
      args.insert(args.end(), {"--year", c.year, "--script", script, "--svg", svg.toStdString()});
      const CliRun run = RunCli(args);
      ASSERT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
      std::map<QString, QString> texts = TextsByFill(svg);
      // The three words, each once, in its frame's colour (a word may break over two lines).
      EXPECT_EQ(texts[kDecadeFill], PalaceWord("大限", r["decade"])) << JoinArgs(args);
      EXPECT_EQ(texts[kMinorFill], PalaceWord("小限", r["minor"])) << JoinArgs(args);
      EXPECT_EQ(texts[kYearFill], PalaceWord("流年", r["year_palace"])) << JoinArgs(args);
      // The rest of the line stays in the text's black.
      const QString age = QString::fromUtf8(std::string(script) == "hant" ? "虛歲" : "虚岁") +
                          QString::number(r["age"].get<int>());
      EXPECT_TRUE(texts[QStringLiteral("#000000")].contains(age)) << JoinArgs(args);
    }
  }

  // Without a reading year, no text in a frame's colour.
  const QString svg = folder.filePath(QStringLiteral("plain.svg"));
  const CliRun plain = RunCli({"chart", "1990", "2", "5", "10", "男", "--svg", svg.toStdString()});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::map<QString, QString> texts = TextsByFill(svg);
  for (const QString& fill : {kDecadeFill, kMinorFill, kYearFill})
    EXPECT_EQ(texts.count(fill), 0u) << fill.toStdString();
}

// In the PNG, the centre panel (right of the input panel, above the legend) holds pixels of
// each frame's colour only with a reading year: the colours are the frames', at the pixel.
TEST(ReadingKey, ThePictureShowsTheColoursInTheCentrePanel) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QRect centrePanel(440, 215, 220, 225);
  const auto count = [&](const std::vector<std::string>& extra) {
    const QString png = folder.filePath(QStringLiteral("c.png"));
    std::vector<std::string> args = {"chart", "1990", "2",     "5",
                                     "10",    "男",   "--png", png.toStdString()};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> pixels;
    for (int y = centrePanel.top(); y <= centrePanel.bottom(); ++y) {
      for (int x = centrePanel.left(); x <= centrePanel.right(); ++x)
        ++pixels[image.pixel(x, y)];
    }
    return pixels;
  };
  const QRgb colours[] = {QColor(kDecadeFill).rgb(), QColor(kMinorFill).rgb(),
                          QColor(kYearFill).rgb()};
  std::map<QRgb, int> keyed = count({"--year", "2026"});
  std::map<QRgb, int> plain = count({});
  for (const QRgb colour : colours) {
    EXPECT_GT(keyed[colour], 20) << std::hex << colour;
    EXPECT_EQ(plain[colour], 0) << std::hex << colour;
  }
}

}  // namespace
