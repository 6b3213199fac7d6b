// SPDX-License-Identifier: MIT
// yaoyuan-cli place: every star group for pillars an almanac gives, merged and marked.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include <fmt/format.h>

#include "chart/g12.hpp"
#include "chart/place.hpp"
#include "cli/common.hpp"
#include "cli/json_writer.hpp"
#include "cli/shared_options.hpp"
#include "ganzhi/pub.hpp"
#include "text/names.hpp"

namespace yaoyuan::cli {

namespace {

// Places the stars for pillars and a lunar day given directly, with no birth date involved. The
// pillars are brought to one script and checked, the stars are placed, and the twelve palaces are
// built from them and marked. Both formatters then read the life and body palaces from the star
// maps and the lists of stars from the marked palaces. Bad input ends in a UsageError before
// anything is printed.
struct PlaceArgs {
  std::string year, month, hour, day, sex;
  bool json = false;
  // Taken like every subcommand; placing stars from given pillars involves no calendar.
  SharedOptions shared;
};

// Tests one pillar by itself and names the argument in the error. 甲子 passes; 甲丑 is refused,
// because that stem and branch never meet in the cycle of sixty.
void CheckPillar(std::string_view name, const std::string& text) {
  if (!IsPillar(text)) {
    throw UsageError(fmt::format("{}: expected one of the sixty pillars 甲子 … 癸亥, got {}", name,
                                 QuoteArg(text)));
  }
}

std::string PlaceText(const StarMaps& stars, const G12& palaces) {
  std::string out =
      fmt::format("{}:{} {}:{}\n", text::kLifePalace, stars.Mg, text::kBodyPalace, stars.Sg);
  // Label i is paired with palaces.At(i), so kPalaceBranches and G12 must keep the same order. A
  // palace with no stars still gets its line, with nothing after the colon.
  for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
    out += fmt::format("{}:{}\n", kPalaceBranches[i], fmt::join(palaces.At(i), " "));
  }
  return out;
}

std::string PlaceJson(const StarMaps& stars, const G12& palaces) {
  // The ordered object keeps the palaces in the order of kPalaceBranches; starting it as an object
  // makes the type explicit before the first key.
  nlohmann::ordered_json lists = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
    lists[std::string(kPalaceBranches[i])] = palaces.At(i);
  }
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["schema"] = kJsonSchema;
  out["life"] = stars.Mg;
  out["body"] = stars.Sg;
  out["palaces"] = std::move(lists);
  // The newline is part of the result, as in PlaceText, so RunPlace prints either string without
  // adding one.
  return out.dump() + "\n";
}

void RunPlace(const PlaceArgs& args) {
  // Conversion comes before the checks, so that CheckPillar and PlaceStars both work on the
  // converted spelling.
  const std::string year = FromEitherScript(args.year);
  const std::string month = FromEitherScript(args.month);
  const std::string hour = FromEitherScript(args.hour);
  CheckPillar("YEAR_PILLAR", year);
  CheckPillar("MONTH_PILLAR", month);
  CheckPillar("HOUR_PILLAR", hour);
  // The length of the lunar month can't be told from these arguments, so 30 is accepted for every
  // month pillar.
  const int lunarDay = ParseInt("LUNAR_DAY", args.day, 1, 30);
  const std::string sex = ParseSex(args.sex);

  const StarMaps stars = PlaceStars(year, month, hour, lunarDay, sex);
  G12 palaces = stars.NewG12();
  // Changes palaces in place, so it has to run before either formatter; otherwise the stars would
  // be printed without their marks.
  palaces.G12Miao();
  std::cout << (args.json ? args.shared.Json(PlaceJson(stars, palaces))
                          : args.shared.Localize(PlaceText(stars, palaces)));
}

}  // namespace

void AddPlaceCommand(CLI::App& app) {
  auto args = std::make_shared<PlaceArgs>();
  CLI::App* place = app.add_subcommand(
      "place",
      "Place every star group for given pillars and lunar day: the life palace from the 天杖 "
      "branch and the hour, the body palace from the 天杖 branch and the lunar day; print the "
      "twelve palaces 亥 … 戌 merged and marked");
  place->add_option("YEAR_PILLAR", args->year, "year pillar, e.g. 甲子")
      ->required()
      ->type_name("PILLAR");
  place->add_option("MONTH_PILLAR", args->month, "month pillar, e.g. 丙寅")
      ->required()
      ->type_name("PILLAR");
  place->add_option("HOUR_PILLAR", args->hour, "hour pillar, e.g. 甲子")
      ->required()
      ->type_name("PILLAR");
  place->add_option("LUNAR_DAY", args->day, "lunar day, 1 … 30")->required()->type_name("INT");
  place->add_option("SEX", args->sex, "男 or 女; omitted: no decades or minor limits")
      ->type_name("SEX");
  place->add_flag("--json", args->json, "print one JSON object");
  // A zone or a place belongs to a birth moment, which place does not take: say so rather
  // than place the stars as if it applied.
  for (const char* option : {"--tz", "--longitude"}) {
    // The function runs only if the option is given, and its exception stops the parse before
    // RunPlace is called. The lambda captures option by value: the pointer refers to a string
    // literal and stays valid after the loop, whereas a reference to the loop variable would
    // dangle.
    place
        ->add_option_function<std::string>(
            option,
            [option](const std::string&) {
              throw UsageError(fmt::format(
                  "{}: place takes pillars and a lunar day, not a birth moment; give the "
                  "moment to chart or pillars with {}",
                  option, option));
            },
            "not taken: the pillars already fix the chart (chart and pillars take it)")
        ->group("");
  }
  AddSharedOptions(*place, args->shared);
  place->callback([args] { RunPlace(*args); });
}

}  // namespace yaoyuan::cli
