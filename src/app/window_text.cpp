// SPDX-License-Identifier: MIT
#include "app/window_text.hpp"

#include <string>

namespace yaoyuan {

QString WindowText(std::string_view simplified, text::Script script) {
  const std::string shown = text::ToScript(simplified, script);
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace yaoyuan
