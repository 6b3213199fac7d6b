// SPDX-License-Identifier: MIT
// The chart from the reference pillars and lunar date.
#include <utility>

#include "chart/yaoyuan.hpp"
#include "support/reference/reference.hpp"

namespace yaoyuan::reference {

std::pair<Yaoyuan, LunarDate> NewYaoyuanAndLunar(int year, int month, int day, int hour,
                                                 std::string_view sex, CalendarModel model) {
  const GanZhi p = reference::NewGanZhi(year, month, day, hour, model);
  LunarDate lunar = reference::GetLunar(year, month, day, model);
  Yaoyuan chart = AssembleYaoyuan(p, lunar, sex);
  return {std::move(chart), std::move(lunar)};
}

}  // namespace yaoyuan::reference
