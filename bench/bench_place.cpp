// SPDX-License-Identifier: MIT
// The place table: opening it (the map and the fold of 4 105 characters) and looking names up,
// exactly (a Chinese name, a Latin one with its diacritics, a qualified one), by prefix (the
// window's completion) and unknown (the "did you mean" scan of every key).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "place/place_table.hpp"

namespace {

const std::string kTable = std::string(YAOYUAN_SOURCE_DIR) + "/src/place/tables/places.tsv";

std::unique_ptr<yaoyuan::place::PlaceTable> OpenTable() {
  std::string why;
  return yaoyuan::place::PlaceTable::Open(kTable, why);
}

void BM_PlaceTableOpen(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<yaoyuan::place::PlaceTable> table = OpenTable();
    if (table == nullptr) {
      state.SkipWithError("no place table");
      return;
    }
    benchmark::DoNotOptimize(table.get());
  }
}
BENCHMARK(BM_PlaceTableOpen)->Unit(benchmark::kMicrosecond);

// args: 0 乌鲁木齐, 1 Ürümqi, 2 "Springfield, US-MO", 3 烏魯木齊市.
void BM_PlaceFind(benchmark::State& state) {
  static const char* const kNames[] = {"乌鲁木齐", "Ürümqi", "Springfield, US-MO", "烏魯木齊市"};
  const auto table = OpenTable();
  if (table == nullptr) {
    state.SkipWithError("no place table");
    return;
  }
  const char* name = kNames[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(table->Find(name));
}
BENCHMARK(BM_PlaceFind)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_PlaceSearchPrefix(benchmark::State& state) {
  const auto table = OpenTable();
  if (table == nullptr) {
    state.SkipWithError("no place table");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(table->Search("乌鲁", 10));
}
BENCHMARK(BM_PlaceSearchPrefix)->Unit(benchmark::kMicrosecond);

void BM_PlaceUnknown(benchmark::State& state) {
  const auto table = OpenTable();
  if (table == nullptr) {
    state.SkipWithError("no place table");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(table->Find("Urumqui"));
}
BENCHMARK(BM_PlaceUnknown)->Unit(benchmark::kMillisecond);

}  // namespace
