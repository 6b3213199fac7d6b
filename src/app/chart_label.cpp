// SPDX-License-Identifier: MIT
#include "app/chart_label.hpp"

#include <QPainter>
#include <utility>

namespace yaoyuan {

// Draws the label's text through the chart renderer in place of QLabel's own painting; measuring
// and painting fill a TextItem with the same text, wrap and width, so the size reported follows
// what is drawn.
ChartLabel::ChartLabel(QWidget* parent, TextWrap wrap) : QLabel(parent), wrap_(wrap) {
  setTextFormat(Qt::PlainText);
  setWordWrap(wrap != TextWrap::kNone);
}

void ChartLabel::SetColours(QList<ColouredPart> colours) {
  colours_ = std::move(colours);
  update();
}

QSize ChartLabel::RenderedSize() const {
  TextItem item;
  item.text = text();
  item.wrap = wrap_;
  // The label's current width must not limit a text that does not wrap, so 0 is passed.
  item.width = wrap_ == TextWrap::kNone ? 0 : width();
  return TextItemSize(item, fontMetrics());
}

void ChartLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  TextItem item;
  item.text = text();
  item.colour = palette().color(foregroundRole());
  item.wrap = wrap_;
  item.width = wrap_ == TextWrap::kNone ? 0 : width();
  item.colours = colours_;
  DrawTextItem(painter, rect(), item, font());
}

}  // namespace yaoyuan
