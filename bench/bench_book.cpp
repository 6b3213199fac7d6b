// SPDX-License-Identifier: MIT
// The chart book: listing a book of 10 000 entries (each entry read and written out as a line
// of JSON, as `book list --json` does), and showing one entry with its chart recomputed from
// the stored reading (as `book show` does, without the process start).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "book/book.hpp"
#include "book/exchange.hpp"
#include "chart/chart_square.hpp"
#include "chart/chart_text.hpp"

namespace {

constexpr int kEntries = 10'000;

// A book of kEntries random entries, made once for the whole run.
const std::string& BigBook() {
  static const std::string path = [] {
    std::string folder = (std::filesystem::temp_directory_path() / "yaoyuan-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    const std::string file = folder + "/charts.sqlite";
    std::mt19937 random(15);
    std::uniform_int_distribution<int> years(1900, 2030), months(1, 12), days(1, 28), hours(0, 23);
    std::vector<yaoyuan::book::Entry> entries;
    for (int i = 0; i < kEntries; ++i) {
      yaoyuan::book::Entry e;
      e.name = "某人" + std::to_string(i);
      e.birth.year = std::to_string(years(random));
      e.birth.month = std::to_string(months(random));
      e.birth.day = std::to_string(days(random));
      e.birth.time = std::to_string(hours(random));
      e.birth.sex = i % 2 == 0 ? "男" : "女";
      e.notes = "一位客人，" + std::to_string(i) + " 号";
      e.tags = {"客人", i % 3 == 0 ? "家人" : "朋友"};
      entries.push_back(std::move(e));
    }
    yaoyuan::book::Book::Open(file).Import(entries, false);
    std::atexit(
        [] { std::filesystem::remove_all(std::filesystem::path(BigBook()).parent_path()); });
    return file;
  }();
  return path;
}

// `book list`: a line of text per entry; `book list --json`: a line of JSON.
void BM_BookList10000(benchmark::State& state) {
  const std::string& path = BigBook();
  const bool json = state.range(0) != 0;
  for (auto _ : state) {
    const yaoyuan::book::Book book = yaoyuan::book::Book::Open(path);
    std::string out;
    for (const yaoyuan::book::Entry& e : book.List()) {
      if (json) {
        out += yaoyuan::book::EntryJsonText(e);
        out += '\n';
      } else {
        out += yaoyuan::book::EntryLine(e);
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BookList10000)->ArgName("json")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BookShow(benchmark::State& state) {
  const std::string& path = BigBook();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> ids(1, kEntries);
  for (auto _ : state) {
    const yaoyuan::book::Book book = yaoyuan::book::Book::Open(path);
    const yaoyuan::book::Entry e = *book.Get(ids(random));
    const yaoyuan::ChartView view =
        yaoyuan::BuildChartView(std::stoi(e.birth.year), std::stoi(e.birth.month),
                                std::stoi(e.birth.day), std::stoi(e.birth.time), e.birth.sex);
    benchmark::DoNotOptimize(yaoyuan::ChartSquare(view));
  }
}
BENCHMARK(BM_BookShow)->Unit(benchmark::kMillisecond);

}  // namespace
