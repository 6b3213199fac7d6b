// yaoyuan-cli chart --batch FILE: one chart per line, as JSON, sharing one almanac.
#include "cli/chart_batch.hpp"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/almanac.hpp"
#include "cli/birth_options.hpp"
#include "cli/chart_output.hpp"
#include "cli/common.hpp"
#include "cli/json_output.hpp"

namespace yaoyuan::cli {

namespace {

// Past this many instants the almanac starts afresh, so that a long batch over many years
// stays small; results do not depend on it.
constexpr std::size_t kAlmanacLimit = 20000;

// The fields of a line separated by spaces or tabs.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!field.empty()) fields.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

// The chart of one line, or the reason it has none.
nlohmann::ordered_json LineChart(Almanac& almanac, const BirthSetting& setting, std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::vector<std::string> f = Fields(line);
  if (f.size() < 4 || f.size() > 5) {
    throw UsageError("expected YEAR MONTH DAY HOUR [SEX], got " + std::to_string(f.size()) +
                     (f.size() == 1 ? " field" : " fields"));
  }
  const BirthInput input = ParseBirthInput(f[0], f[1], f[2], f[3], f.size() == 5 ? f[4] : "");
  if (almanac.size() > kAlmanacLimit) almanac.clear();
  if (!setting.plain() || input.minute >= 0) {
    const ResolvedBirth birth = setting.Resolve(input.year, input.month, input.day, input.hourText);
    const ChartView view = BuildChartView(almanac, birth.moment, input.sex, birth.caption);
    return ChartJson(input, view, &birth);
  }
  const ChartView view =
      BuildChartView(almanac, input.year, input.month, input.day, input.hour, input.sex);
  return ChartJson(input, view);
}

}  // namespace

void RunChartBatch(const std::string& path, CalendarModel model, text::Script script,
                   const BirthOptions& birth, bool ascii) {
  const BirthSetting setting(birth, model);
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) throw UsageError("--batch: cannot read " + QuoteArg(path));
    in = &file;
  }
  Almanac almanac(model);
  bool anyBad = false;
  std::string line;
  for (long number = 1; std::getline(*in, line); ++number) {
    nlohmann::ordered_json out;
    try {
      out = LineChart(almanac, setting, line);
    } catch (const UsageError& e) {
      out = nlohmann::ordered_json::object();
      out["error"] = e.what();
      out["line"] = number;
      anyBad = true;
    }
    const std::string json = text::ToScript(
        WithSchema(out).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), script);
    std::cout << (ascii ? EscapeNonAscii(json) : json) << '\n';
  }
  if (in->bad()) throw UsageError("--batch: reading " + QuoteArg(path) + " failed");
  std::cout.flush();
  if (anyBad) throw ExitStatus{2};
}

}  // namespace yaoyuan::cli
