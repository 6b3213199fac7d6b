// SPDX-License-Identifier: MIT
// The window's own Chinese texts (menu entries, dialog titles, captions and buttons, messages,
// tooltips) in the script the user chose with 繁體/简体. The code writes every such text in
// Simplified and shows it through WindowText; the Traditional form comes from the text layer's
// generated table, so a window text reads as the chart beside it does.
#pragma once

#include <QString>
#include <string_view>

#include "text/script.hpp"

namespace yaoyuan {

// The Simplified text `simplified` (UTF-8) in `script`, ready for a widget: the same text in
// kHans, its Traditional form in kHant.
QString WindowText(std::string_view simplified, text::Script script);

// The toolkit's own texts (the buttons 确定/取消 and 是/否 of dialogs and message boxes, the
// file and print dialogs, an edit field's menu) in Chinese of `script`, from Qt's translations
// (qtbase_zh_CN, qtbase_zh_TW in Qt's translations folder); where those are not installed the
// toolkit keeps its English. Applies to what is made after the call. Returns whether the
// translation was found. Call from the GUI thread, with the application made.
bool UseToolkitTexts(text::Script script);

}  // namespace yaoyuan
