// SPDX-License-Identifier: MIT
// The chart request: the record of a birth moment and a sex.
#include "chart/yaoyuan.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "astro/julian.hpp"
#include "astro/lunar.hpp"
#include "astro/sun.hpp"
#include "chart/place.hpp"
#include "ganzhi/gz.hpp"

namespace yaoyuan {
namespace {

struct Moment {
  int year, month, day, hour;
};

std::string Text(const Moment& m) {
  return std::to_string(m.year) + "-" + std::to_string(m.month) + "-" + std::to_string(m.day) +
         " " + std::to_string(m.hour);
}

// A chart record in a readable form for failure messages.
std::string Describe(const Yaoyuan& chart) {
  std::string text = chart.Ygz + " " + chart.Mgz + " " + chart.Dgz + " " + chart.Hgz + " " +
                     chart.Moons + " 命宫:" + chart.Mg + " 身宫:" + chart.Sg;
  const auto add = [&](const char* name, const BranchMap& map) {
    text += std::string("\n  ") + name + ":";
    for (const auto& [branch, value] : map)
      text += " " + branch + "=" + value;
  };
  add("Zwmap", chart.Zwmap);
  add("Mgmap", chart.Mgmap);
  add("Sgmap", chart.Sgmap);
  add("Tzmap", chart.Tzmap);
  add("Tkmap", chart.Tkmap);
  add("Txtymap", chart.Txtymap);
  add("Dxmap", chart.Dxmap);
  add("Xxmap", chart.Xxmap);
  add("Stbzmap", chart.Stbzmap);
  add("Lcfgmap", chart.Lcfgmap);
  return text;
}

#define EXPECT_SAME_CHART(a, b) \
  EXPECT_TRUE((a) == (b)) << Describe(a) << "\nversus\n" << Describe(b) << "\n"

// Moments of different kinds: ordinary days, a leap month, the eve and day of 立春, hours
// 23 and 24 at the year end, a lunar day 30, years far from the present and before −6.
const std::vector<Moment> kMoments = {
    {2021, 1, 1, 0},    {2020, 2, 4, 10},   {2020, 5, 23, 13}, {2020, 1, 24, 12},
    {2000, 12, 31, 23}, {2000, 12, 31, 24}, {1949, 10, 1, 15}, {1582, 10, 4, 7},
    {1582, 10, 15, 8},  {-999, 3, 1, 1},    {-7, 6, 6, 6},     {9999, 12, 31, 24},
};

TEST(NewYaoyuan, RecordIsBuiltFromThePillarsAndTheLunarDate) {
  for (const Moment& m : kMoments) {
    for (const char* sex : {"男", "女", ""}) {
      const Yaoyuan chart = NewYaoyuan(m.year, m.month, m.day, m.hour, sex);
      const GanZhi p = NewGanZhi(m.year, m.month, m.day, m.hour);
      const LunarDate lunar = GetLunar(m.year, m.month, m.day);
      const StarMaps stars = PlaceStars(p.YGZ, p.MGZ, p.HGZ, lunar.day, sex);
      const std::string at = Text(m) + " " + sex;
      EXPECT_EQ(chart.Ygz, p.YGZ) << at;
      EXPECT_EQ(chart.Mgz, p.MGZ) << at;
      EXPECT_EQ(chart.Dgz, p.DGZ) << at;
      EXPECT_EQ(chart.Hgz, p.HGZ) << at;
      EXPECT_EQ(chart.Moons, lunar.text) << at;
      EXPECT_EQ(chart.Mg, stars.Mg) << at;
      EXPECT_EQ(chart.Sg, stars.Sg) << at;
      EXPECT_EQ(chart.Zwmap, stars.Zwmap) << at;
      EXPECT_EQ(chart.Mgmap, stars.Mgmap) << at;
      EXPECT_EQ(chart.Sgmap, stars.Sgmap) << at;
      EXPECT_EQ(chart.Tzmap, stars.Tzmap) << at;
      EXPECT_EQ(chart.Tkmap, stars.Tkmap) << at;
      EXPECT_EQ(chart.Txtymap, stars.Txtymap) << at;
      EXPECT_EQ(chart.Dxmap, stars.Dxmap) << at;
      EXPECT_EQ(chart.Xxmap, stars.Xxmap) << at;
      EXPECT_EQ(chart.Stbzmap, stars.Stbzmap) << at;
      EXPECT_EQ(chart.Lcfgmap, stars.Lcfgmap) << at;
      // Every chart of the window's range is complete: four pillars, a lunar date, both
      // palaces, twelve stars and names, and 天刑 and 天姚 on two branches.
      for (const std::string* pillar : {&chart.Ygz, &chart.Mgz, &chart.Dgz, &chart.Hgz}) {
        EXPECT_TRUE(IsPillar(*pillar)) << at << ": " << *pillar;
      }
      EXPECT_FALSE(chart.Moons.empty()) << at;
      EXPECT_EQ(chart.Zwmap.size(), 12u) << at;
      EXPECT_EQ(chart.Mgmap.size(), 12u) << at;
      EXPECT_EQ(chart.Txtymap.size(), 2u) << at;
    }
  }
}

TEST(NewYaoyuan, SameInputsGiveEqualRecords) {
  for (const Moment& m : kMoments) {
    EXPECT_SAME_CHART(NewYaoyuan(m.year, m.month, m.day, m.hour, "女"),
                      NewYaoyuan(m.year, m.month, m.day, m.hour, "女"))
        << Text(m);
  }
}

TEST(NewYaoyuan, SexOnlyChangesTheLimitMaps) {
  for (const Moment& m : kMoments) {
    const Yaoyuan male = NewYaoyuan(m.year, m.month, m.day, m.hour, "男");
    for (const char* sex : {"女", ""}) {
      Yaoyuan other = NewYaoyuan(m.year, m.month, m.day, m.hour, sex);
      if (std::string(sex).empty()) {
        EXPECT_TRUE(other.Dxmap.empty()) << Text(m);
        EXPECT_TRUE(other.Xxmap.empty()) << Text(m);
      }
      other.Dxmap = male.Dxmap;
      other.Xxmap = male.Xxmap;
      EXPECT_SAME_CHART(other, male) << Text(m) << " " << sex;
    }
  }
}

TEST(NewYaoyuan, HourAndCarriedDaysOnlyMoveWhatTheyShould) {
  // 2001-02-30 is 2001-03-02 throughout.
  for (int hour : {0, 13, 24}) {
    EXPECT_SAME_CHART(NewYaoyuan(2001, 2, 30, hour, "男"), NewYaoyuan(2001, 3, 2, hour, "男"))
        << "hour " << hour;
  }
  // Hour 24 keeps the typed date's day pillar, lunar date and 子 hour; only the year and
  // month pillars read the next day.
  const Yaoyuan late = NewYaoyuan(2020, 1, 24, 24, "女");
  const Yaoyuan midnight = NewYaoyuan(2020, 1, 24, 0, "女");
  EXPECT_SAME_CHART(late, midnight);
  EXPECT_EQ(late.Moons, "腊月三十");
  EXPECT_EQ(NewYaoyuan(2020, 1, 25, 0, "女").Moons, "正月初一");

  // Hour 24 on the eve of 惊蛰 (key 6 of the solar-term table) already has the month of
  // 惊蛰, on the typed date's day and lunar date.
  for (int year : {1900, 2021, 2500}) {
    const CivilFields jingZhe = JDE2Date(GetOneYearJQ(year - 1)[6]).Fields();
    const CivilFields eve =
        CivilTime::FromFields(jingZhe.year, jingZhe.month, jingZhe.day - 1).Fields();
    const Yaoyuan chart = NewYaoyuan(eve.year, eve.month, eve.day, 24, "男");
    const std::string at = std::to_string(eve.year) + "-" + std::to_string(eve.month) + "-" +
                           std::to_string(eve.day) + " 24";
    EXPECT_EQ(chart.Mgz, NewGanZhi(jingZhe.year, jingZhe.month, jingZhe.day, 0).MGZ) << at;
    EXPECT_NE(chart.Mgz, NewGanZhi(eve.year, eve.month, eve.day, 0).MGZ) << at;
    EXPECT_EQ(chart.Dgz, NewGanZhi(eve.year, eve.month, eve.day, 0).DGZ) << at;
    EXPECT_EQ(chart.Hgz, NewGanZhi(eve.year, eve.month, eve.day, 0).HGZ) << at;
    EXPECT_EQ(chart.Moons, GetLunar(eve.year, eve.month, eve.day).text) << at;
  }
}

TEST(NewYaoyuan, NewG12MergesTheNinePalaceMapsInTheWindowsOrder) {
  for (const Moment& m : kMoments) {
    const Yaoyuan chart = NewYaoyuan(m.year, m.month, m.day, m.hour, "男");
    const G12 palaces = chart.NewG12();
    EXPECT_EQ(palaces, GetG12(chart.Zwmap, chart.Mgmap, chart.Tzmap, chart.Dxmap, chart.Xxmap,
                              chart.Tkmap, chart.Txtymap, chart.Stbzmap, chart.Lcfgmap))
        << Text(m);
    for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
      const TextList& list = palaces.At(i);
      const std::string branch(kPalaceBranches[i]);
      // The ring star first, then the palace name; the body palace stays out of the lists.
      ASSERT_GE(list.size(), 2u) << Text(m) << " " << branch;
      EXPECT_EQ(list[0], chart.Zwmap.at(branch)) << Text(m) << " " << branch;
      EXPECT_EQ(list[1], chart.Mgmap.at(branch)) << Text(m) << " " << branch;
      for (const std::string& entry : list)
        EXPECT_NE(entry, "身宫") << Text(m);
    }
  }
}

}  // namespace
}  // namespace yaoyuan
