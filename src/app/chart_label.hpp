// SPDX-License-Identifier: MIT
// A label of the chart window whose text the chart renderer draws, so that the window and a
// saved picture set every text the same way.
#pragma once

#include <QLabel>

#include "render/chart_render.hpp"

namespace yaoyuan {

class ChartLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ChartLabel(QWidget* parent, TextWrap wrap = TextWrap::kNone);

  TextWrap wrap() const { return wrap_; }
  // Parts of the text drawn in colours of their own (see TextItem::colours); none by default.
  void SetColours(QList<ColouredPart> colours);
  // The size the renderer gives the text at this label's width (its natural width when it
  // does not wrap).
  QSize RenderedSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TextWrap wrap_;
  QList<ColouredPart> colours_;
};

}  // namespace yaoyuan
