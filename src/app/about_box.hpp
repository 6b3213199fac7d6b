// SPDX-License-Identifier: MIT
// 关于曜垣…: the program, its licence and the credits the data it carries asks for (GeoNames'
// places, OpenCC's characters).
#pragma once

#include <QString>

namespace yaoyuan {

class ChartWindow;

// The About box's text (rich text), Simplified: the window shows it in the script chosen.
QString AboutText();

// Adds 关于曜垣… to the end of the window's menu.
void AddAboutAction(ChartWindow& window);

}  // namespace yaoyuan
