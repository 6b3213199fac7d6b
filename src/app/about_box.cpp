// SPDX-License-Identifier: MIT
#include "app/about_box.hpp"

#include <QMessageBox>

#include "app/chart_window.hpp"

namespace yaoyuan {

// Shows the program's version, licence and data credits in a modal rich-text box, opened from a
// menu action that passes AboutText() through the window's Text() on each use.
QString AboutText() {
  return QStringLiteral(
      "<p><b>曜垣</b> " YAOYUAN_VERSION "</p>"
      "<p>Zi Wei Dou Shu charts computed from astronomy. MIT licence.</p>"
      "<p>Places (--place, places): Data from GeoNames "
      "(<a href=\"https://www.geonames.org/\">geonames.org</a>), CC BY 4.0.</p>"
      "<p>Traditional script: the character tables of OpenCC, Apache License 2.0.</p>");
}

void AddAboutAction(ChartWindow& window) {
  // F1, the key of a program's help on every desktop.
  window.AddMenuAction(QStringLiteral("关于曜垣…"), QKeySequence(Qt::Key_F1), [&window] {
    // The lambda holds a reference to the window, so the window must outlive the action.
    QMessageBox box(&window);
    box.setWindowTitle(window.Text("关于曜垣"));
    box.setTextFormat(Qt::RichText);
    box.setText(window.Text(AboutText().toStdString()));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
  });
}

}  // namespace yaoyuan
