// SPDX-License-Identifier: MIT
// yaoyuan-cli book: the commands, their refusals, and charts identical to `chart`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "book/book_support.hpp"

namespace {

using nlohmann::ordered_json;
using yaoyuan::testing::Book;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::ReadFile;
using yaoyuan::testing::RunCli;
using yaoyuan::testing::TempFolder;
using yaoyuan::testing::WriteFile;

// The ID of an entry from the line add prints.
std::string AddedId(const CliRun& run) {
  // The ID is the first tab-separated field, so "3\t某\t..." gives "3". Without a tab, find returns
  // npos and the whole output comes back, so callers check the status of add first or compare the
  // result.
  return run.out.substr(0, run.out.find('\t'));
}

// Readings and the chart command lines they stand for: the book must show what chart shows.
struct Reading {
  std::vector<std::string> args;  // YEAR MONTH DAY HOUR [SEX] and options, as for chart
};
// Each row must be a reading that chart accepts. The first test adds the rows in this order to an
// empty book under one name, so row n becomes entry n and the number of rows appears in a message
// it checks.
const Reading kReadings[] = {
    {{"1988", "6", "15", "10", "男"}},
    {{"2000", "12", "31", "24"}},
    {{"-5", "3", "1", "1", "女"}},
    {{"2020", "4", "1", "0", "女", "--lunar", "--leap"}},
    {{"1582", "10", "4", "23", "男"}},
    {{"02020", "05", "023", "13", "女"}},  // kept as typed
    // Minutes and the birth options: a zone with its daylight saving, a repeated reading
    // chosen, a birthplace's true or mean solar time, the 子 hour's day.
    {{"1988", "6", "15", "10:30", "男", "--tz", "Asia/Shanghai"}},
    {{"1986", "9", "14", "1:30", "女", "--tz", "Asia/Shanghai", "--fold", "later"}},
    {{"1990", "7", "1", "10:05", "--longitude", "87.6E"}},
    {{"2000", "1", "1", "23:30", "男", "--tz=-05:30", "--longitude", "74W", "--solar-time", "mean",
      "--zi", "next-day"}},
};

// The command lines of add and chart are built from the same row, so a difference in output can
// only come from storing the reading and reading it back.
TEST(BookCli, ShowGivesTheChartOfTheSameCommandLine) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  for (const Reading& r : kReadings) {
    std::vector<std::string> add = {"add", "某人"};
    add.insert(add.end(), r.args.begin(), r.args.end());
    const CliRun added = Book(book, add);
    ASSERT_EQ(added.status, 0) << JoinArgs(add) << ": " << added.err;
    const std::string id = AddedId(added);

    // The empty form stands for no output option at all, which tests the default text output. It
    // is left out of the command line, because an empty argument would be passed on as a real one.
    for (const std::string form : {"--json", "--list", ""}) {
      std::vector<std::string> chart = {"chart"};
      chart.insert(chart.end(), r.args.begin(), r.args.end());
      std::vector<std::string> show = {"show", id};
      if (!form.empty()) {
        chart.push_back(form);
        show.push_back(form);
      }
      const CliRun want = RunCli(chart);
      const CliRun got = Book(book, show);
      // The chart's own status is checked first: if it refused the row, comparing the two outputs
      // would say nothing about the book.
      ASSERT_EQ(want.status, 0) << JoinArgs(chart) << ": " << want.err;
      ASSERT_EQ(got.status, 0) << JoinArgs(show) << ": " << got.err;
      if (form == "--json") {
        // ordered_json keeps the keys in the order they were printed. A plain json object would
        // sort them, and the byte comparison with the chart's output below would fail.
        ordered_json shown = ordered_json::parse(got.out);
        ASSERT_TRUE(shown.contains("entry"));
        EXPECT_EQ(shown["entry"]["id"].get<long>(), std::stol(id));
        EXPECT_EQ(shown["entry"]["name"], "某人");
        shown.erase("entry");
        // dump() writes compact JSON without a line feed, so one is added to match the single line
        // that chart prints.
        EXPECT_EQ(shown.dump() + "\n", want.out) << JoinArgs(chart);
      } else {
        // The entry's line and a blank line, then the chart as chart prints it.
        ASSERT_GE(got.out.size(), want.out.size());
        // The check above also keeps this unsigned subtraction from wrapping round when the output
        // of show is the shorter one.
        EXPECT_EQ(got.out.substr(got.out.size() - want.out.size()), want.out) << JoinArgs(chart);
        // The text before the chart is the line add printed, which already ends in a line feed;
        // the added "\n" is the blank line.
        EXPECT_EQ(got.out.substr(0, got.out.size() - want.out.size()), added.out + "\n");
      }
    }
  }
  // By name when one entry has it; a name of several entries must be an ID.
  ASSERT_EQ(Book(book, {"add", "唯一", "1990", "1", "1", "1"}).status, 0);
  // This entry comes after the rows of the table and has a name of its own, so it does not appear
  // in the list of IDs expected below.
  EXPECT_EQ(Book(book, {"show", "唯一", "--json"}).status, 0);
  const CliRun ambiguous = Book(book, {"show", "某人"});
  EXPECT_EQ(ambiguous.status, 2);
  std::string ids;
  // Builds the list as the message writes it, such as "1, 2, 3", from the size of the table, so a
  // new row needs no change here. It relies on IDs counting up from 1 in a new book.
  for (std::size_t id = 1; id <= std::size(kReadings); ++id)
    ids += (id == 1 ? "" : ", ") + std::to_string(id);
  // With ten rows the text looked for is "names 10 entries (IDs 1, 2, ..., 10): give the ID", with
  // each ID written out.
  EXPECT_NE(ambiguous.err.find("names " + std::to_string(std::size(kReadings)) + " entries (IDs " +
                               ids + "): give the ID"),
            std::string::npos)
      << ambiguous.err;
}

TEST(BookCli, ShowWritesThePictureOfTheChart) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "张三", "1988", "6", "15", "10", "男"}).status, 0);
  const CliRun chart = RunCli({"chart", "1988", "6", "15", "10", "男", "--png", folder / "a.png"});
  // The chart command shows whether this build can write pictures. If it cannot, the test is
  // skipped, since show would have nothing to be compared with.
  if (chart.status != 0) GTEST_SKIP() << "no pictures in this build: " << chart.err;
  const CliRun show = Book(book, {"show", "1", "--png", folder / "b.png"});
  ASSERT_EQ(show.status, 0) << show.err;
  // The picture goes to the file alone, so standard output stays empty, without even the entry's
  // line that the text form prints.
  EXPECT_EQ(show.out, "");
  // The files are compared byte for byte, so anything show drew or stored in the picture beyond
  // the chart itself would fail here.
  EXPECT_EQ(ReadFile(folder / "b.png"), ReadFile(folder / "a.png"));
}

// A reading the chart refuses is refused by add with the chart's own message, and nothing is
// stored.
TEST(BookCli, BadReadingsAreRefusedWithTheChartsMessages) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  // Each row breaks one rule. 10 October 1582 lies in the gap between 4 and 15 October, where the
  // Gregorian calendar took over; 2021 has no leap fourth month, though 2020 has one; and a lunar
  // month never has 31 days.
  const std::vector<std::vector<std::string>> bad = {
      {"2001", "2", "30", "10"},
      {"1582", "10", "10", "1"},
      {"10000", "1", "1", "1"},
      {"2000", "13", "1", "1"},
      {"2000", "1", "1", "25"},
      {"2000", "1", "1", "-1"},
      {"2000", "1", "1", "1", "男人"},
      {"x", "1", "1", "1"},
      {"2000", "1", "1", "1", "--leap"},
      {"2021", "4", "1", "1", "--lunar", "--leap"},
      {"2020", "1", "31", "1", "--lunar"},
      {"2000", "1", "1", "10:60"},
      {"2000", "1", "1", "1", "--tz", "Asia/Shanghia"},
      {"1986", "5", "4", "2:30", "--tz", "Asia/Shanghai"},   // skipped by the clocks
      {"1986", "9", "14", "1:30", "--tz", "Asia/Shanghai"},  // repeated, no --fold
      {"2000", "1", "1", "1", "--longitude", "181"},
      {"2000", "1", "1", "1", "--solar-time", "mean"},  // no longitude
      {"2000", "1", "1", "1", "--fold", "later"},       // no zone
      {"2000", "1", "1", "1", "--zi", "tomorrow"},
  };
  for (const auto& args : bad) {
    std::vector<std::string> chart = {"chart"};
    chart.insert(chart.end(), args.begin(), args.end());
    std::vector<std::string> add = {"add", "张三"};
    add.insert(add.end(), args.begin(), args.end());
    const CliRun want = RunCli(chart);
    const CliRun got = Book(book, add);
    // The chart must refuse the row first. If it were accepted, equal error texts would both be
    // empty and the row would test nothing.
    ASSERT_EQ(want.status, 2) << JoinArgs(chart);
    EXPECT_EQ(got.status, 2) << JoinArgs(add);
    // The whole of standard error is compared, so add may not put its own wording before or after
    // the chart's message.
    EXPECT_EQ(got.err, want.err) << JoinArgs(add);
    EXPECT_EQ(got.out, "");
  }
  // One book serves every row, so a single check at the end shows that none of the refused
  // readings was stored.
  EXPECT_EQ(Book(book, {"list"}).out, "");
}

TEST(BookCli, BadNamesNotesAndTagsAreRefused) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  // A valid reading, so that only the name or the options of a case can be the reason for a
  // refusal.
  const std::vector<std::string> reading = {"1988", "6", "15", "10"};
  struct Case {
    std::string name;
    std::vector<std::string> options;
    std::string message;
  };
  // Each message is a part of the error text, not the whole. A name of spaces only counts as
  // empty, and the note limit is 100,000 bytes, not 102,400: one byte more is refused here, and
  // exactly that many are accepted below.
  const Case cases[] = {
      {"", {}, "NAME: empty"},
      {"   ", {}, "NAME: empty"},
      {std::string(201 * 3 / 3, 'a'), {}, "NAME: 201 characters, more than the 200"},
      {[] {
         // 张 takes three bytes in UTF-8, so this name has 603 bytes but 201 characters. The
         // message must say 201, which shows that names are counted in characters while notes are
         // counted in bytes.
         std::string s;
         for (int i = 0; i < 201; ++i)
           s += "张";
         return s;
       }(),
       {},
       "NAME: 201 characters"},
      {"a\tb", {}, "NAME: holds a control character"},
      {"张三", {"--note", std::string(100'001, 'x')}, "--note: 100001 bytes, more than the 100 kB"},
      {"张三", {"--tag", "a;b"}, "--tag: holds \";\""},
      {"张三", {"--tag", ""}, "--tag: empty"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> add = {"add", c.name};
    add.insert(add.end(), reading.begin(), reading.end());
    add.insert(add.end(), c.options.begin(), c.options.end());
    const CliRun run = Book(book, add);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos)
        << "want " << c.message << ", got " << run.err;
  }
  // At the limits: 200 characters and 100 kB are taken.
  std::string name;
  // 200 characters make 600 bytes here, so a limit of 200 bytes would wrongly refuse this name.
  for (int i = 0; i < 200; ++i)
    name += "张";
  EXPECT_EQ(Book(book, {"add", name, "1988", "6", "15", "10", "--note", std::string(100'000, 'x')})
                .status,
            0);
  // One line means that only the entry at the limits was stored, and none of the refused ones
  // before it.
  EXPECT_EQ(OutputLines(Book(book, {"list"}).out).size(), 1u);
}

// The steps build on each other: the IDs 1 to 3 come from the three adds, and later expectations
// depend on the state the earlier edits left. A step moved or added in between changes the results
// after it.
TEST(BookCli, ListEditRemove) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  EXPECT_EQ(Book(book, {"list"}).out, "");  // no book yet: nothing, and no file made
  EXPECT_FALSE(yaoyuan::testing::FileExists(book));
  // The line holds ID, name, reading and tags, and leaves out the note. The tags were typed as 诗人,
  // 名人 but print as 名人;诗人, which is their code point order (U+540D before U+8BD7).
  EXPECT_EQ(Book(book, {"add", "李白", "701", "2", "8", "12", "男", "--tag", "诗人", "--tag",
                        "名人", "--note", "唐代诗人"})
                .out,
            "1\t李白\t701 2 8 12 男\t名人;诗人\n");
  EXPECT_EQ(Book(book, {"add", "杜甫", "712", "2", "12", "0", "--tag", "诗人"}).status, 0);
  // An entry without tags still ends in a tab, so the number of fields in a line stays the same.
  EXPECT_EQ(Book(book, {"add", "某", "2020", "4", "1", "0", "女", "--lunar", "--leap"}).out,
            "3\t某\t2020 4 1 0 女 --lunar --leap\t\n");

  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> ids;
  };
  // The filters narrow each other: 诗人 alone finds entries 1 and 2, 某 alone would find entry 3, and
  // both together find nothing. 唐代 stands only in the note of entry 1, so --search must look at
  // notes as well as names.
  const Case cases[] = {
      {{"list"}, {"1", "2", "3"}},         {{"list", "--tag", "诗人"}, {"1", "2"}},
      {{"list", "--tag", "名人"}, {"1"}},  {{"list", "--search", "唐代"}, {"1"}},
      {{"list", "--search", "杜"}, {"2"}}, {{"list", "--tag", "诗人", "--search", "某"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    for (const std::string& line : OutputLines(Book(book, c.args).out))
      ids.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(ids, c.ids) << JoinArgs(c.args);
  }
  const std::vector<std::string> json = OutputLines(Book(book, {"list", "--json"}).out);
  ASSERT_EQ(json.size(), 3u);
  const ordered_json first = ordered_json::parse(json[0]);
  EXPECT_EQ(first["name"], "李白");
  EXPECT_EQ(first["notes"], "唐代诗人");
  // Comparing the text also fixes the order of the keys and the type of the values: the numbers of
  // a reading are strings, because they are kept as typed.
  EXPECT_EQ(
      first["birth"].dump(),
      R"({"lunar":false,"year":"701","month":"2","day":"8","leap":false,"time":"12","sex":"男"})");

  // edit changes only what is given, and checks the result as add does.
  EXPECT_EQ(Book(book, {"edit", "2", "--name", "杜子美", "--untag", "诗人", "--tag", "圣"}).out,
            "2\t杜子美\t712 2 12 0\t圣\n");
  // --civil drops both --lunar and --leap, and an empty --sex removes the sex. The hour 0 was not
  // given, so it stays from the entry.
  EXPECT_EQ(Book(book, {"edit", "3", "--civil", "--date", "2001", "2", "3", "--sex", ""}).out,
            "3\t某\t2001 2 3 0\t\n");
  const CliRun bad = Book(book, {"edit", "3", "--date", "2001", "2", "30"});
  EXPECT_EQ(bad.status, 2);
  // The chart command ends in hour 0, which edit was not given: the new date is checked together
  // with the parts kept from the entry.
  EXPECT_EQ(bad.err, RunCli({"chart", "2001", "2", "30", "0"}).err);
  // The date here is still 2001 2 3, so this line also shows that the refused edit before it
  // changed nothing.
  EXPECT_EQ(Book(book, {"edit", "3", "--time", "25"}).err,
            RunCli({"chart", "2001", "2", "3", "25"}).err);
  EXPECT_EQ(Book(book, {"edit", "9", "--name", "x"}).status, 2);
  EXPECT_EQ(Book(book, {"edit", "x"}).status, 2);

  // rm: the ID is gone, the others keep theirs, and a new entry never takes it again.
  EXPECT_EQ(Book(book, {"rm", "3"}).out, "removed 3\n");
  EXPECT_EQ(Book(book, {"rm", "3"}).status, 2);
  // Entry 3 had the highest ID, so simply taking the highest one left plus one would give 3 again.
  EXPECT_EQ(AddedId(Book(book, {"add", "新", "2000", "1", "1", "1"})), "4");
  EXPECT_EQ(Book(book, {"show", "3"}).status, 2);
  EXPECT_EQ(Book(book, {"check"}).status, 0);
}

// The chart of `chart ARGS --json`, and the one an entry shows, without its "entry".
ordered_json ChartJson(std::vector<std::string> args) {
  // The arguments are taken by value, so putting the command in front changes only this copy and
  // not the caller's table.
  args.insert(args.begin(), "chart");
  args.emplace_back("--json");
  const CliRun run = RunCli(args);
  // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
  // function that returns one. After a failure the result is null; a comparison of two nulls would
  // pass, but the failure is already recorded here.
  EXPECT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
  return run.status == 0 ? ordered_json::parse(run.out) : ordered_json();
}
ordered_json ShownChartJson(const std::string& book, const std::string& id) {
  const CliRun run = Book(book, {"show", id, "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  if (run.status != 0) return {};
  ordered_json shown = ordered_json::parse(run.out);
  shown.erase("entry");
  return shown;
}

// edit sets the birth options and minutes, replaces them, and removes one given as ""; each
// state shows the chart of the same chart command line, and a refused state keeps the last.
TEST(BookCli, EditSetsAndRemovesBirthOptions) {
  // The cases run on one entry and each starts from the state the last accepted one left, so their
  // order matters and each chart lists all that is set by then, not only what the edit gave.
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "某", "1990", "7", "1", "10", "女"}).out,
            "1\t某\t1990 7 1 10 女\t\n");
  struct Case {
    std::vector<std::string> edit;
    std::string reading;             // as the entry's line shows it; "" = refused, unchanged
    std::vector<std::string> chart;  // the chart command line of the entry after the edit
  };
  // Options print in a fixed order, whatever the order typed: the third case gives --solar-time,
  // --zi, --tz, but the line shows the zone first and keeps the longitude between. The time 1:30
  // on 14 September 1986 occurred twice in Shanghai, so it is refused until --fold is given. The
  // last case removes --tz and --fold in one edit, since a fold without a zone is refused.
  const Case cases[] = {
      {{"--time", "10:05", "--longitude", "87.6E"},
       "1990 7 1 10:05 女 --longitude=87.6E",
       {"1990", "7", "1", "10:05", "女", "--longitude", "87.6E"}},
      {{"--tz", "Asia/Urumqi"},
       "1990 7 1 10:05 女 --tz=Asia/Urumqi --longitude=87.6E",
       {"1990", "7", "1", "10:05", "女", "--tz", "Asia/Urumqi", "--longitude", "87.6E"}},
      {{"--solar-time", "mean", "--zi", "next-day", "--tz", "Asia/Shanghai"},
       "1990 7 1 10:05 女 --tz=Asia/Shanghai --longitude=87.6E --solar-time=mean --zi=next-day",
       {"1990", "7", "1", "10:05", "女", "--tz", "Asia/Shanghai", "--longitude", "87.6E",
        "--solar-time", "mean", "--zi", "next-day"}},
      // --solar-time without a longitude: the chart's refusal, nothing changed.
      {{"--longitude", ""},
       "",
       {"1990", "7", "1", "10:05", "女", "--tz", "Asia/Shanghai", "--solar-time", "mean", "--zi",
        "next-day"}},
      {{"--longitude", "", "--solar-time", ""},
       "1990 7 1 10:05 女 --tz=Asia/Shanghai --zi=next-day",
       {"1990", "7", "1", "10:05", "女", "--tz", "Asia/Shanghai", "--zi", "next-day"}},
      {{"--date", "1986", "9", "14", "--time", "1:30"},
       "",
       {"1986", "9", "14", "1:30", "女", "--tz", "Asia/Shanghai", "--zi", "next-day"}},
      {{"--date", "1986", "9", "14", "--time", "1:30", "--fold", "earlier"},
       "1986 9 14 1:30 女 --tz=Asia/Shanghai --fold=earlier --zi=next-day",
       {"1986", "9", "14", "1:30", "女", "--tz", "Asia/Shanghai", "--fold", "earlier", "--zi",
        "next-day"}},
      {{"--tz", "", "--fold", "", "--zi", "", "--time", "10"},
       "1986 9 14 10 女",
       {"1986", "9", "14", "10", "女"}},
  };
  // Holds the line of the last accepted state. A refused edit leaves it alone, so the list can be
  // compared with it afterwards.
  std::string line = "1\t某\t1990 7 1 10 女\t\n";
  for (const Case& c : cases) {
    std::vector<std::string> edit = {"edit", "1"};
    edit.insert(edit.end(), c.edit.begin(), c.edit.end());
    const CliRun run = Book(book, edit);
    if (c.reading.empty()) {
      std::vector<std::string> chart = {"chart"};
      chart.insert(chart.end(), c.chart.begin(), c.chart.end());
      EXPECT_EQ(run.status, 2) << JoinArgs(edit);
      // The chart command describes the entry as it would have become, so its message must be the
      // one edit gives.
      EXPECT_EQ(run.err, RunCli(chart).err) << JoinArgs(edit);
      EXPECT_EQ(Book(book, {"list"}).out, line) << JoinArgs(edit);
      continue;
    }
    line = "1\t某\t" + c.reading + "\t\n";
    EXPECT_EQ(run.out, line) << JoinArgs(edit) << ": " << run.err;
    EXPECT_EQ(Book(book, {"list"}).out, line);
    // The printed line could be right while the chart is worked out from something else, so the
    // chart is compared too.
    EXPECT_EQ(ShownChartJson(book, "1"), ChartJson(c.chart)) << JoinArgs(edit);
  }
  // The entry's JSON holds the options as typed, and only those given.
  ASSERT_EQ(Book(book, {"edit", "1", "--tz=-05:30", "--longitude", "121°28'E"}).status, 0);
  // Given nothing to change, edit still prints the entry. Fold, solar time and zi were removed by
  // the last case, so their keys must be absent rather than empty; the date 1986 9 14 is also left
  // from there.
  const ordered_json entry = ordered_json::parse(Book(book, {"edit", "1", "--json"}).out);
  EXPECT_EQ(entry["birth"].dump(),
            R"({"lunar":false,"year":"1986","month":"9","day":"14","leap":false,"time":"10",)"
            R"("sex":"女","tz":"-05:30","longitude":"121°28'E"})");
}

// A book written by the first schema, whose entries were added before add took the birth
// options, opens, is brought forward, and its entries take them.
TEST(BookCli, BookOfTheFirstSchemaTakesBirthOptions) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "旧", "1988", "6", "15", "10", "男", "--tag", "家人"}).status, 0);
  yaoyuan::testing::RawSql(
      book,
      "ALTER TABLE entry DROP COLUMN place_id; ALTER TABLE entry DROP COLUMN place; "
      "DROP INDEX tag_by_name; PRAGMA user_version = 1;");
  EXPECT_EQ(Book(book, {"list", "--tag", "家人"}).out, "1\t旧\t1988 6 15 10 男\t家人\n");
  EXPECT_EQ(ShownChartJson(book, "1"), ChartJson({"1988", "6", "15", "10", "男"}));
  const CliRun edited = Book(book, {"edit", "1", "--tz", "Asia/Shanghai", "--time", "10:30"});
  EXPECT_EQ(edited.out, "1\t旧\t1988 6 15 10:30 男 --tz=Asia/Shanghai\t家人\n") << edited.err;
  EXPECT_EQ(ShownChartJson(book, "1"),
            ChartJson({"1988", "6", "15", "10:30", "男", "--tz", "Asia/Shanghai"}));
  EXPECT_EQ(Book(book, {"check"}).status, 0);
}

// export → import into another book → export gives back the same bytes, in both forms.
TEST(BookCli, ExportImportRoundTripsExactly) {
  const TempFolder folder;
  const std::string book = folder / "a.sqlite";
  // The names and notes hold what a CSV writer must quote or a reader may spoil: commas, double
  // quotes, and both kinds of line ending inside one note. The later entries add an apostrophe, a
  // character outside the basic plane and a note that is only a comma.
  ASSERT_EQ(Book(book, {"add", "张三, \"老三\"", "1988", "6", "15", "10", "男", "--note",
                        "line one\r\nline two, \"quoted\"\nend", "--tag", "家 人"})
                .status,
            0);
  ASSERT_EQ(Book(book, {"add", "O'Brien", "2020", "4", "1", "0", "--lunar", "--leap"}).status, 0);
  ASSERT_EQ(Book(book, {"add", "gone", "2000", "1", "1", "1"}).status, 0);
  ASSERT_EQ(Book(book, {"add", "🀄", "-5", "3", "1", "1", "女", "--note", ","}).status, 0);
  // The entries left are 1, 2 and 4, so an import that numbered its rows afresh would give 3
  // instead of 4 and fail the comparison.
  ASSERT_EQ(Book(book, {"rm", "3"}).status, 0);  // IDs with a gap
  for (const std::string format : {"json", "csv"}) {
    const std::string file = folder / ("export." + format);
    const CliRun exported = Book(book, {"export", "--format", format, file});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(ReadFile(file), Book(book, {"export", "--format", format}).out);
    // Each format gets a new book of its own; in a shared one the second import would find its IDs
    // taken.
    const std::string other = folder / ("b-" + format + ".sqlite");
    const CliRun imported = Book(other, {"import", file});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "imported 3 entries\n");
    EXPECT_EQ(Book(other, {"export", "--format", format}).out, ReadFile(file)) << format;
    // The list is compared as well, since an export that lost a field would look the same on both
    // sides of the comparison above.
    EXPECT_EQ(Book(other, {"list", "--json"}).out, Book(book, {"list", "--json"}).out) << format;
    // The same file again: its IDs are taken now.
    const CliRun again = Book(other, {"import", file});
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("ID 1 is already in the book"), std::string::npos) << again.err;
    EXPECT_EQ(Book(other, {"import", "--new-ids", file}).out, "imported 3 entries\n");
    // Three entries from the first import and three with new IDs. The refused import between them
    // added none, or there would be more than 6.
    EXPECT_EQ(OutputLines(Book(other, {"list"}).out).size(), 6u);
  }
  // A .csv file name chooses CSV.
  ASSERT_EQ(Book(book, {"export", folder / "x.csv"}).status, 0);
  // "id,name," is exactly 8 characters, the start of the CSV header; no --format was given.
  EXPECT_EQ(ReadFile(folder / "x.csv").substr(0, 8), "id,name,");
}

// Entries added with --place keep the place (its name as the table matched it and GeoNames'
// id: Ürümqi is 1529102, Chicago 4887398), show, list and export it, import it back, and are
// found by any of its names; their chart is that of `chart --place`.
struct PlacedEntry {
  const char* name;
  const char* place;  // as typed to add
  const char* kept;   // the name kept
  std::int64_t geonames_id;
};
const PlacedEntry kPlacedEntries[] = {
    {"甲", "乌鲁木齐", "乌鲁木齐", 1529102},
    {"乙", "烏魯木齊", "乌鲁木齐", 1529102},  // the table's own spelling
    {"丙", "chicago", "Chicago", 4887398},
};

TEST(BookCli, EntriesKeepTheirBirthplace) {
  const TempFolder folder;
  const std::string book = folder / "a.sqlite";
  ASSERT_EQ(Book(book, {"add", "无地", "1988", "6", "15", "10", "男"}).status, 0);
  for (const PlacedEntry& p : kPlacedEntries) {
    SCOPED_TRACE(p.place);
    const CliRun added =
        Book(book, {"add", p.name, "1990", "5", "17", "10:30", "女", "--place", p.place});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(added.out.ends_with(std::string("\t") + p.kept + "\n")) << added.out;
    const ordered_json shown = ordered_json::parse(Book(book, {"show", p.name, "--json"}).out);
    EXPECT_EQ(shown["entry"]["place"],
              (ordered_json{{"name", p.kept}, {"geonames_id", p.geonames_id}}));
    const ordered_json direct = ChartJson({"1990", "5", "17", "10:30", "女", "--place", p.place});
    EXPECT_EQ(shown["palaces"], direct["palaces"]);
    EXPECT_EQ(shown["pillars"], direct["pillars"]);
    const CliRun text = Book(book, {"show", p.name});
    EXPECT_EQ(OutputLines(text.out).front(),
              AddedId(added) + "\t" + p.name +
                  "\t1990 5 17 10:30 女 --tz=" + shown["entry"]["birth"]["tz"].get<std::string>() +
                  " --longitude=" + shown["entry"]["birth"]["longitude"].get<std::string>() +
                  "\t\t" + p.kept);
  }
  // An entry stored elsewhere under the Traditional name.
  const std::string traditional = folder / "traditional.json";
  WriteFile(traditional,
            R"({"name":"丁","birth":{"year":"1990","month":"5","day":"17","time":"10","tz":)"
            R"("Asia/Shanghai","longitude":"87.6"},"place":{"name":"烏魯木齊","geonames_id":)"
            R"(1529102},"notes":"","tags":[]})"
            "\n");
  ASSERT_EQ(Book(book, {"import", traditional}).status, 0);
  EXPECT_TRUE(Book(book, {"list", "--search", "丁"}).out.ends_with("\t烏魯木齊\n"));
  // An entry without a place shows no "place" and no column for it.
  EXPECT_FALSE(
      ordered_json::parse(Book(book, {"show", "1", "--json"}).out)["entry"].contains("place"));
  EXPECT_EQ(OutputLines(Book(book, {"list"}).out).front(), "1\t无地\t1988 6 15 10 男\t");

  // Found by the place: the name kept in any ASCII case, and, through the place table, any
  // of its names in either script.
  struct Search {
    const char* text;
    std::vector<std::string> names;
  };
  const Search searches[] = {
      {"乌鲁木齐", {"甲", "乙", "丁"}},
      {"烏魯木齊", {"甲", "乙", "丁"}},
      {"Ürümqi", {"甲", "乙", "丁"}},
      {"鲁木", {"甲", "乙"}},  // a part: the name kept only
      {"CHICAGO", {"丙"}},
      {"cago", {"丙"}},
      {"长沙", {}},
  };
  for (const Search& s : searches) {
    std::vector<std::string> names;
    for (const std::string& line : OutputLines(Book(book, {"list", "--search", s.text}).out))
      names.push_back(line.substr(line.find('\t') + 1,
                                  line.find('\t', line.find('\t') + 1) - line.find('\t') - 1));
    EXPECT_EQ(names, s.names) << "list --search " << s.text;
  }

  // Export, import into a new book and export again: the same text, places and all.
  for (const std::string format : {"json", "csv"}) {
    const std::string exported = Book(book, {"export", "--format", format}).out;
    if (format == "csv") {
      EXPECT_TRUE(
          exported.starts_with("id,name,lunar,year,month,day,leap,time,sex,tz,longitude,"
                               "solar_time,fold,zi,notes,tags,created,changed,place,"
                               "place_id\r\n"))
          << exported;
      EXPECT_NE(exported.find(",乌鲁木齐,1529102\r\n"), std::string::npos) << exported;
    }
    const std::string file = folder / ("export." + format);
    WriteFile(file, exported);
    const std::string other = folder / ("b-" + format + ".sqlite");
    const CliRun imported = Book(other, {"import", file});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(Book(other, {"export", "--format", format}).out, exported) << format;
    EXPECT_EQ(Book(other, {"list", "--search", "烏魯木齊"}).out,
              Book(book, {"list", "--search", "烏魯木齊"}).out)
        << format;
  }

  // edit --place "" drops the place and keeps the zone and longitude it gave.
  const ordered_json before = ordered_json::parse(Book(book, {"show", "甲", "--json"}).out);
  ASSERT_EQ(Book(book, {"edit", "2", "--place", ""}).status, 0);
  const ordered_json after = ordered_json::parse(Book(book, {"show", "甲", "--json"}).out);
  EXPECT_FALSE(after["entry"].contains("place"));
  EXPECT_EQ(after["entry"]["birth"], before["entry"]["birth"]);
  // A book with no place left exports the CSV of before, without the place columns.
  for (const char* id : {"3", "4", "5"})
    ASSERT_EQ(Book(book, {"edit", id, "--place", ""}).status, 0);
  EXPECT_TRUE(Book(book, {"export", "--format", "csv"})
                  .out.starts_with("id,name,lunar,year,month,day,leap,time,sex,tz,longitude,"
                                   "solar_time,fold,zi,notes,tags,created,changed\r\n"));
}

bool IsAscii(const std::string& text) {
  for (char c : text) {
    // The cast matters where char is signed: a byte such as 0xE6 would be negative there and never
    // reach 0x80.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// An entry's JSON without what the book gives each time it stores one (ID and times), also
// inside show's chart.
ordered_json Stored(ordered_json object) {
  // contains is asked first because [] on an object that can be changed would insert a null
  // "entry" when there is none.
  for (ordered_json* entry : {&object, object.contains("entry") ? &object["entry"] : nullptr}) {
    if (entry == nullptr) continue;
    for (const char* key : {"id", "created", "changed"})
      entry->erase(key);
  }
  return object;
}

// Every JSON object a book command prints names its schema first; --ascii writes the same
// value in ASCII; an import line may name the schema (an export's does) but no other.
TEST(BookCli, JsonNamesItsSchemaAndAsciiKeepsTheValue) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "李白", "701", "2", "8", "12", "男", "--tag", "诗人"}).status, 0);
  // Each command runs twice, once plain and once with --ascii. add therefore makes two entries
  // with different IDs, and edit may change a time, which is why both sides go through Stored
  // before they are compared.
  const std::vector<std::vector<std::string>> commands = {
      {"add", "杜甫", "712", "2", "12", "0", "--json"},
      {"edit", "1", "--note", "唐代", "--json"},
      {"list", "--json"},
      {"export"},
      {"export", "--format", "json"},
      {"show", "1", "--json"},
  };
  for (const auto& args : commands) {
    const CliRun utf8 = Book(book, args);
    ASSERT_EQ(utf8.status, 0) << JoinArgs(args) << ": " << utf8.err;
    // The plain output must hold characters outside ASCII, or the --ascii run would have nothing
    // to escape and would pass without being tested.
    EXPECT_FALSE(IsAscii(utf8.out)) << JoinArgs(args);
    auto asciiArgs = args;
    asciiArgs.push_back("--ascii");
    const CliRun ascii = Book(book, asciiArgs);
    ASSERT_EQ(ascii.status, 0) << JoinArgs(asciiArgs) << ": " << ascii.err;
    EXPECT_TRUE(IsAscii(ascii.out)) << JoinArgs(asciiArgs);
    const auto lines = OutputLines(utf8.out);
    const auto asciiLines = OutputLines(ascii.out);
    ASSERT_FALSE(lines.empty()) << JoinArgs(args);
    // Stops here if the counts differ, because the loop uses one index for both lists.
    ASSERT_EQ(asciiLines.size(), lines.size()) << JoinArgs(args);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const ordered_json object = ordered_json::parse(lines[i]);
      ASSERT_TRUE(object.is_object()) << lines[i];
      // Needs a parser that keeps the order of the keys; with sorted keys, begin() would not be
      // the first key printed.
      EXPECT_EQ(object.begin().key(), "schema") << JoinArgs(args);
      EXPECT_EQ(object.begin().value(), "yaoyuan/1") << JoinArgs(args);
      EXPECT_EQ(Stored(ordered_json::parse(asciiLines[i])), Stored(object)) << JoinArgs(args);
    }
  }
  // The entry inside show --json is part of the chart's document.
  const ordered_json shown = ordered_json::parse(Book(book, {"show", "1", "--json"}).out);
  EXPECT_FALSE(shown["entry"].contains("schema"));

  // An --ascii export imports back to the same entries.
  const std::string file = folder / "ascii.json";
  ASSERT_EQ(Book(book, {"export", "--ascii", file}).status, 0);
  const std::string other = folder / "other.sqlite";
  const CliRun imported = Book(other, {"import", file});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // Both books are exported in plain form, so the escapes must have been turned back into the same
  // characters on import.
  EXPECT_EQ(Book(other, {"export"}).out, Book(book, {"export"}).out);

  // Without "schema" (the lines of older exports) a line is read; with another it is refused.
  const std::string line =
      R"("name":"甲","birth":{"year":"1988","month":"6","day":"15","time":"10"}})";
  // The last argument is the text given on standard input, which import reads when the file is
  // named "-". Each case has its own book, so neither can affect the other.
  const CliRun plain = Book(folder / "plain.sqlite", {"import", "-"}, "{" + line + "\n");
  EXPECT_EQ(plain.out, "imported 1 entry\n") << plain.err;
  const CliRun foreign =
      Book(folder / "foreign.sqlite", {"import", "-"}, R"({"schema":"other/2",)" + line + "\n");
  EXPECT_EQ(foreign.status, 2);
  // A JSON import has no header, so its first line is row 1; in CSV the header takes that number.
  EXPECT_NE(foreign.err.find("row 1: schema: expected \"yaoyuan/1\""), std::string::npos)
      << foreign.err;
}

// The chart's refusal of a command line, without the program's prefix and the line feed.
std::string ChartRefusal(const std::vector<std::string>& args) {
  const std::string err = RunCli(args).err;
  const std::string prefix = "yaoyuan-cli: ";
  return err.substr(prefix.size(), err.size() - prefix.size() - 1);
}

// A bad row stops the import with its row number and reason, and nothing is written.
TEST(BookCli, ImportIsAllOrNothing) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "原有", "1988", "6", "15", "10"}).status, 0);
  // The full export is kept, not a count, so any change to the old entry would show as well as a
  // new row.
  const std::string before = Book(book, {"export"}).out;
  const std::string header = "name,year,month,day,time,sex\r\n";
  struct Case {
    std::string text;
    std::string message;
  };
  // The header is row 1, so the third reading is row 4. The bad row follows good ones, which would
  // be left in the book if rows were written as they are read. In the fourth case ID 5 is free and
  // ID 1 is taken. The last case has an option's text in the time column, and it must be read as
  // an hour and refused.
  const Case cases[] = {
      {header + "甲,1988,6,15,10,男\r\n乙,1988,6,15,10,男\r\n丙,2001,2,30,10,\r\n",
       "row 4: " + ChartRefusal({"chart", "2001", "2", "30", "10"})},
      {header + "甲,1988,6,15,10,男\r\n,1988,6,15,10,男\r\n", "row 3: NAME: empty"},
      {header + "甲,1988,6,15,10,男\r\n乙,1988,6,15,10,人\r\n",
       "row 3: " + ChartRefusal({"chart", "1988", "6", "15", "10", "人"})},
      {"id,name,year,month,day,time\r\n5,甲,1988,6,15,10\r\n1,乙,1988,6,15,10\r\n",
       "row 3: ID 1 is already in the book"},
      {header + "甲,1988,6,15,--png=x,男\r\n", "row 2: HOUR"},
  };
  for (const Case& c : cases) {
    const std::string file = folder / "in.csv";
    WriteFile(file, c.text);
    const CliRun run = Book(book, {"import", file});
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos)
        << "want " << c.message << "\ngot " << run.err;
    EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
    EXPECT_EQ(Book(book, {"export"}).out, before);
  }
  EXPECT_FALSE(yaoyuan::testing::FileExists(folder / "x"));
  // From standard input.
  const CliRun piped = Book(book, {"import", "-"}, header + "甲,1988,6,15,10,男\n");
  EXPECT_EQ(piped.out, "imported 1 entry\n") << piped.err;
}

TEST(BookCli, CommandLineRefusals) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "张三", "1988", "6", "15", "10"}).status, 0);
  // show takes the reading from the entry, so it refuses options that would change it, such as
  // --lunar or --tz. The read-only cases are valid commands otherwise, so only --read-only can be
  // the reason for the refusal.
  const std::vector<std::vector<std::string>> bad = {
      {"show", "1", "--lunar"},
      {"show", "1", "--batch", "x"},
      {"show", "1", "--tz=UTC"},
      {"show", "1", "--scale", "9", "--png", folder / "p.png"},
      {"show"},
      {"rm", "0"},
      {"rm", "-1"},
      {"export", "--format", "xml"},
      {"export", folder.Path()},
      {"import", folder / "missing.csv"},
      {"import", folder.Path()},
      {"--read-only", "add", "x", "1988", "6", "15", "10"},
      {"--read-only", "rm", "1"},
      {"add", "x", "1988", "6", "15"},
  };
  for (const auto& args : bad) {
    const CliRun run = Book(book, args);
    EXPECT_EQ(run.status, 2) << JoinArgs(args);
    EXPECT_EQ(run.out, "") << JoinArgs(args);
    // One line of error each: the reason alone, with no usage text after it.
    EXPECT_EQ(OutputLines(run.err).size(), 1u) << JoinArgs(args) << ": " << run.err;
  }
  // The original entry must be the only one: no add went through, and no rm took it away.
  EXPECT_EQ(OutputLines(Book(book, {"list"}).out).size(), 1u);
  EXPECT_FALSE(yaoyuan::testing::FileExists(folder / "p.png"));
}

}  // namespace

namespace {

// --calendar and --script on every book command; the calendar reaches the chart shown.
TEST(BookCli, SharedOptionsOnEveryCommand) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "张三", "1988", "6", "15", "10", "男"}).status, 0);
  // rm is not among these commands, since each runs several times and an ID can be removed only
  // once; it is tested on its own below.
  const std::vector<std::vector<std::string>> lines = {
      {"add", "李四", "2020", "4", "1", "0", "--lunar", "--leap"},
      {"list"},
      {"show", "1"},
      {"edit", "1", "--note", "x"},
      {"export"},
      {"check"},
  };
  for (const auto& line : lines) {
    // The first element names its type because the type of the list cannot be worked out from
    // inner braces alone. Each command is run once with each option.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--calendar", "classic"}, {"--script", "hant"}}) {
      std::vector<std::string> args = line;
      args.insert(args.end(), extra.begin(), extra.end());
      const CliRun run = Book(book, args);
      EXPECT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
    }
    std::vector<std::string> bad = line;
    // The value is case-sensitive: "classic" is accepted and "Classic" is refused. For add this
    // also means no entry is made, so the IDs used below stay as expected.
    bad.insert(bad.end(), {"--calendar", "Classic"});
    const CliRun run = Book(book, bad);
    EXPECT_EQ(run.status, 2) << JoinArgs(bad);
    EXPECT_NE(run.err.find("--calendar"), std::string::npos) << run.err;
  }
  // The two adds above made entries 2 and 3.
  EXPECT_EQ(Book(book, {"rm", "2", "--calendar", "classic"}).status, 0);
  EXPECT_EQ(Book(book, {"rm", "3", "--script", "hant"}).status, 0);
  // The bad value must be found before anything is removed, since entry 1 is shown again in the
  // loop below.
  EXPECT_EQ(Book(book, {"rm", "1", "--calendar", "x"}).status, 2);
  for (const std::string model : {"classic", "published"}) {
    const CliRun want =
        RunCli({"chart", "1988", "6", "15", "10", "男", "--json", "--calendar", model});
    ordered_json shown =
        ordered_json::parse(Book(book, {"show", "1", "--json", "--calendar", model}).out);
    // The edits above gave the entry a note, which belongs to "entry"; once that is taken out, the
    // rest must match the chart byte for byte.
    shown.erase("entry");
    EXPECT_EQ(shown.dump() + "\n", want.out) << model;
  }
  const CliRun want =
      RunCli({"chart", "1988", "6", "15", "10", "男", "--list", "--script", "hant"});
  const std::string shown = Book(book, {"show", "1", "--list", "--script", "hant"}).out;
  // Only the end is compared, because show prints the entry's line and a blank line before the
  // chart.
  EXPECT_EQ(shown.substr(shown.size() - want.out.size()), want.out);
}

}  // namespace
