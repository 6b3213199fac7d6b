// SPDX-License-Identifier: MIT
// yaoyuan-cli chart [--lunar] YEAR MONTH DAY [--leap] HOUR[:MIN] [SEX] [--json | --list]
// [--png FILE [--scale N]] [--svg FILE] [--pdf FILE] [--tz ZONE] [--longitude L] …: the chart
// as the window shows it.
#include <CLI/CLI.hpp>
#include <cstddef>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_square.hpp"
#include "chart/g12.hpp"
#include "cli/birth_options.hpp"
#include "cli/chart_batch.hpp"
#include "cli/chart_output.hpp"
#include "cli/chart_picture.hpp"
#include "cli/common.hpp"
#include "cli/lunar_input.hpp"
#include "cli/output.hpp"
#include "cli/shared_options.hpp"
#include "render/chart_scene.hpp"

namespace yaoyuan::cli {

// Turns the typed fields into a BirthInput, checking them from left to right, so the first bad one
// is the one reported. ChartInput sends converted lunar dates through here too, and the limits
// command uses it for its own birth moment.
BirthInput ParseBirthInput(std::string_view year, std::string_view month, std::string_view day,
                           std::string_view hour, std::string_view sex) {
  BirthInput input;
  input.year = ParseInt("YEAR", year, -999, 9999);
  input.month = ParseInt("MONTH", month, 1, 12);
  input.day = ParseInt("DAY", day, 1, 31);
  // The ranges above look at each number alone: 31 April passes them all. The date as a whole can
  // only be checked once year, month and day are known.
  CheckCivilDate(input.year, input.month, input.day);
  // Without a colon the text is a whole hour, 24 included, and minute keeps BirthInput's default.
  // With a colon, ParseHourMinute reports failure in its result, which is turned into the
  // UsageError that the other fields raise.
  if (hour.find(':') == std::string_view::npos) {
    input.hour = ParseInt("HOUR", hour, 0, 24);
  } else {
    const Checked<HourMinute> hm = ParseHourMinute(hour);
    if (!hm) throw UsageError(hm.message);
    input.hour = hm.value->hour;
    input.minute = hm.value->minute;
  }
  input.hourText = std::string(hour);
  input.sex = ParseSex(sex);
  return input;
}

// Takes the same range as a birth year. The name is the option as the user typed it, for the error
// message: --year here, --from and --to in the limits command.
int ParseReadingYear(std::string_view name, std::string_view text) {
  return ParseInt(name, text, -999, 9999);
}

// Prints view as it stands, so the caller must mark the reading year and convert the script first.
// The index i serves both kPalaceBranches and view.palaces, which must keep the same order.
// Entries A and B under 亥 give "亥:A B"; a palace without entries still gets its line, "亥:".
std::string ChartListing(const ChartView& view) {
  std::string text = view.centre + "\n";
  for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
    text += kPalaceBranches[i];
    text += ':';
    const TextList& entries = view.palaces.At(i);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      if (k > 0) text += ' ';
      text += entries[k];
    }
    text += '\n';
  }
  return text;
}

namespace {

// The most threads a batch takes.
constexpr int kMaxJobs = 1024;

// The parser writes into these members by reference, so the object must stay at one address until
// the command has run. Numbers are kept as text and parsed in RunChart, which gives them this
// program's ranges and messages. The Option pointers tell an option given with an empty value from
// one not given.
struct ChartArgs {
  std::string year, month, day, hour, sex;
  bool json = false;
  bool list = false;
  bool lunar = false;
  bool leap = false;
  std::string png;
  std::string svg;
  std::string pdf;
  std::string scale;
  std::string batch;
  std::string jobs;
  std::string year_reading;
  CLI::Option* pngOption = nullptr;
  CLI::Option* svgOption = nullptr;
  CLI::Option* pdfOption = nullptr;
  CLI::Option* scaleOption = nullptr;
  CLI::Option* batchOption = nullptr;
  CLI::Option* jobsOption = nullptr;
  CLI::Option* yearOption = nullptr;
  // SEX must stay last: RunChart requires every entry but the last.
  std::vector<CLI::Option*> moment;  // YEAR MONTH DAY HOUR SEX
  SharedOptions shared;
  BirthOptions birth;
};

// The birth moment typed, or the civil date of the lunar date typed.
BirthInput ChartInput(const ChartArgs& args) {
  if (!args.lunar) return ParseBirthInput(args.year, args.month, args.day, args.hour, args.sex);
  const SolarDate date =
      ParseLunarDate(args.year, args.month, args.day, args.leap, args.shared.calendar);
  // The converted date goes back to text so that it meets the same range and civil-date checks as
  // a typed one. From here on input.year is the civil year, not the lunar one.
  return ParseBirthInput(std::to_string(date.year), std::to_string(date.month),
                         std::to_string(date.day), args.hour, args.sex);
}

// Refuses bad combinations of options before casting the chart, and casts it before writing any
// picture, so a usage error leaves no file behind. A batch takes its own path and returns early.
// Pictures are written before anything is printed.
void RunChart(const ChartArgs& args) {
  if (args.batchOption->count() > 0) {
    for (CLI::Option* option : args.moment) {
      if (option->count() > 0) {
        throw UsageError("--batch: the moments come from the file; " + option->get_name() +
                         " is not expected beside it");
      }
    }
    // --json is not refused here: a batch prints JSON anyway, so the flag changes nothing.
    if (args.list || args.lunar || args.leap || args.pngOption->count() > 0 ||
        args.svgOption->count() > 0 || args.pdfOption->count() > 0 ||
        args.scaleOption->count() > 0 || args.yearOption->count() > 0) {
      throw UsageError(
          "--batch: prints one JSON object per line; --list, --lunar, --leap, "
          "--png, --svg, --pdf, --scale and --year do not go with it");
    }
    BatchOptions options;
    options.calendar = args.shared.calendar;
    options.script = args.shared.script;
    options.birth = args.birth;
    options.ascii = args.shared.ascii;
    // 0 means that --jobs was not given; it cannot clash with a typed value, since those start at
    // 1.
    options.jobs = args.jobsOption->count() > 0 ? ParseInt("--jobs", args.jobs, 1, kMaxJobs) : 0;
    RunChartBatch(args.batch, options);
    return;
  }
  if (args.jobsOption->count() > 0) {
    throw UsageError("--jobs: the threads of a batch; give --batch FILE with it");
  }
  // The parser does not mark these as required, because --batch does without them, so they are
  // checked here. With five entries i runs from 0 to 3, which leaves SEX optional.
  for (std::size_t i = 0; i + 1 < args.moment.size(); ++i) {
    if (args.moment[i]->count() == 0) {
      throw UsageError(args.moment[i]->get_name() + " is required (or --batch FILE)");
    }
  }
  const bool png = args.pngOption->count() > 0;
  const bool picture = png || args.svgOption->count() > 0 || args.pdfOption->count() > 0;
  if (args.leap && !args.lunar) {
    throw UsageError("--leap: a leap month is a lunar month; give --lunar with it");
  }
  if (args.scaleOption->count() > 0 && !png) {
    throw UsageError("--scale: the scale of a picture; give --png FILE with it");
  }
  // A scale of 1 is the 900-pixel square; --scale 2 gives 1800.
  const int scale = args.scale.empty() ? 1 : ParseInt("--scale", args.scale, 1, 4);
  for (const CLI::Option* option : {args.pngOption, args.svgOption, args.pdfOption}) {
    if (option->count() > 0 && !CanDrawPictures()) {
      throw UsageError(option->get_name() +
                       ": this yaoyuan-cli was built without pictures (YAOYUAN_GUI=OFF)");
    }
  }
  for (const auto& [option, path] :
       {std::pair{args.pngOption, &args.png}, std::pair{args.svgOption, &args.svg},
        std::pair{args.pdfOption, &args.pdf}}) {
    // Caught before any drawing: with --png a.png --svg "" the command stops before a.png is
    // written.
    if (option->count() > 0 && path->empty()) {
      throw UsageError(option->get_name() + ": cannot write \"\": no file name");
    }
  }
  // Optional rather than a marker value, because every number in the range, 0 included, is a real
  // year.
  std::optional<int> readingYear;
  if (args.yearOption->count() > 0) readingYear = ParseReadingYear("--year", args.year_reading);
  const BirthInput input = ChartInput(args);
  const BirthSetting setting(args.birth, args.shared.calendar, args.shared.script);
  std::optional<ResolvedBirth> birth;
  ChartView view = BirthChartView(setting, input, args.shared.calendar, &birth);
  std::optional<YearLimits> reading;
  if (readingYear) reading = ReadYear(view.record, input.year, *readingYear);
  if (picture) {
    // The chart this command computed (its reading year and script included), drawn as the
    // window shows it after an OK, with the input panel as its values.
    ChartView drawn = view;
    // Only the copy is marked. The text output below marks view itself, so marking it here would
    // do that twice, and the JSON output takes the reading separately from an unmarked view.
    // Marking comes before InScript so that the added tags are converted too.
    if (reading) MarkYearLimits(drawn, *reading);
    drawn = InScript(std::move(drawn), args.shared.script);
    const ChartScene scene =
        SceneOfChart(drawn, PanelOf(input.year, input.month, input.day, input.hour, input.sex),
                     CentrePlacement::kRefresh, args.shared.script);
    // A format not asked for goes in as an empty path; the check above ensures that a requested
    // one is never empty.
    WriteChartPictures(scene, {args.png, args.svg, args.pdf, scale});
  }
  if (args.json) {
    std::string line;
    JsonWriter json(line);
    ChartJsonExtras extras;
    // The extras hold pointers to locals of this function, so these must outlive the
    // WriteChartJson call. A pointer is set only when its optional holds a value.
    if (birth) extras.birth = &*birth;
    extras.place = &setting.place();
    if (reading) extras.yearReading = &*reading;
    WriteChartJson(json, input, view, extras);
    line += '\n';
    std::cout << args.shared.Json(line);
    return;
  }
  if (reading) MarkYearLimits(view, *reading);
  view = InScript(std::move(view), args.shared.script);
  // --list prints even beside a picture; the square, being the default output, gives way to one.
  if (args.list) {
    std::cout << ChartListing(view);
  } else if (!picture) {
    std::cout << ChartSquare(view);
  }
}

}  // namespace

// Registers the options and ties each to a member of one shared ChartArgs. Parsing fills it after
// this function has returned, and the callback then hands it to RunChart.
void AddChartCommand(CLI::App& app) {
  auto args = std::make_shared<ChartArgs>();
  CLI::App* cmd = app.add_subcommand(
      "chart",
      "The whole chart of a birth moment (Beijing civil time, or a named zone), as the window "
      "shows it: the "
      "square of twelve boxes, a listing, JSON or the window's picture");
  // The moment's arguments are required unless --batch gives the moments.
  args->moment = {
      cmd->add_option("YEAR", args->year,
                      "Year −999 … 9999 (astronomical: 0 is 1 BC); with --lunar the lunar year "
                      "−1000 … 9999")
          ->type_name("INT"),
      cmd->add_option("MONTH", args->month, "Month 1 … 12")->type_name("INT"),
      cmd->add_option("DAY", args->day, "Day of the month")->type_name("INT"),
      cmd->add_option("HOUR", args->hour, kHourHelp)->type_name("HOUR[:MIN]"),
      cmd->add_option("SEX", args->sex, "男 or 女 (omitted: no decades or minor limits)")
          ->type_name("SEX"),
  };
  CLI::Option* json = cmd->add_flag("--json", args->json, "Print one JSON object");
  CLI::Option* list = cmd->add_flag("--list", args->list,
                                    "Print the centre text, then one line per palace 亥 … 戌");
  // The parser refuses the two together, so RunChart can test json first without dropping a
  // requested listing.
  json->excludes(list);
  cmd->add_flag("--lunar", args->lunar,
                "YEAR MONTH DAY are a lunar date: the lunar year −1000 … 9999 (named by the civil "
                "year in which its 正月 begins, its civil date within −999 … 9999), the month "
                "1 … 12, the day 1 … 30");
  cmd->add_flag("--leap", args->leap, "With --lunar: the month is the leap month (闰)");
  args->pngOption = cmd->add_option("--png", args->png,
                                    "Write the chart's picture to FILE as PNG, as the window "
                                    "draws it with the inputs shown as values (prints nothing "
                                    "unless --json or --list)");
  args->pngOption->type_name("FILE");
  args->svgOption = cmd->add_option("--svg", args->svg,
                                    "Write the chart's picture to FILE as SVG (vector; prints "
                                    "nothing unless --json or --list)");
  args->svgOption->type_name("FILE");
  args->pdfOption = cmd->add_option("--pdf", args->pdf,
                                    "Write the chart's picture to FILE as a one-page PDF "
                                    "(vector; prints nothing unless --json or --list)");
  args->pdfOption->type_name("FILE");
  args->scaleOption = cmd->add_option("--scale", args->scale,
                                      "With --png: 1 … 4, the picture is 900·N pixels square");
  args->scaleOption->type_name("N");
  args->batchOption = cmd->add_option(
      "--batch", args->batch,
      "Chart every line of FILE (- for standard input), one moment a line as YEAR MONTH DAY "
      "HOUR[:MIN] [SEX] (--tz, --longitude, --place, --solar-time, --fold and --zi apply to "
      "every line): one JSON object per line, {\"error\":…,\"line\":N} for a bad one");
  args->batchOption->type_name("FILE");
  args->jobsOption = cmd->add_option(
      "--jobs", args->jobs,
      "With --batch: chart on N threads (1 … 1024; default: one per core); the lines come out "
      "in the input's order whatever N");
  args->jobsOption->type_name("N");
  args->yearOption = cmd->add_option(
      "--year", args->year_reading,
      "Read the chart for the year Y (−999 … 9999, from its 立春): the decade, minor-limit and "
      "year palaces, as year_reading in --json, tagged 【大限】【小限】【流年】 in the boxes and "
      "a line in the centre text");
  args->yearOption->type_name("Y");
  AddSharedOptions(*cmd, args->shared);
  AddBirthOptions(*cmd, args->birth);
  cmd->footer(kBirthRules);
  // Captures the shared pointer by value, which keeps the arguments alive for as long as the
  // command exists; a reference would dangle once this function returns.
  cmd->callback([args]() { RunChart(*args); });
}

}  // namespace yaoyuan::cli
