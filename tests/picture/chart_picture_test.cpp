// SPDX-License-Identifier: MIT
// yaoyuan-cli chart --png/--svg/--pdf: the picture is the chart window's drawing, at the asked
// size, with the input panel drawn as its values, and the file appears whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.hpp"
#include "cli/run_cli.hpp"
#include "render/chart_export.hpp"

namespace {

using yaoyuan::TMainForm;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::RunCli;

struct Birth {
  int year, month, day, hour;
  std::string sex;

  std::vector<std::string> Args() const {
    std::vector<std::string> args = {"chart", std::to_string(year), std::to_string(month),
                                     std::to_string(day), std::to_string(hour)};
    if (!sex.empty()) args.push_back(sex);
    return args;
  }
};

// The window as a user leaves it: typed into, OK clicked with the mouse, then grabbed.
QImage WindowPicture(const Birth& b) {
  TMainForm form;
  form.setAttribute(Qt::WA_DontShowOnScreen);
  form.show();
  form.input->setText(QString::number(b.year));
  form.month->setValue(b.month);
  form.day->setValue(b.day);
  form.hour->setValue(b.hour);
  form.sex->setCurrentIndex(b.sex == "男" ? 0 : b.sex == "女" ? 1 : -1);
  QTest::mouseClick(form.BtnOK, Qt::LeftButton);
  QImage image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

QImage Load(const QString& path) {
  QImage image(path);
  return image.convertToFormat(QImage::Format_RGB32);
}

// The window's input panel: its controls and their captions. A picture draws the values
// there instead of the controls.
const QRect kPanel(220, 215, 220, 225);

// Pixels where two images of one size differ, outside the input panel.
int DifferingPixels(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (kPanel.contains(x, y)) continue;
      differing += a.pixel(x, y) != b.pixel(x, y);
    }
  }
  return differing;
}

// In the panel: the year's digits where the edit stands, the captions, and no OK button (no
// red) and no control's frame or arrows (nothing but the background and text's grey levels).
void ExpectCleanPanel(const QImage& picture, const QImage& window) {
  int red = 0, ink = 0;
  for (int y = kPanel.top(); y <= kPanel.bottom(); ++y) {
    for (int x = kPanel.left(); x <= kPanel.right(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      red += c.red() > c.green() + 60;
      ink += qGray(picture.pixel(x, y)) < 128;
    }
  }
  EXPECT_EQ(red, 0) << "no OK button";
  EXPECT_GT(ink, 300) << "the values and captions are drawn";
  // The edit's white field is gone: the year stands on the background.
  const QRgb background = window.pixel(5, 5);
  EXPECT_EQ(picture.pixel(275, 240), background);
  EXPECT_NE(window.pixel(275, 240), background) << "the window has an edit there";
}

// The twelve palace boxes of the window, in pixels at scale 1 (right and bottom outside).
struct Box {
  const char* branch;
  int left, top, right, bottom;
};
constexpr std::array<Box, 12> kBoxes = {{
    {"巳", 10, 10, 220, 215},
    {"午", 220, 10, 440, 215},
    {"未", 440, 10, 660, 215},
    {"申", 660, 10, 875, 215},
    {"辰", 10, 215, 220, 440},
    {"酉", 660, 215, 875, 440},
    {"卯", 10, 440, 220, 645},
    {"戌", 660, 440, 875, 655},
    {"寅", 10, 655, 220, 860},
    {"丑", 220, 655, 435, 860},
    {"子", 435, 655, 660, 860},
    {"亥", 660, 655, 875, 860},
}};

// The colour most pixels of a box have at the given scale.
QRgb MainColour(const QImage& image, const Box& box, int scale) {
  std::map<QRgb, int> counts;
  for (int y = box.top * scale; y < box.bottom * scale; ++y) {
    for (int x = box.left * scale; x < box.right * scale; ++x)
      ++counts[image.pixel(x, y)];
  }
  QRgb best = 0;
  int most = -1;
  for (const auto& [colour, count] : counts) {
    if (count > most) most = count, best = colour;
  }
  return best;
}

// Dark pixels (text) in a box at the given scale, as a share of the box.
double InkShare(const QImage& image, const Box& box, int scale) {
  int ink = 0;
  for (int y = box.top * scale; y < box.bottom * scale; ++y) {
    for (int x = box.left * scale; x < box.right * scale; ++x)
      ink += qGray(image.pixel(x, y)) < 96;
  }
  return double(ink) / ((box.right - box.left) * (box.bottom - box.top) * scale * scale);
}

class ChartPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
  std::string PathOf(const char* name) const { return folder_.filePath(name).toStdString(); }
  QStringList Entries() const {
    return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }
  QTemporaryDir folder_;
};

TEST_F(ChartPictureTest, PictureIsTheWindowForTheSameInputs) {
  const Birth births[] = {
      {2020, 5, 23, 13, "女"},  // a leap month
      {2021, 1, 1, 0, ""},      // no sex: no limits
      {1984, 2, 4, 24, "男"},   // hour 24
      {-5, 3, 1, 1, "男"},      // a negative year
  };
  for (const Birth& b : births) {
    std::vector<std::string> args = b.Args();
    const std::string path = PathOf("chart.png");
    args.insert(args.end(), {"--png", path});
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
    EXPECT_EQ(run.out, "") << JoinArgs(args);
    EXPECT_EQ(run.err, "") << JoinArgs(args);
    const QImage picture = Load(QString::fromStdString(path));
    ASSERT_EQ(picture.size(), QSize(900, 900)) << JoinArgs(args);
    const QImage window = WindowPicture(b);
    ASSERT_EQ(window.size(), QSize(900, 900));
    EXPECT_EQ(DifferingPixels(picture, window), 0) << JoinArgs(args);
    ExpectCleanPanel(picture, window);
    EXPECT_EQ(Entries(), QStringList{"chart.png"}) << "nothing else left in the folder";
  }
}

TEST_F(ChartPictureTest, LunarBirthDateGivesThePictureOfItsCivilDate) {
  // 闰四月初一 of lunar 2020 is 2020-05-23: the window shows that civil date.
  const std::string path = PathOf("lunar.png");
  const std::vector<std::string> args = {"chart",  "--lunar", "2020", "4",     "1",
                                         "--leap", "13",      "女",   "--png", path};
  const CliRun run = RunCli(args);
  ASSERT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
  const QImage picture = Load(QString::fromStdString(path));
  ASSERT_EQ(picture.size(), QSize(900, 900));
  EXPECT_EQ(DifferingPixels(picture, WindowPicture({2020, 5, 23, 13, "女"})), 0);
}

TEST_F(ChartPictureTest, ScaleTwoIsTheSameChartAtTwiceTheSize) {
  const Birth b{2020, 5, 23, 13, "女"};
  std::vector<std::string> args = b.Args();
  args.insert(args.end(), {"--png", PathOf("big.png"), "--scale", "2"});
  const CliRun run = RunCli(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const QImage big = Load(QString::fromStdString(PathOf("big.png")));
  ASSERT_EQ(big.size(), QSize(1800, 1800));
  const QImage window = WindowPicture(b);
  for (const Box& box : kBoxes) {
    // Shaded or not as in the window, and as much ink for the same texts (glyph edges differ
    // between the two resolutions, so the share of dark pixels only roughly agrees).
    EXPECT_EQ(MainColour(big, box, 2), MainColour(window, box, 1)) << box.branch;
    const double inkWindow = InkShare(window, box, 1);
    const double inkBig = InkShare(big, box, 2);
    EXPECT_GT(inkWindow, 0.005) << box.branch;
    EXPECT_GT(inkBig, inkWindow * 0.5) << box.branch;
    EXPECT_LT(inkBig, inkWindow * 2.0) << box.branch;
  }
  // Scaled down by averaging each 2 × 2 block, it looks like the window: few pixels differ
  // by much.
  int far = 0;
  for (int y = 0; y < 900; ++y) {
    for (int x = 0; x < 900; ++x) {
      int sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += qGray(big.pixel(2 * x + k % 2, 2 * y + k / 2));
      far += std::abs(sum / 4 - qGray(window.pixel(x, y))) > 96;
    }
  }
  EXPECT_LT(far, 900 * 900 / 100) << "pixels far from the window's";
}

TEST_F(ChartPictureTest, EveryScaleGivesItsSize) {
  for (int scale = 1; scale <= 4; ++scale) {
    const std::string path = PathOf("s.png");
    const std::vector<std::string> args = {
        "chart", "2000", "1", "1", "0", "--png", path, "--scale", std::to_string(scale)};
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(900 * scale, 900 * scale));
  }
}

TEST_F(ChartPictureTest, NeedsNoDisplayAndNoPlatformSetting) {
  // Without QT_QPA_PLATFORM and with no display, Qt would abort; the tool picks the offscreen
  // platform itself and says nothing about the missing runtime folder.
  const char* names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : names) {
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    unsetenv(name);
  }
  const std::string path = PathOf("plain.png");
  const CliRun run = RunCli({"chart", "2021", "6", "1", "12", "--png", path});
  for (const auto& [name, value] : saved)
    setenv(name.c_str(), value.c_str(), 1);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(900, 900));
}

TEST_F(ChartPictureTest, NewFileIsReadableLikeAnyOther) {
  // The temporary file is private while it is written; the picture must not stay so.
  const mode_t old = umask(022);
  const std::string path = PathOf("mode.png");
  const CliRun run = RunCli({"chart", "2021", "6", "1", "12", "--png", path});
  umask(old);
  ASSERT_EQ(run.status, 0) << run.err;
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(ChartPictureTest, UnwritablePathsAreOneErrorLineAndLeaveNoFile) {
  // A plain file standing where a folder should be.
  QFile plain(folder_.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("not a folder");
  plain.close();
  ASSERT_TRUE(QDir(folder_.path()).mkdir("sub"));
  // A bad path is bad input (2); a folder that exists but takes no file is a file that
  // cannot be written (1).
  struct Case {
    std::string path;
    std::string inMessage;
    int status;
  };
  const Case cases[] = {
      {PathOf("missing/chart.png"), "does not exist", 2},
      {PathOf("missing/deeper/chart.png"), "does not exist", 2},
      {PathOf("plain/chart.png"), "cannot write", 2},
      {PathOf("sub"), "folder", 2},            // the path is a folder
      {"/proc/chart.png", "cannot write", 1},  // not writable, even for root
      {"", "no file name", 2},
  };
  const QStringList before = Entries();
  for (const Case& c : cases) {
    const std::vector<std::string> args = {"chart", "2020", "5", "23", "13", "--png", c.path};
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, c.status) << JoinArgs(args);
    EXPECT_EQ(run.out, "") << JoinArgs(args);
    ASSERT_FALSE(run.err.empty()) << JoinArgs(args);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << JoinArgs(args) << ": " << run.err;
    EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << JoinArgs(args) << ": " << run.err;
    EXPECT_EQ(Entries(), before) << JoinArgs(args);
    EXPECT_TRUE(QDir(folder_.filePath("sub")).isEmpty()) << JoinArgs(args);
  }
  EXPECT_FALSE(QFile::exists("/proc/chart.png"));
}

TEST_F(ChartPictureTest, FailureLeavesAnEarlierFileAsItWas) {
  const std::string path = PathOf("kept.png");
  {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an earlier file");
  }
  // Bad inputs are refused before anything is drawn or written.
  const std::vector<std::vector<std::string>> refused = {
      {"chart", "2001", "2", "29", "0", "--png", path},
      {"chart", "2001", "2", "28", "0", "--png", path, "--scale", "5"},
      {"chart", "2001", "2", "28", "0", "--png", path, "--scale", "0"},
      {"chart", "2001", "2", "28", "0", "--png", path, "--scale", "x"},
      {"chart", "2001", "2", "28", "0", "--scale", "2"},
      {"chart", "2001", "2", "28", "0", "--png"},
  };
  for (const auto& args : refused) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2) << JoinArgs(args);
    EXPECT_EQ(run.out, "") << JoinArgs(args);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << JoinArgs(args) << ": " << run.err;
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("an earlier file")) << JoinArgs(args);
  }
  EXPECT_EQ(Entries(), QStringList{"kept.png"});
  // A good run replaces it whole.
  const CliRun run = RunCli({"chart", "2001", "2", "28", "0", "--png", path});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(900, 900));
  EXPECT_EQ(Entries(), QStringList{"kept.png"});
}

TEST_F(ChartPictureTest, SvgAndPdfBesidePng) {
  const std::string png = PathOf("c.png"), svg = PathOf("c.svg"), pdf = PathOf("c.pdf");
  const std::vector<std::string> args = {"chart", "2020", "5",     "23", "13",    "女",
                                         "--png", png,    "--svg", svg,  "--pdf", pdf};
  const CliRun run = RunCli(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(900, 900));

  // The SVG is XML whose texts hold the chart's texts: vector, not a picture of pixels.
  QFile svgFile(QString::fromStdString(svg));
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&svgFile);
  QString texts;
  int images = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("image")) ++images;
    if (xml.isCharacters()) texts += xml.text();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(images, 0);
  for (const char* text : {"天虚(庙)", "紫微", "命宫", "2020年5月23日13点 女", "阳历年", "2020"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;

  QFile pdfFile(QString::fromStdString(pdf));
  ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdfFile.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(8).toStdString();
  EXPECT_TRUE(bytes.contains("/FontFile") || bytes.contains("/FontDescriptor"))
      << "the texts are set in an embedded font";
  EXPECT_EQ(Entries(), (QStringList{"c.pdf", "c.png", "c.svg"}));
}

TEST_F(ChartPictureTest, SvgAndPdfFailuresAreOneLineAndLeaveNoFile) {
  for (const char* option : {"--svg", "--pdf"}) {
    for (const std::string& path : {PathOf("missing/c.x"), std::string()}) {
      const std::vector<std::string> args = {"chart", "2020", "5", "23", "13", option, path};
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.status, 2) << JoinArgs(args);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
      EXPECT_EQ(run.err.rfind(std::string("yaoyuan-cli: ") + option + ": cannot write", 0), 0u)
          << run.err;
    }
  }
  EXPECT_TRUE(Entries().isEmpty());
}

// The window's Save writes through the same checked path as the tool: a symbolic link that
// another user planted in a shared folder (sticky, writable by all) is refused and its target
// kept; the user's own link there is written through.
TEST_F(ChartPictureTest, TheWindowsSaveFollowsOnlyTrustedLinksInSharedFolders) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  const std::string shared = PathOf("shared");
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  struct Case {
    const char* name;
    bool foreign;  // the link belongs to another user (uid 65534)
  };
  const Case cases[] = {{"a link of another user", true}, {"a link of the user", false}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string victim = PathOf(("victim" + std::to_string(++n) + ".svg").c_str());
    {
      QFile file(QString::fromStdString(victim));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("the victim");
    }
    const std::string link = shared + "/out" + std::to_string(n) + ".svg";
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    if (c.foreign) {
      ASSERT_EQ(lchown(link.c_str(), 65534, static_cast<gid_t>(-1)), 0);
    }
    const std::string why =
        yaoyuan::WriteChartFile(QString::fromStdString(link), yaoyuan::PictureFormat::kSvg,
                                yaoyuan::ChartScene{}, yaoyuan::ChartDrawOptions{});
    QFile file(QString::fromStdString(victim));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray now = file.readAll();
    if (c.foreign) {
      EXPECT_NE(why.find("shared folder"), std::string::npos) << c.name << ": " << why;
      EXPECT_EQ(now, QByteArray("the victim")) << c.name;
    } else {
      EXPECT_EQ(why, "") << c.name;
      EXPECT_TRUE(now.startsWith("<?xml")) << c.name;
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink()) << c.name;
  }
  EXPECT_EQ(QDir(QString::fromStdString(shared))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                .size(),
            2)
      << "a temporary file was left";
}

}  // namespace

int main(int argc, char* argv[]) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  yaoyuan::UseChineseApplicationFont();
  return RUN_ALL_TESTS();
}
