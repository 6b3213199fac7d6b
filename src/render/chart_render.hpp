// SPDX-License-Identifier: MIT
// Draws a chart onto any QPaintDevice (the window, an image, an SVG or PDF file, a printer)
// in the 900 × 900 logical pixels of chart_layout.hpp. Texts are set as the window's labels
// set them, so the window and a picture of the same scene agree to the pixel at scale 1.
// QtGui only: a QGuiApplication must exist (fonts need one).
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <string_view>
#include <vector>

#include "render/chart_layout.hpp"
#include "render/chart_scene.hpp"

class QFontMetrics;
class QPaintDevice;
class QPainter;
class QRectF;

namespace yaoyuan {

// The Simplified-Chinese families tried, in order, so that the chart's characters take their
// Chinese shapes whatever the system's default font is.
inline constexpr std::array<const char*, 5> kChineseFontFamilies = {
    "Noto Sans CJK SC", "WenQuanYi Micro Hei", "Source Han Sans SC", "Microsoft YaHei",
    "PingFang SC"};

// The application font with the Chinese families (QGuiApplication's; a widget application
// sets its own, see UseChineseApplicationFont). Call after the application object exists.
void UseChineseFont();
QFont ChineseFont(const QFont& base);

// How a drawing looks beyond its scene: what the window's settings and the tool's options
// choose. The defaults draw the chart as the window shows it.
struct ChartDrawOptions {
  // Draw the input panel as the values it holds and no OK button (a saved or printed chart);
  // false leaves the panel's area empty for the window's own controls.
  bool panelAsValues = true;
  // Palaces framed in `frameColour`, order 亥 … 戌 (none by default).
  std::array<bool, 12> framed{};
  QColor frameColour = QColor(200, 0, 0);
  // The background round and between the boxes, and the shaded boxes' fill; an invalid
  // colour takes the application palette's window and base colours, as the window does.
  QColor background;
  QColor fill;
  // The font whose families every text uses (each text sets its own point size); the
  // application font when left at the default.
  QFont font;
  bool fontChosen = false;
};

// How a text breaks into lines.
enum class TextWrap {
  kNone,          // only at line feeds; the text takes its natural width
  kAnywhere,      // the toolkit's word wrap at a fixed width (Chinese breaks between glyphs)
  kBetweenNames,  // at a fixed width, only at the spaces between names
  // At a fixed width: a line that holds spaces breaks only at them, so that no word ("大限酉
  // (官禄)") is cut; a word wider than the width, or a line without spaces, as kAnywhere.
  kBetweenWords,
};

// A part of a text drawn in a colour of its own: `length` UTF-16 units from `start`.
struct ColouredPart {
  qsizetype start = 0;
  qsizetype length = 0;
  QColor colour;
};

// One text, set as a label at (left, top): its font size, colour, width and wrapping.
struct TextItem {
  layout::Place place;
  QString text;
  int pointSize = layout::kWindowPointSize;
  QColor colour = Qt::black;
  int width = 0;  // 0: the natural width (TextWrap::kNone)
  TextWrap wrap = TextWrap::kNone;
  // Parts drawn in colours of their own; the rest is in `colour` (all of it when empty).
  QList<ColouredPart> colours = {};
};

// A colour number 0xBBGGRR as a colour.
QColor ColourFromNumber(int number);

// UTF-8 text as a QString.
QString FromUtf8(std::string_view text);

// The text as drawn: for TextWrap::kBetweenNames, with line feeds put between names so that
// no line is wider than `width` (a single name wider than that stays whole); for
// TextWrap::kBetweenWords, with the spaces where a line must break turned into line feeds
// (the text keeps its length, so coloured parts keep their places).
QString LaidOutText(const QString& text, TextWrap wrap, int width, const QFontMetrics& metrics);

// The size a text takes in this font, as a label of the item's width sizes it.
QSize TextItemSize(const TextItem& item, const QFontMetrics& metrics);

// Draws the text into `rect` (the label's rectangle) in `font`, as a label draws it.
void DrawTextItem(QPainter& painter, const QRect& rect, const TextItem& item, const QFont& font);

// The font of a point size for drawing on `device`: sizes are points at 96 logical pixels per
// inch whatever the device's resolution, so that the drawing keeps its proportions.
QFont FontForDevice(const QFont& families, int pointSize, const QPaintDevice& device);

// The palace boxes as rectangles (right and bottom edges outside, as the shading fills them).
QRect BoxRect(const layout::Edges& edges);

// What a text of the drawing is: where the layout sets it and what bounds it.
enum class TextRole { kBranch, kPanel, kCentre, kLegend, kPalace, kMessage };

// One text as the layout sets it, measured in the font it is drawn in.
struct PlacedText {
  TextRole role = TextRole::kPanel;
  int palace = -1;  // 0 … 11, order 亥 … 戌, for a branch character or a palace text
  TextItem item;    // its place and point size as laid out
  QRect rect;       // the rectangle it is drawn in (its label's, in the window)
  QRect bounds;     // what it stays inside: its palace box, or its part of the centre panel
};

// The texts of the scene in drawing order, measured in `families` on `device` (the window or
// the picture's device), each inside its box or part and clear of the others:
// - a branch character at its place, moved in just enough to keep layout::kBranchMargin from
//   its box's right and bottom edges;
// - a palace text at its box's top left, at the window's point size unless it would run out
//   of the box or into the branch character;
// - the centre text, the legend and the message at their places and point sizes unless they
//   would run out of their parts of the centre panel;
// - the input panel's values and captions (only when `panelAsValues`) at their places.
// A text that does not fit is set a point smaller, down to layout::kSmallestPointSize. In a
// palace box framed for a reading year (scene.limitFrames) the texts keep
// layout::FrameMargin of its frames from every edge, clear of them.
std::vector<PlacedText> LayOutChart(const ChartScene& scene, const QFont& families,
                                    const QPaintDevice& device, bool panelAsValues = true);

// The font-family an SVG file names for its texts (CSS, e.g. "'WenQuanYi Micro Hei', 'Noto
// Sans CJK SC', …, sans-serif"): the face that `font` resolves to on this machine, which
// the layout measured its rows with, then the usual Chinese families and sans-serif, so that
// another renderer sets the rows as wide as they were laid out where it can.
QString SvgFontFamilies(const QFont& font);

// Fills the six shaded boxes and draws the frames the options choose: what the window's
// paint handler draws under its labels.
void PaintBoxes(QPainter& painter, const ChartDrawOptions& options);

// The frames of a reading year's palaces (scene.limitFrames), one colour each, at the box's
// edge: of those a palace holds, the decade kDecadeFrameColour outermost, then the minor
// limit, then the year, each layout::kFrameWidth inside the one before, so that a palace
// holding two or three of them shows each and keeps the least margin from its texts.
inline const QColor kDecadeFrameColour = QColor(200, 0, 0);  // red
inline const QColor kMinorFrameColour = QColor(0, 90, 220);  // blue
inline const QColor kYearFrameColour = QColor(0, 150, 60);   // green
void PaintLimitFrames(QPainter& painter, const ChartScene& scene);

// The colour of a frame kind (kDecadeFrame, kMinorFrame or kYearFrame).
QColor FrameColour(unsigned frame);

// The keys of a text (byte ranges of the UTF-8 `text`, see CentreKey) as the parts of its
// QString drawn in their frames' colours.
QList<ColouredPart> KeyColours(std::string_view text, const std::vector<CentreKey>& keys);

// Draws the whole chart, in logical pixels (0, 0) … (900, 900) of the painter's current
// transformation: background, shaded boxes, frames, branch characters, the panel's values
// (when chosen), centre text, legend, palace texts and the message.
void PaintChart(QPainter& painter, const ChartScene& scene, const ChartDrawOptions& options);

// Draws the chart scaled uniformly to fit `target` and centred in it.
void PaintChartFitted(QPainter& painter, const QRectF& target, const ChartScene& scene,
                      const ChartDrawOptions& options);

}  // namespace yaoyuan
