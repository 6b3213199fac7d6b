// SPDX-License-Identifier: MIT
#include "render/chart_render.hpp"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRectF>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "chart/g12.hpp"

namespace yaoyuan {
namespace {

// The alignment a label draws its text with: left, vertically centred in its rectangle
// (which is exactly as high as the text, so the text starts at the top).
constexpr int kLabelFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;

// Names need no word wrap from Qt, because LaidOutText has already put in their line feeds.
// kBetweenWords keeps it, so that a word wider than the line still breaks when drawn.
int DrawFlags(TextWrap wrap) {
  return wrap == TextWrap::kAnywhere || wrap == TextWrap::kBetweenWords
             ? kLabelFlags | Qt::TextWordWrap
             : kLabelFlags;
}

// Each line of the text that is wider than `width` and holds spaces, broken at the last space
// before each place where it would overflow.
QString BrokenBetweenWords(QString text, int width, const QFontMetrics& metrics) {
  // A space is swapped for a line feed one for one, so the text keeps its length and both lineEnd
  // and offsets into the text stay valid while lines are broken.
  qsizetype lineStart = 0;
  while (lineStart < text.size()) {
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
    if (lineEnd < 0) lineEnd = text.size();
    // The line from lineStart; each space that a longer line would overflow at becomes a
    // line feed, and the line goes on after it.
    qsizetype space = -1;
    // The end of the line counts as a candidate like a space, otherwise the last word would never
    // be measured. With width 10 and one unit a character, "aaaa bbbb cccc" passes at 4 and 9,
    // overflows at 14, and so breaks at the space at 9.
    for (qsizetype i = lineStart; i <= lineEnd; ++i) {
      if (i < lineEnd && text[i] != QLatin1Char(' ')) continue;
      // While no space has been seen there is nowhere to break, so a first word that is too wide
      // stays whole here and is left to the word wrap of DrawFlags.
      if (space >= 0 && metrics.horizontalAdvance(text.mid(lineStart, i - lineStart)) > width) {
        text[space] = QLatin1Char('\n');
        lineStart = space + 1;
      }
      space = i;
    }
    lineStart = lineEnd + 1;
  }
  return text;
}

// The logical resolution every point size is meant at.
constexpr double kLogicalDpi = 96.0;

// LayOutChart gives this ink to the centre and palace texts only; branch characters, panel values
// and legend stay black and the message red, whatever scene.current says.
QColor TextColour(const ChartScene& scene) {
  return ColourFromNumber(scene.current ? layout::kBlack : layout::kGrey);
}

struct Resolved {
  QColor background;
  QColor fill;
  QFont font;
};

// The palette and application font are read at each call, so a change of either shows at the next
// painting. PaintChart and PaintBoxes each resolve for themselves, as PaintBoxes can also be
// called alone.
Resolved Resolve(const ChartDrawOptions& options) {
  const QPalette palette = QGuiApplication::palette();
  return {options.background.isValid() ? options.background : palette.color(QPalette::Window),
          options.fill.isValid() ? options.fill : palette.color(QPalette::Base),
          options.fontChosen ? options.font : QGuiApplication::font()};
}

// The rectangle of the item at its place and point size on the device.
QRect Measured(const TextItem& item, const QFont& families, const QPaintDevice& device) {
  // The metrics must be taken for the same device and font size that DrawTextItem later uses, or
  // lines would break elsewhere than measured.
  const QFont font = FontForDevice(families, item.pointSize, device);
  const QFontMetrics metrics(font, &device);
  return {QPoint(item.place.left, item.place.top), TextItemSize(item, metrics)};
}

// The item at the largest point size, from its own down to kSmallestPointSize, whose
// rectangle lies inside `bounds` and clear of `clear`.
PlacedText Fitted(TextRole role, int palace, TextItem item, const QRect& bounds,
                  const QRect& clear, const QFont& families, const QPaintDevice& device) {
  // The top-left corner stays fixed while the size shrinks. A null `clear` intersects nothing, so
  // callers with no rectangle to avoid pass {}.
  QRect rect = Measured(item, families, device);
  // The loop ends at kSmallestPointSize whether or not the text fits by then, so a 14-point text
  // is measured at most eight times, at 14 down to 7. An item that starts at or below that size is
  // never shrunk.
  while (item.pointSize > layout::kSmallestPointSize &&
         (!bounds.contains(rect) || rect.intersects(clear))) {
    --item.pointSize;
    rect = Measured(item, families, device);
  }
  return {role, palace, std::move(item), rect, bounds};
}

// The font an SVG file's texts are written in: one that names SvgFontFamilies first (the
// SVG writer copies a font's first family into font-family as it stands) and then lays
// the text out in the same face as `font`, since no face bears that name.
QFont SvgNamedFont(const QFont& font) {
  QFont named = font;
  named.setFamilies(QStringList{SvgFontFamilies(font)} + font.families());
  return named;
}

}  // namespace

// The list replaces the base font's own families altogether; its size, weight and other attributes
// are kept.
QFont ChineseFont(const QFont& base) {
  QFont font = base;
  QStringList families;
  for (const char* family : kChineseFontFamilies)
    families << QString::fromUtf8(family);
  font.setFamilies(families);
  return font;
}

void UseChineseFont() {
  QGuiApplication::setFont(ChineseFont(QGuiApplication::font()));
}

QColor ColourFromNumber(int number) {
  // Red sits in the lowest byte, the reverse of the usual 0xRRGGBB: 255 gives (255, 0, 0) and
  // 0xFF0000 gives pure blue. Bits above the lowest 24 are ignored.
  return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

QString FromUtf8(std::string_view text) {
  // The length is passed along because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString LaidOutText(const QString& text, TextWrap wrap, int width, const QFontMetrics& metrics) {
  if (wrap == TextWrap::kBetweenWords) return BrokenBetweenWords(text, width, metrics);
  if (wrap != TextWrap::kBetweenNames) return text;
  QStringList lines;
  // A word wider than a line (the download address) is no name: it breaks after a "/"
  // where it can, else where it must.
  const auto breakWide = [&](QString word) {
    // At least one character is cut off each time round, since `fits` starts at 1, and a single
    // character is never split. So the loop ends even when `width` is narrower than one glyph.
    while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
      qsizetype fits = 1;
      while (fits < word.size() && metrics.horizontalAdvance(word.left(fits + 1)) <= width)
        ++fits;
      // The slash stays at the end of its line. If 10 characters fit and the last slash among them
      // is at index 6, the cut comes at 7; a slash at index 0 is passed over, as it would leave a
      // line holding nothing else.
      const qsizetype slash = word.left(fits).lastIndexOf(QLatin1Char('/'));
      const qsizetype cut = slash > 0 ? slash + 1 : fits;
      lines << word.left(cut);
      word = word.mid(cut);
    }
    // The remainder is not a finished line: it becomes `current`, so that following names can
    // still join it.
    return word;
  };
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    QString current;
    for (const QString& name : line.split(QLatin1Char(' '))) {
      // An empty `current` takes the next name without a space and without a width test, so spaces
      // at the start of a line drop out and a wide name is accepted here, to be broken below.
      const QString longer = current.isEmpty() ? name : current + QLatin1Char(' ') + name;
      if (current.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
        current = longer;
      } else {
        lines << current;
        current = name;
      }
      // Only a lone name can be too wide at this point, because anything holding a space has just
      // passed the width test.
      if (!current.contains(QLatin1Char(' '))) current = breakWide(current);
    }
    // The last line is added even when empty, which keeps the blank lines of the text.
    lines << current;
  }
  return lines.join(QLatin1Char('\n'));
}

QSize TextItemSize(const TextItem& item, const QFontMetrics& metrics) {
  // A label measures its text in a 2000-pixel-wide box when it does not wrap.
  const int width = item.width > 0 ? item.width : 2000;
  const QString text = LaidOutText(item.text, item.wrap, width, metrics);
  const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 2000),
                                            DrawFlags(item.wrap) & ~Qt::AlignVCenter, text);
  // A wrapped item reports its fixed width even if its lines are shorter, so in Fitted only its
  // height can change with the point size. That fixed width must therefore not exceed its part's
  // width, or the text would always shrink to the smallest size.
  return {item.width > 0 ? item.width : bounds.width(), bounds.height()};
}

namespace {

// Draws the text as QPainter::drawText(rect, flags, text) sets it (lines broken as the flags
// say, each line's top on a whole pixel, left-aligned, centred vertically in the rectangle),
// through one text layout whose formats give the coloured parts their colours, so that each
// glyph is drawn once (an SVG or PDF holds the text once).
void DrawColouredText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                      const QList<ColouredPart>& colours) {
  QString laidOut = text;
  // QTextLayout breaks at a line separator, not at a line feed. The swap is one character for one,
  // so the starts and lengths in `colours` still hold.
  laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(laidOut, painter.font(), painter.device());
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode((flags & Qt::TextWordWrap) != 0 ? QTextOption::WordWrap
                                                     : QTextOption::ManualWrap);
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  QList<QTextLayout::FormatRange> formats;
  for (const ColouredPart& part : colours) {
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(part.start);
    range.length = static_cast<int>(part.length);
    range.format.setForeground(part.colour);
    formats << range;
  }
  layout.setFormats(formats);
  const qreal leading = QFontMetricsF(painter.font(), painter.device()).leading();
  // Starting at minus the leading puts the first line at 0, with leading only between lines. With
  // leading 1 and a line height of 17.4, the second line goes to ceil(17.4 + 1) = 19.
  qreal height = -leading;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width decides how much text the line takes, so it must be set before the next createLine
    // and before the ascent and descent are read.
    line.setLineWidth(rect.width());
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.ascent() + line.descent();
  }
  layout.endLayout();
  // A rectangle exactly as high as the lines gives no shift; a taller one puts half the spare
  // height above them.
  const qreal top =
      rect.top() + ((flags & Qt::AlignVCenter) != 0 ? (rect.height() - height) / 2 : 0);
  // Characters outside every format range take the painter's pen, which DrawTextItem has set to
  // the item's colour.
  layout.draw(&painter, QPointF(rect.left(), top));
}

}  // namespace

void DrawTextItem(QPainter& painter, const QRect& rect, const TextItem& item, const QFont& font) {
  if (item.text.isEmpty()) return;
  if (!item.colours.isEmpty()) {
    painter.save();
    painter.setFont(font);
    painter.setPen(QPen(item.colour, painter.pen().widthF()));
    // Only kBetweenWords is laid out here, because it keeps every character's position. The line
    // feeds that kBetweenNames inserts in wide words would shift the coloured parts.
    const QString text =
        item.wrap == TextWrap::kBetweenWords
            ? LaidOutText(item.text, item.wrap, rect.width(), QFontMetrics(font, painter.device()))
            : item.text;
    DrawColouredText(painter, rect, DrawFlags(item.wrap), text, item.colours);
    painter.restore();
    return;
  }
  painter.save();
  painter.setFont(font);
  painter.setPen(QPen(item.colour, painter.pen().widthF()));
  const QFontMetrics metrics(font, painter.device());
  // For an item of fixed width, rect.width() is the width it was measured with, so the same line
  // breaks come out as in TextItemSize.
  const QString text = LaidOutText(item.text, item.wrap, rect.width(), metrics);
  painter.drawText(rect, DrawFlags(item.wrap) | Qt::TextForceLeftToRight, text);
  painter.restore();
}

QFont FontForDevice(const QFont& families, int pointSize, const QPaintDevice& device) {
  QFont font = families;
  const int dpi = device.logicalDpiY();
  if (dpi > 0 && dpi != static_cast<int>(kLogicalDpi)) {
    // Fewer points on a finer device keep the size in logical pixels: 14 points at 300 dpi become
    // 4.48, and both 4.48 × 300 / 72 and 14 × 96 / 72 give about 18.7 pixels.
    font.setPointSizeF(pointSize * kLogicalDpi / dpi);
  } else {
    font.setPointSize(pointSize);
  }
  return font;
}

QRect BoxRect(const layout::Edges& edges) {
  // Built from width and height, so QRect's inclusive right() and bottom() are one less than the
  // edges: the box 660 … 875 is 215 wide and its right() is 874.
  return {edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top};
}

std::vector<PlacedText> LayOutChart(const ChartScene& scene, const QFont& families,
                                    const QPaintDevice& device, bool panelAsValues) {
  std::vector<PlacedText> texts;
  const QColor black = ColourFromNumber(layout::kBlack);
  const QColor ink = TextColour(scene);
  // Each set bit of limitFrames counts as one frame. With two frames the margin is 7 for both
  // kinds of text; with none it is `least`, 2 for a branch character and 0 for a palace text.
  const auto margin = [&](std::size_t palace, int least) {
    return std::max(least, layout::FrameMargin(std::popcount(scene.limitFrames[palace])));
  };

  // The branch characters are laid out first because the palace texts further down must keep clear
  // of their final rectangles.
  std::array<QRect, 12> branchRects;
  for (std::size_t i = 0; i < layout::kBranchCharPlaces.size(); ++i) {
    TextItem item{layout::kBranchCharPlaces[i], FromUtf8(kPalaceBranches[i]),
                  layout::kBranchPointSize, black};
    const QRect box = BoxRect(layout::kPalaceBoxes[i]);
    const int m = margin(i, layout::kBranchMargin);
    const QRect room = box.adjusted(m, m, -m, -m);
    QRect rect = Measured(item, families, device);
    // The rectangle is moved, never resized, and only left or up. In the box 660 … 875 without
    // frames, room.right() is 872, so a glyph reaching 876 moves 4 pixels left.
    if (rect.right() > room.right()) rect.moveRight(room.right());
    if (rect.bottom() > room.bottom()) rect.moveBottom(room.bottom());
    // The place follows the moved rectangle, so that a caller using either one sets the character
    // in the same spot.
    item.place = {rect.top(), rect.left()};
    branchRects[i] = rect;
    texts.push_back({TextRole::kBranch, static_cast<int>(i), std::move(item), rect, box});
  }

  if (panelAsValues) {
    const PanelValues& panel = scene.panel;
    const QRect part = BoxRect(layout::kPanelPart);
    // Panel texts are not fitted: they keep the window's point size, and an empty value or caption
    // adds no text at all.
    const auto value = [&](layout::Place place, const std::string& text) {
      if (text.empty()) return;
      TextItem item{place, FromUtf8(text), layout::kWindowPointSize, black};
      const QRect rect = Measured(item, families, device);
      texts.push_back({TextRole::kPanel, -1, std::move(item), rect, part});
    };
    value(layout::kYearPlace, panel.year);
    value(layout::kYearCaptionPlace, scene.captions[0]);
    value(layout::kMonthPlace, panel.month);
    value(layout::kMonthCaptionPlace, scene.captions[1]);
    value(layout::kDayPlace, panel.day);
    value(layout::kDayCaptionPlace, scene.captions[2]);
    value(layout::kHourPlace, panel.hour);
    value(layout::kHourCaptionPlace, scene.captions[3]);
    value(layout::kSexPlace, panel.sex);
    value(layout::kSexCaptionPlace, scene.captions[4]);
  }

  const layout::Place centre = scene.centrePlacement == CentrePlacement::kFirst
                                   ? layout::kCentreFirstPlace
                                   : layout::kCentreRefreshPlace;
  // The part starts at the text's own top, leaving 215 rows on the first display and 225 after a
  // refresh. A QRect made from two corners includes both, hence the -1.
  const auto part = [](const layout::Edges& edges, int top) {
    return QRect(QPoint(edges.left, top), QPoint(edges.right - 1, edges.bottom - 1));
  };
  if (!scene.centre.empty()) {
    texts.push_back(Fitted(TextRole::kCentre, -1,
                           {centre, FromUtf8(scene.centre), layout::kCentrePointSize, ink,
                            layout::kCentreWidth, TextWrap::kBetweenWords,
                            KeyColours(scene.centre, scene.centreKeys)},
                           part(layout::kCentrePart, centre.top), {}, families, device));
  }
  if (!scene.legend.empty()) {
    texts.push_back(Fitted(TextRole::kLegend, -1,
                           {layout::kLegendPlace, FromUtf8(scene.legend),
                            layout::kLegendPointSize, black, layout::kLegendWidth,
                            TextWrap::kBetweenNames},
                           BoxRect(layout::kLegendPart), {}, families, device));
  }
  for (std::size_t i = 0; i < layout::kPalaceTextPlaces.size(); ++i) {
    if (scene.palaces[i].empty()) continue;
    const int m = margin(i, 0);
    const QRect room = BoxRect(layout::kPalaceBoxes[i]).adjusted(m, m, -m, -m);
    // The text moves inwards with the margin: with one frame m is 4, so the text at (10, 10)
    // starts at (14, 14).
    const layout::Place place = {layout::kPalaceTextPlaces[i].top + m,
                                 layout::kPalaceTextPlaces[i].left + m};
    PlacedText text = Fitted(TextRole::kPalace, static_cast<int>(i),
                             {place, FromUtf8(scene.palaces[i]),
                              layout::kWindowPointSize, ink},
                             room, branchRects[i], families, device);
    // Fitted has recorded the room inside the frames as the bounds; PlacedText promises the whole
    // palace box, as for the branch characters.
    text.bounds = BoxRect(layout::kPalaceBoxes[i]);
    texts.push_back(std::move(text));
  }
  if (!scene.message.empty()) {
    texts.push_back(Fitted(TextRole::kMessage, -1,
                           {layout::kMessagePlace, FromUtf8(scene.message),
                            layout::kMessagePointSize, ColourFromNumber(layout::kRed),
                            layout::kMessageWidth, TextWrap::kAnywhere},
                           BoxRect(layout::kMessagePart), {}, families, device));
  }
  return texts;
}

QString SvgFontFamilies(const QFont& font) {
  // QFontInfo reports the family actually in use, which can differ from the one the font asks for.
  QStringList names = {QFontInfo(font).family()};
  for (const char* family : kChineseFontFamilies) {
    const QString name = QString::fromUtf8(family);
    // A resolved face that is itself one of the usual families is named once, at the front.
    if (!names.contains(name)) names << name;
  }
  QStringList quoted;
  for (const QString& name : names)
    quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
  // In CSS sans-serif is a generic keyword only without quotes; quoted, it would name a font.
  return quoted.join(QStringLiteral(", ")) + QStringLiteral(", sans-serif");
}

QColor FrameColour(unsigned frame) {
  if (frame == kMinorFrame) return kMinorFrameColour;
  if (frame == kYearFrame) return kYearFrameColour;
  // Any value other than the minor and year kinds gets the decade's colour, including a
  // combination of bits, so callers pass one kind at a time.
  return kDecadeFrameColour;
}

QList<ColouredPart> KeyColours(std::string_view text, const std::vector<CentreKey>& keys) {
  QList<ColouredPart> colours;
  for (const CentreKey& key : keys) {
    // Testing `begin` first keeps the unsigned subtraction from wrapping, and subtracting avoids
    // an overflow in begin + size. A key outside the text is skipped and the others still count.
    if (key.begin > text.size() || key.size > text.size() - key.begin) continue;
    // Bytes become UTF-16 units by converting the text before the key and the key itself. In
    // "大限酉", three bytes a character, begin 3 and size 6 give start 1 and length 2. A key must
    // start and end between characters for this to hold.
    colours.push_back({FromUtf8(text.substr(0, key.begin)).size(),
                       FromUtf8(text.substr(key.begin, key.size)).size(), FrameColour(key.frame)});
  }
  return colours;
}

void PaintLimitFrames(QPainter& painter, const ChartScene& scene) {
  // The order of this array is the order of nesting, outermost first.
  const std::array<std::pair<unsigned, QColor>, 3> kinds = {
      std::pair{kDecadeFrame, kDecadeFrameColour}, std::pair{kMinorFrame, kMinorFrameColour},
      std::pair{kYearFrame, kYearFrameColour}};
  for (std::size_t i = 0; i < scene.limitFrames.size(); ++i) {
    // Only frames really drawn are counted, so a lone year frame lies at the very edge. Three
    // frames have insets 1.5, 4.5 and 7.5 and cover pixels 0 to 9, one less than FrameMargin(3) =
    // 10.
    int nested = 0;  // frames of this box drawn so far
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if ((scene.limitFrames[i] & kinds[k].first) == 0) continue;
      // The pen straddles the line: half its width inside the frames before it.
      const double inset = layout::kFrameWidth * (nested++ + 0.5);
      painter.save();
      painter.setPen(QPen(kinds[k].second, layout::kFrameWidth));
      painter.setBrush(Qt::NoBrush);
      // QRectF is needed because the insets end in a half, which an integer QRect cannot hold.
      painter.drawRect(
          QRectF(BoxRect(layout::kPalaceBoxes[i])).adjusted(inset, inset, -inset, -inset));
      painter.restore();
    }
  }
}

void PaintBoxes(QPainter& painter, const ChartDrawOptions& options) {
  const Resolved look = Resolve(options);
  for (const layout::Edges& box : layout::kShadedBoxes)
    painter.fillRect(BoxRect(box), look.fill);
  for (std::size_t i = 0; i < options.framed.size(); ++i) {
    if (!options.framed[i]) continue;
    painter.save();
    painter.setPen(QPen(options.frameColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(BoxRect(layout::kPalaceBoxes[i])).adjusted(1, 1, -1, -1));
    painter.restore();
  }
}

void PaintChart(QPainter& painter, const ChartScene& scene, const ChartDrawOptions& options) {
  const Resolved look = Resolve(options);
  painter.save();
  // An SVG file names the families itself (see SvgFontFamilies), in its groups as in its
  // texts; every other device draws in the font the layout measured.
  const bool svg = painter.paintEngine() != nullptr &&
                   painter.paintEngine()->type() == QPaintEngine::SVG;
  // The layout below is still measured with look.font; this font only changes the names written to
  // the file.
  const QFont drawn = svg ? SvgNamedFont(look.font) : look.font;
  if (svg) painter.setFont(drawn);
  // The background must come first, as it covers the whole square; texts come last, over fills and
  // frames. The limit frames follow PaintBoxes, so in a palace with both kinds they cover the
  // chosen frame.
  painter.fillRect(QRect(0, 0, layout::kSide, layout::kSide), look.background);
  PaintBoxes(painter, options);
  PaintLimitFrames(painter, scene);

  // The layout depends on the painter's device but not on its scale, so a scaled chart breaks its
  // lines and picks its point sizes as at scale 1.
  for (const PlacedText& text :
       LayOutChart(scene, look.font, *painter.device(), options.panelAsValues)) {
    DrawTextItem(painter, text.rect, text.item,
                 FontForDevice(drawn, text.item.pointSize, *painter.device()));
  }
  painter.restore();
}

void PaintChartFitted(QPainter& painter, const QRectF& target, const ChartScene& scene,
                      const ChartDrawOptions& options) {
  // The shorter side decides, and the spare length is split evenly: a 600 × 400 target gives side
  // 400, a scale of about 0.444 and a left offset of 100.
  const double side = std::min(target.width(), target.height());
  const double scale = side / layout::kSide;
  painter.save();
  // Translating before scaling keeps the offset in the target's own units; the other way round it
  // would be scaled too.
  painter.translate(target.left() + (target.width() - side) / 2,
                    target.top() + (target.height() - side) / 2);
  painter.scale(scale, scale);
  PaintChart(painter, scene, options);
  painter.restore();
}

}  // namespace yaoyuan
