// SPDX-License-Identifier: MIT
#include "app/window_choices.hpp"

#include <QCoreApplication>
#include <QSettings>

namespace yaoyuan {

void UseYaoyuanSettings() {
  QCoreApplication::setOrganizationName(QStringLiteral("yaoyuan"));
  QCoreApplication::setApplicationName(QStringLiteral("yaoyuan"));
}

WindowChoices LoadWindowChoices(QSettings& /*settings*/) {
  return {};
}

void SaveWindowChoices(QSettings& /*settings*/, const WindowChoices& /*choices*/) {}

ChartView WindowChartView(int year, int month, int day, int hour, std::string_view sex,
                          const WindowChoices& /*choices*/) {
  return BuildChartView(year, month, day, hour, sex);
}

ChartDrawOptions WindowDrawOptions(const WindowChoices& /*choices*/) {
  return {};
}

}  // namespace yaoyuan
