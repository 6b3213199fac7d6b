// SPDX-License-Identifier: MIT
#include "app/window_text.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <string>

namespace yaoyuan {

QString WindowText(std::string_view simplified, text::Script script) {
  const std::string shown = text::ToScript(simplified, script);
  // The length is passed explicitly, so nothing relies on a terminator; fromUtf8 copies the
  // characters, so the result outlives `shown`.
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

bool UseToolkitTexts(text::Script script) {
  // One translator for the life of the application, loaded anew when the script changes.
  static QTranslator* translator = nullptr;
  if (translator == nullptr) translator = new QTranslator(QCoreApplication::instance());
  // Taken out before loading, so a failed load leaves no translator from an earlier call active,
  // and a repeated call does not install the same object twice. On the first call this does
  // nothing.
  QCoreApplication::removeTranslator(translator);
  const QString name = script == text::Script::kHant ? QStringLiteral("qtbase_zh_TW")
                                                     : QStringLiteral("qtbase_zh_CN");
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  return QCoreApplication::installTranslator(translator);
}

}  // namespace yaoyuan
