// SPDX-License-Identifier: MIT
// The entries of the window's right-click menu, in menu order. An entry with a dialog lives
// in a file of its own (xxx_dialog.cpp) with one function that adds it, called from here.
#include "app/chart_window.hpp"
#include "app/keep_actions.hpp"
#include "app/lunar_dialog.hpp"
#include "app/reading_actions.hpp"

namespace yaoyuan {

void AddWindowMenu(ChartWindow& window) {
  // Keeping the chart.
  AddKeepActions(window);
  window.AddMenuSeparator();
  // Other inputs.
  AddLunarInputAction(window);
  window.AddMenuSeparator();
  // Reading the chart.
  AddReadingActions(window);
}

}  // namespace yaoyuan
