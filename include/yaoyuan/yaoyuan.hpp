// SPDX-License-Identifier: MIT
// 曜垣 (Yaoyuan): Zi Wei Dou Shu birth charts and the Chinese calendar from astronomy.
//
//   #include <yaoyuan/yaoyuan.hpp>
//   const auto chart = yaoyuan::api::CastChart({1949, 10, 1, 10, "男"});
//   if (chart.ok()) use(chart.value->pillars.year);   // "己丑"
//   else report(chart.message);
//
// CMake: find_package(Yaoyuan) and link Yaoyuan::yaoyuan; pkg-config: yaoyuan.
//
// Threads: every function of the library may be called from several threads at once.
#pragma once

#include "yaoyuan/calendar.hpp"
#include "yaoyuan/chart.hpp"
#include "yaoyuan/result.hpp"
#include "yaoyuan/version.hpp"
