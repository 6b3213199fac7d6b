// SPDX-License-Identifier: MIT
// A book shared with others, and files from anywhere: what import lets in (times, IDs, field
// lengths, control characters), endless input, and what reaches the reader's terminal. The
// property that ties them: every book the program accepts exports to a file that imports back
// to the same export.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "book/book.hpp"
#include "book/book_support.hpp"
#include "book/entry.hpp"
#include "book/exchange.hpp"

namespace {

using nlohmann::json;
using yaoyuan::book::CheckTime;
using yaoyuan::book::TerminalText;
using yaoyuan::testing::Book;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::FileExists;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RawSql;
using yaoyuan::testing::Shell;
using yaoyuan::testing::ShellWord;
using yaoyuan::testing::TempFolder;

TEST(BookTerminal, WhatATerminalActsOnOrHidesIsEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"张三 Zhang", "张三 Zhang"},
      {"lines\nand\ttabs", "lines\nand\ttabs"},
      {"a\rb", "a\\u000db"},      // CR
      {"\x1b[2J", "\\u001b[2J"},  // ESC
      {"\x7f", "\\u007f"},        // DEL
      {"\xC2\x9B"
       "31m",
       "\\u009b31m"},  // CSI
      {"\xC2\x9D"
       "0;t\xC2\x9C",
       "\\u009d0;t\\u009c"},                                     // OSC … ST
      {"\xC2\x85", "\\u0085"},                                   // NEL
      {"\xC2\xA0\xC2\xA9\xC4\x80", "\xC2\xA0\xC2\xA9\xC4\x80"},  // past C1: shown
      {"abc\xE2\x80\xAE"
       "cba",
       "abc\\u202ecba"},                                 // right-to-left override
      {"\xE2\x80\xAA\xE2\x80\xAC", "\\u202a\\u202c"},    // embedding, pop
      {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},  // isolates
      {"a\xE2\x80\x8B"
       "b\xE2\x80\x8F",
       "a\\u200bb\\u200f"},                            // zero width, RLM
      {"\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},  // line, paragraph separators
      {"\xEF\xBB\xBF"
       "x",
       "\\ufeffx"},                              // zero-width no-break space
      {"\xF3\xA0\x81\x81", "\\U000e0041"},       // a tag character
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // an emoji: shown
      {"bad\xFF"
       "byte",
       "bad\\ufffdbyte"},  // not UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalText(c.text), c.shown) << "for " << json(c.shown).dump();
  }
}

TEST(BookImport, TimesAreThoseTheBookWrites) {
  struct Case {
    std::string time;
    bool taken;
  };
  const Case cases[] = {
      {"2026-12-30T21:12:20Z", true},
      {"2024-02-29T00:00:00Z", true},   // a leap year
      {"2000-02-29T23:59:59Z", true},   // divisible by 400
      {"1900-02-29T00:00:00Z", false},  // by 100, not 400
      {"2023-02-29T00:00:00Z", false},
      {"2026-04-31T00:00:00Z", false},
      {"2026-13-01T00:00:00Z", false},
      {"2026-00-10T00:00:00Z", false},
      {"2026-01-00T00:00:00Z", false},
      {"2026-01-01T24:00:00Z", false},
      {"2026-01-01T23:60:00Z", false},
      {"2026-01-01T23:59:60Z", false},
      {"2026-01-01 00:00:00Z", false},
      {"2026-01-01T00:00:00", false},
      {"2026-01-01T00:00:00+08:00", false},
      {"\xEF\xBC\x92"
       "026-01-01T00:00:00Z",
       false},  // a full-width digit
      {"\x1b[2J", false},
      {std::string("2026-01-01T00:00:00Z\0", 21), false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckTime("created", c.time).empty(), c.taken) << json(c.time).dump();
  }
  // What the program writes itself is taken.
  EXPECT_EQ(CheckTime("created", yaoyuan::book::NowUtc()), "");
}

// A JSON line of an entry with the given fields set over a plain one.
std::string EntryLine(const json& fields) {
  json entry = {{"name", "张三"},
                {"birth", {{"year", "1988"}, {"month", "6"}, {"day", "15"}, {"time", "10"}}}};
  entry.merge_patch(fields);
  return entry.dump(-1, ' ', false, json::error_handler_t::strict) + "\n";
}

// A line with raw bytes spliced into one string field: "@" in `line` stands for them.
std::string WithBytes(std::string line, const std::string& bytes) {
  return line.replace(line.find('@'), 1, bytes);
}

TEST(BookImport, HostileFieldsAreRefusedWithTheRowAndField) {
  const std::string plain = EntryLine(json::object());
  const std::string header = "name,year,month,day,time,created,longitude\r\n";
  struct Case {
    std::string text;
    std::string message;  // after "row N: "
  };
  const Case cases[] = {
      {EntryLine({{"created", "\x1b[2J"}}), "row 1: created: expected a UTC time"},
      {EntryLine({{"created", std::string("\0", 1)}}), "row 1: created: expected a UTC time"},
      {plain + WithBytes(EntryLine({{"changed", "@"}}), "\xFF\xFE"), "row 2: not UTF-8 text"},
      {EntryLine({{"created", std::string(20'000'000, '9')}}), "row 1: created: expected"},
      {EntryLine({{"changed", "2026-02-30T00:00:00Z"}}), "row 1: changed: no such day"},
      {header + "张三,1988,6,15,10,2026-01-01T00:00:00Z\x1b,\r\n",
       "row 2: created: expected a UTC time"},
      {plain + EntryLine({{"birth", {{"tz", std::string(5'000'000, 'A')}}}}),
       "row 2: tz: 5000000 bytes, more than the 100"},
      {header + "张三,1988,6,15,10,," + std::string(101, '1') + "\r\n",
       "row 2: longitude: 101 bytes, more than the 100"},
      {EntryLine({{"birth",
                   {{"year",
                     "19\x1b"
                     "88"}}}}),
       "row 1: year: holds a control"},
      {EntryLine({{"birth", {{"fold", "later\xC2\x9B"}}}}), "row 1: fold: holds a control"},
      {EntryLine({{"name",
                   "张\xC2\x9B"
                   "31m"}}),
       "row 1: NAME: holds a control character"},
      {EntryLine({{"notes",
                   "a\xC2\x9D"
                   "0;t\xC2\x9C"}}),
       "row 1: --note: holds a control"},
      {EntryLine({{"tags", {"x\xC2\x85"}}}), "row 1: --tag: holds a control character"},
      {plain + EntryLine({{"id", 2'000'000'001}}),
       "row 2: ID 2000000001 is above the 2000000000 a book's IDs reach"},
      {EntryLine({{"id", 9'223'372'036'854'775'807}}), "row 1: ID 9223372036854775807 is above"},
  };
  for (const Case& c : cases) {
    const TempFolder folder;
    const std::string book = folder / "b.sqlite";
    const CliRun run = Book(book, {"import", "-"}, c.text);
    const std::string shown = c.text.substr(0, 120);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_NE(run.err.find(c.message), std::string::npos)
        << shown << "\nwant " << c.message << "\ngot " << run.err;
    EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "the message holds what it refused";
    EXPECT_EQ(Book(book, {"list"}).out, "") << shown;
  }
}

// /dev/zero, /dev/urandom and `yes` never end: each import stops at the limit, the limit
// named; a stream of exactly the limit is read (blank lines: no entry), one byte more is not.
TEST(BookImport, EndlessInputStopsAtTheLimit) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  const std::string import =
      ShellWord(YAOYUAN_CLI) + " book --book " + ShellWord(book) + " import ";
  constexpr long kLimit = 64L << 20;
  struct Case {
    std::string command;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {import + "/dev/zero", 2, "more than the 64 MiB an import may have"},
      {import + "/dev/urandom", 2, "more than the 64 MiB an import may have"},
      {"yes 2>/dev/null | " + import + "-", 2, "more than the 64 MiB an import may have"},
      {"head -c " + std::to_string(kLimit + 1) + " /dev/zero | tr '\\0' '\\n' | " + import + "-", 2,
       "more than the 64 MiB"},
      {"head -c " + std::to_string(kLimit) + " /dev/zero | tr '\\0' '\\n' | " + import + "-", 0,
       ""},
  };
  for (const Case& c : cases) {
    const CliRun run = Shell(c.command);
    EXPECT_EQ(run.status, c.status) << c.command << ": " << run.err;
    if (c.status != 0) {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << c.command << ": " << run.err;
      EXPECT_EQ(OutputLines(run.err).size(), 1u) << run.err;
      EXPECT_FALSE(FileExists(book)) << c.command;
    } else {
      EXPECT_EQ(run.out, "imported 0 entries\n");
    }
  }
}

TEST(BookIds, OneRangeForEveryCommand) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  const CliRun imported =
      Book(book, {"import", "-"}, EntryLine({{"id", 1}}) + EntryLine({{"id", 2'000'000'000}}));
  ASSERT_EQ(imported.status, 0) << imported.err;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", "2000000000"}, {"edit", "2000000000", "--name", "李四"}}) {
    const CliRun run = Book(book, args);
    EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
  }
  // The highest ID given: no more can be, and that is not a full disk.
  const CliRun add = Book(book, {"add", "王五", "1988", "6", "15", "10"});
  EXPECT_EQ(add.status, 1);
  EXPECT_NE(add.err.find("every ID up to 2000000000 has been given"), std::string::npos) << add.err;
  EXPECT_EQ(add.err.find("disk"), std::string::npos) << add.err;
  EXPECT_EQ(Book(book, {"rm", "2000000000"}).status, 0);
  for (const std::string id : {"2000000001", "9223372036854775807"}) {
    EXPECT_EQ(Book(book, {"rm", id}).status, 2) << id;
    EXPECT_EQ(Book(book, {"edit", id, "--name", "x"}).status, 2) << id;
  }
  // With new IDs, IDs past the range are not imported: the entries are.
  const std::string other = folder / "other.sqlite";
  const CliRun renumbered =
      Book(other, {"import", "--new-ids", "-"}, EntryLine({{"id", 9'223'372'036'854'775'807}}));
  EXPECT_EQ(renumbered.status, 0) << renumbered.err;
  EXPECT_EQ(OutputLines(Book(other, {"list"}).out),
            std::vector<std::string>{"1\t张三\t1988 6 15 10\t"});
}

// A book that took an ID at the very end of SQLite's key before import refused it: add says
// that no ID is left rather than that the disk is full, and check names the entry.
TEST(BookIds, BookWithAnIdPastTheRange) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "张三", "1988", "6", "15", "10"}).status, 0);
  RawSql(book,
         "INSERT INTO entry (id, name, year, month, day, time, created, changed) VALUES "
         "(9223372036854775807, '李四', '1988', '6', '15', '10', '2026-01-01T00:00:00Z', "
         "'2026-01-01T00:00:00Z')");
  const CliRun add = Book(book, {"add", "王五", "1988", "6", "15", "10"});
  EXPECT_EQ(add.status, 1);
  EXPECT_NE(add.err.find("every ID up to 2000000000"), std::string::npos) << add.err;
  EXPECT_EQ(add.err.find("disk"), std::string::npos) << add.err;
  const CliRun check = Book(book, {"check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("entry 9223372036854775807: an ID above the 2000000000"),
            std::string::npos)
      << check.out;
}

// Entries with every field at or near its limit, and the characters each form must quote or
// escape.
class RandomEntries {
 public:
  explicit RandomEntries(unsigned seed) : random_(seed) {}

  json Next(std::int64_t id) {
    json birth = kReadings[Pick(std::size(kReadings))];
    std::string name;
    while (name.find_first_not_of(' ') == std::string::npos)
      name = Text(Extreme(1, 200), false);
    json entry = {{"id", id}, {"name", name}, {"birth", birth}};
    entry["notes"] = Notes();
    std::set<std::string> tags;
    const std::size_t count = Extreme(0, 50);
    while (tags.size() < count) {
      std::string tag = Text(Extreme(1, 50), false);
      if (tag.front() != ' ' && tag.back() != ' ') tags.insert(tag);
    }
    entry["tags"] = std::vector<std::string>(tags.begin(), tags.end());
    entry["created"] = Time();
    entry["changed"] = Time();
    // A birthplace on one entry in three, its name at the limits as a person's.
    if (Pick(3) == 0) {
      std::string place;
      while (place.find_first_not_of(' ') == std::string::npos)
        place = Text(Extreme(1, 200), false);
      entry["place"] = {{"name", place},
                        {"geonames_id", static_cast<std::int64_t>(Extreme(1, 13'000'000))}};
    }
    return entry;
  }

 private:
  // Readings the chart takes, with the optional fields among them.
  static inline const json kReadings[] = {
      {{"lunar", false},
       {"year", "1988"},
       {"month", "6"},
       {"day", "15"},
       {"leap", false},
       {"time", "10"},
       {"sex", "男"}},
      {{"lunar", true},
       {"year", "2020"},
       {"month", "4"},
       {"day", "1"},
       {"leap", true},
       {"time", "0"},
       {"sex", "女"}},
      {{"lunar", false},
       {"year", "02020"},
       {"month", "05"},
       {"day", "023"},
       {"leap", false},
       {"time", "13"},
       {"sex", ""}},
      {{"lunar", false},
       {"year", "1986"},
       {"month", "9"},
       {"day", "14"},
       {"leap", false},
       {"time", "1:30"},
       {"sex", "女"},
       {"tz", "Asia/Shanghai"},
       {"fold", "later"}},
      {{"lunar", false},
       {"year", "2000"},
       {"month", "1"},
       {"day", "1"},
       {"leap", false},
       {"time", "23:30"},
       {"sex", "男"},
       {"tz", "-05:30"},
       {"longitude", "74W"},
       {"solar_time", "mean"},
       {"zi", "next-day"}},
  };
  // Characters of one to four bytes, those that JSON or CSV quote, and ones a terminal
  // would reorder (stored as they are; only a terminal sees them escaped).
  static inline const std::vector<std::string> kCharacters = {
      "a", "Z",  "0",  " ",  ",", "\"",           "\\",           "/",       "'",
      "é", "张", "三", "𠀀", "😀", "\xE2\x80\xAE", "\xE2\x80\x8B", "\xD9\x85"};

  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  // Mostly the limits themselves.
  std::size_t Extreme(std::size_t low, std::size_t high) {
    switch (Pick(4)) {
      case 0:
        return low;
      case 1:
        return high;
      default:
        return low + Pick(high - low + 1);
    }
  }
  std::string Text(std::size_t characters, bool line_breaks) {
    std::string text;
    for (std::size_t i = 0; i < characters; ++i) {
      if (line_breaks && Pick(10) == 0) {
        text += std::vector<std::string>{"\n", "\r\n", "\t", "\r"}[Pick(4)];
      } else {
        text += kCharacters[Pick(kCharacters.size())];
      }
    }
    return text;
  }
  // Up to 100 kB, the limit exactly among them.
  std::string Notes() {
    std::string notes;
    const std::size_t bytes = Extreme(0, yaoyuan::book::kMaxNotesBytes);
    while (notes.size() < bytes)
      notes += Text(1, true);
    while (notes.size() > bytes)
      notes.pop_back();
    while (!yaoyuan::book::IsUtf8(notes))
      notes.pop_back();  // a character cut in two
    notes.append(bytes - notes.size(), 'n');
    return notes;
  }
  std::string Time() {
    const int year = static_cast<int>(Extreme(0, 9999));
    const int month = static_cast<int>(1 + Pick(12));
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, month,
                  static_cast<int>(Extreme(1, static_cast<std::size_t>(days[month - 1]))),
                  static_cast<int>(Extreme(0, 23)), static_cast<int>(Extreme(0, 59)),
                  static_cast<int>(Extreme(0, 59)));
    return text;
  }

  std::mt19937 random_;
};

// Random entries at their limits: imported, exported (JSON and CSV), imported into a new
// book and exported again, byte for byte the first export; and every entry comes back with
// the values it went in with.
TEST(BookExchangeProperty, EveryExportImportsBackExactly) {
  const TempFolder folder;
  RandomEntries entries(20261230);
  std::string input;
  std::vector<json> wanted;
  std::set<std::int64_t> ids = {1, yaoyuan::book::kMaxId};
  std::mt19937 random(7);
  while (ids.size() < 40)
    ids.insert(std::uniform_int_distribution<std::int64_t>(2, yaoyuan::book::kMaxId - 1)(random));
  for (const std::int64_t id : ids) {
    wanted.push_back(entries.Next(id));
    input += wanted.back().dump() + "\n";
  }
  const std::string first = folder / "first.sqlite";
  const CliRun imported = Book(first, {"import", "-"}, input);
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::string exported = Book(first, {"export"}).out;
  std::vector<std::string> lines = OutputLines(exported);
  ASSERT_EQ(lines.size(), wanted.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    json got = json::parse(lines[i]);
    got.erase("schema");
    EXPECT_EQ(got, wanted[i]) << "entry " << wanted[i]["id"];
  }
  for (const std::string format : {"json", "csv"}) {
    const std::string file = folder / ("export." + format);
    ASSERT_EQ(Book(first, {"export", "--format", format, file}).status, 0);
    const std::string again = folder / (format + ".sqlite");
    const CliRun back = Book(again, {"import", file});
    ASSERT_EQ(back.status, 0) << format << ": " << back.err;
    EXPECT_TRUE(Book(again, {"export"}).out == exported) << "through " << format;
  }
}

// A CSV file of one entry, `field` set to `value` (quoted) over a plain one.
std::string CsvEntry(const std::string& field, const std::string& value) {
  const std::vector<std::string> columns = {"name", "year",    "month",  "day", "time",
                                            "sex",  "tz",      "fold",   "zi",  "notes",
                                            "tags", "created", "changed"};
  const std::vector<std::string> plain = {"张三", "1988", "6", "15", "10", "", "",
                                          "",     "",     "",  "",   "",   ""};
  std::string header, record;
  std::vector<std::string> columns_and_place = columns, values = plain;
  if (field == "place") {
    columns_and_place.insert(columns_and_place.end(), {"place", "place_id"});
    values.insert(values.end(), {"", "1529102"});
  }
  for (std::size_t i = 0; i < columns_and_place.size(); ++i) {
    const std::string& column = columns_and_place[i];
    std::string text = column == field ? value : values[i];
    std::string quoted = "\"";
    for (const char c : text)
      quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    header += (i > 0 ? "," : "") + column;
    record += (i > 0 ? "," : "") + quoted + "\"";
  }
  return header + "\r\n" + record + "\r\n";
}

// The book's two exports of a book, as export writes them (JSON without its schema line
// field, which import takes either way).
std::string JsonExport(const yaoyuan::book::Book& book) {
  std::string text;
  for (const yaoyuan::book::Entry& e : book.List())
    text += yaoyuan::book::EntryJsonText(e) + "\n";
  return text;
}
std::string CsvExport(const yaoyuan::book::Book& book) {
  const std::vector<yaoyuan::book::Entry> entries = book.List();
  const bool places = std::any_of(entries.begin(), entries.end(),
                                  [](const yaoyuan::book::Entry& e) { return e.place; });
  std::string text = yaoyuan::book::CsvHeader(places);
  for (const yaoyuan::book::Entry& e : entries)
    text += yaoyuan::book::CsvRecord(e, places);
  return text;
}

// Whatever import takes, hostile bytes included, in either form and in every field, exports
// to files that import back to the same export: each entry is refused whole or kept exactly.
// (The store and the forms only: the command line refuses more, the readings the chart
// refuses, never less.)
TEST(BookExchangeProperty, WhatImportTakesRoundTrips) {
  const std::vector<std::string> hostile = {"\x1b[2J",
                                            std::string("\0", 1),
                                            "\xFF",
                                            "\xC0\x80",
                                            "\xC2\x9B",
                                            "\xC2\x9D",
                                            "\r",
                                            "\xE2\x80\xAE",
                                            "\xEF\xBB\xBF",
                                            "\"",
                                            "\\",
                                            ",",
                                            "\n",
                                            "\t",
                                            ";",
                                            " ",
                                            "",
                                            "2026-01-01T00:00:00Z",
                                            "2026-02-29T00:00:00Z",
                                            std::string(101, 'x'),
                                            std::string(201, 'x'),
                                            std::string(100'001, 'x'),
                                            "later"};
  const std::vector<std::string> fields = {"name", "notes", "created", "changed", "tags", "place"};
  const std::vector<std::string> birth_fields = {"year", "month",     "day",        "time", "sex",
                                                 "tz",   "longitude", "solar_time", "fold", "zi"};
  const TempFolder folder;
  yaoyuan::book::Book book = yaoyuan::book::Book::Open(folder / "first.sqlite");
  std::vector<std::string> taken;  // what was imported, by ID - 1
  int refused = 0;
  for (const std::string& bytes : hostile) {
    for (std::size_t f = 0; f < fields.size() + birth_fields.size(); ++f) {
      const bool in_birth = f >= fields.size();
      const std::string field = in_birth ? birth_fields[f - fields.size()] : fields[f];
      // The bytes at the start, the middle or the end of a value, or the whole of it.
      std::string value = std::vector<std::string>{"@张三", "张@三", "张三@", "@"}[f % 4];
      value.replace(value.find('@'), 1, bytes);
      for (int form = 0; form < 3; ++form) {
        std::string text;
        if (form == 2) {
          text = CsvEntry(field, value);
        } else {
          // In JSON as JSON writes it, or spliced in raw (JSON cannot hold bytes that are
          // not UTF-8).
          const bool raw = form == 0 || !yaoyuan::book::IsUtf8(value);
          const json item = raw ? json("@") : json(value);
          json patch = field == "tags" ? json{{"tags", {item}}} : json{{field, item}};
          if (field == "place") patch = {{"place", {{"name", item}, {"geonames_id", 1529102}}}};
          if (in_birth) patch = {{"birth", {{field, item}}}};
          text = raw ? WithBytes(EntryLine(patch), value) : EntryLine(patch);
        }
        std::vector<yaoyuan::book::Entry> entries;
        try {
          for (const yaoyuan::book::ImportRow& row : yaoyuan::book::ParseImport(text))
            entries.push_back(row.entry);
          ASSERT_EQ(entries.size(), 1u);
          entries[0].id = static_cast<std::int64_t>(taken.size()) + 1;
          book.Import(entries, true);
        } catch (const yaoyuan::book::ImportError&) {
          ++refused;
          continue;
        } catch (const yaoyuan::book::BookError&) {  // the store's own checks (sex)
          ++refused;
          continue;
        }
        taken.push_back(json(TerminalText(text.substr(0, 200))).dump());
      }
    }
  }
  const std::string exported = JsonExport(book);
  const std::vector<std::string> lines = OutputLines(exported);
  ASSERT_EQ(lines.size(), taken.size());
  for (const std::string& again : {exported, CsvExport(book)}) {
    const std::string second = folder / ("second" + std::to_string(again.front()) + ".sqlite");
    std::vector<yaoyuan::book::Entry> entries;
    for (const yaoyuan::book::ImportRow& row : yaoyuan::book::ParseImport(again))
      entries.push_back(row.entry);
    yaoyuan::book::Book back = yaoyuan::book::Book::Open(second);
    back.Import(entries, true);
    const std::vector<std::string> back_lines = OutputLines(JsonExport(back));
    ASSERT_EQ(back_lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(back_lines[i], lines[i]) << "imported from " << taken[i];
  }
  // Both sides were exercised.
  EXPECT_GT(taken.size(), 100u);
  EXPECT_GT(refused, 100);
}

// On a terminal, list and show escape what a book could use to drive or fool it (from a book
// written before such text was refused, or by another program); to a pipe the bytes are as
// stored.
TEST(BookTerminal, ListAndShowEscapeOnATerminal) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add",
                        "abc\xE2\x80\xAE"
                        "fed",
                        "1988", "6", "15", "10", "--note", "one\rtwo"})
                .status,
            0);
  RawSql(book, "UPDATE entry SET name = name || char(27) || ']0;owned' || char(7) || char(155)");
  const std::string name =
      "abc\xE2\x80\xAE"
      "fed\x1b]0;owned\x07\xC2\x9B";
  const std::string escaped = "abc\\u202efed\\u001b]0;owned\\u0007\\u009b";
  const CliRun piped = Book(book, {"list"});
  EXPECT_EQ(piped.out, "1\t" + name + "\t1988 6 15 10\t\n");
  // script(1) gives the command a terminal; the terminal turns each line feed into CR LF. A
  // system without pseudo-terminals (a chroot without /dev/pts) cannot make one.
  if (Shell("script -qec true /dev/null").status != 0) {
    GTEST_SKIP() << "no pseudo-terminal can be made here";
  }
  const std::string cli = ShellWord(YAOYUAN_CLI) + " book --book " + ShellWord(book);
  const auto on_terminal = [&](const std::string& args) {
    return Shell("script -qec " + ShellWord(cli + " " + args) + " /dev/null");
  };
  const CliRun list = on_terminal("list");
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "1\t" + escaped + "\t1988 6 15 10\t\r\n");
  const CliRun show = on_terminal("show 1");
  ASSERT_EQ(show.status, 0) << show.err;
  EXPECT_EQ(show.out.substr(0, show.out.find("\r\n\r\n")),
            "1\t" + escaped + "\t1988 6 15 10\t\r\none\\u000dtwo");
  const CliRun listed_json = on_terminal("list --json");
  ASSERT_EQ(listed_json.status, 0);
  const json entry = json::parse(listed_json.out);
  EXPECT_EQ(entry["name"], name) << "the escapes are JSON's: the same value";
  EXPECT_EQ(listed_json.out.find('\x1b'), std::string::npos);
  // What the program no longer takes is named by check, which says nothing of it raw.
  const CliRun check = Book(book, {"check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "entry 1: NAME: holds a control character\n");
}

}  // namespace
