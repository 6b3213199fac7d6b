// SPDX-License-Identifier: MIT
#include "app/window_choices.hpp"

#include <QCoreApplication>
#include <QSettings>

namespace yaoyuan {

void UseYaoyuanSettings() {
  QCoreApplication::setOrganizationName(QStringLiteral("yaoyuan"));
  QCoreApplication::setApplicationName(QStringLiteral("yaoyuan"));
}

WindowChoices LoadWindowChoices(QSettings& settings) {
  WindowChoices choices;
  bool ok = false;
  const int year = settings.value(QStringLiteral("reading/year")).toInt(&ok);
  if (ok && year >= -999 && year <= 9999) choices.limitsYear = year;
  const std::optional<text::Script> script =
      text::ParseScript(settings.value(QStringLiteral("reading/script")).toString().toStdString());
  if (script) choices.script = *script;
  return choices;
}

void SaveWindowChoices(QSettings& settings, const WindowChoices& choices) {
  if (choices.limitsYear) {
    settings.setValue(QStringLiteral("reading/year"), *choices.limitsYear);
  } else {
    settings.remove(QStringLiteral("reading/year"));
  }
  settings.setValue(QStringLiteral("reading/script"),
                    QString::fromUtf8(text::ScriptName(choices.script).data()));
}

ChartView WindowChartView(int year, int month, int day, int hour, std::string_view sex,
                          const WindowChoices& choices) {
  ChartView view = BuildChartView(year, month, day, hour, sex);
  if (choices.limitsYear) MarkYearLimits(view, ReadYear(view.record, year, *choices.limitsYear));
  return InScript(std::move(view), choices.script);
}

ChartDrawOptions WindowDrawOptions(const WindowChoices& /*choices*/) {
  return {};
}

}  // namespace yaoyuan
