// SPDX-License-Identifier: MIT
// The entries of the window's right-click menu, in menu order. An entry with a dialog lives
// in a file of its own (xxx_dialog.cpp) with one function that adds it, called from here.
#include "app/about_box.hpp"
#include "app/birth_dialog.hpp"
#include "app/book_dialogs.hpp"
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
  AddBirthAction(window);
  AddLunarInputAction(window);
  window.AddMenuSeparator();
  // Reading the chart.
  AddReadingActions(window);
  window.AddMenuSeparator();
  // The chart book.
  AddBookActions(window);
  window.AddMenuSeparator();
  AddAboutAction(window);
}

}  // namespace yaoyuan
