// SPDX-License-Identifier: MIT
// The export forms: RFC 4180 CSV and JSON lines, read back exactly; bad rows named by number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_support.hpp"
#include "book/exchange.hpp"

namespace {

using yaoyuan::book::Entry;
using yaoyuan::book::ImportError;
using yaoyuan::book::ImportRow;
using yaoyuan::testing::Civil;

// Checks that entries written as CSV or JSON lines parse back to equal entries, that the exact
// text written is the expected one, and that bad input is refused with its row and a reason. Three
// awkward entries feed most of the tests: they go out through the record writers, come back
// through the parsers as rows, and are compared whole once the row numbers are stripped. The
// parsers are also given hand-written text, to cover forms that the writers do not produce.
std::vector<Entry> Tricky() {
  std::vector<Entry> entries;
  Entry a;
  a.id = 1;
  a.name = "张三, \"老三\"";
  a.birth = Civil("1988", "6", "15", "10", "男");
  // Holds all three line breaks, CR LF, LF and a lone CR, so a reader that normalises any of them
  // fails the comparison.
  a.notes = "first line\r\nsecond, with \"quotes\"\nthird\rend";
  a.tags = {"名人", "家 人"};
  a.created = "2020-01-02T03:04:05Z";
  // Differs from the creation time, so that swapping the two columns would show.
  a.changed = "2021-01-02T03:04:05Z";
  entries.push_back(a);
  Entry b;
  b.id = 7;
  b.name = "O'Brien";
  b.birth = Civil("-5", "3", "1", "1");
  // From here each optional setting of the reading gets a value, while sex stays empty; the first
  // entry is the reverse.
  b.birth.lunar = true;
  b.birth.leap = true;
  b.birth.tz = "America/New_York";
  b.birth.longitude = "-74.0";
  b.birth.solar_time = "true";
  b.birth.fold = "later";
  b.birth.zi = "late";
  b.created = b.changed = "2022-05-06T07:08:09Z";
  entries.push_back(b);
  Entry c;
  c.id = 12;
  c.name = "🀄 emoji and ,commas,";
  c.birth = Civil("2000", "12", "31", "24", "女");
  c.notes = ",";
  c.created = c.changed = "2023-05-06T07:08:09Z";
  entries.push_back(c);
  return entries;
}

// Drops the row numbers, which the original entries do not have, so that the two lists can be
// compared directly.
std::vector<Entry> EntriesOf(const std::vector<ImportRow>& rows) {
  std::vector<Entry> entries;
  for (const ImportRow& row : rows)
    entries.push_back(row.entry);
  return entries;
}

TEST(BookExchange, BothFormsReadBackExactly) {
  const std::vector<Entry> entries = Tricky();
  std::string csv = yaoyuan::book::CsvHeader(), json;
  for (const Entry& e : entries) {
    csv += yaoyuan::book::CsvRecord(e);
    json += yaoyuan::book::EntryJson(e).dump() + "\n";
  }
  EXPECT_EQ(EntriesOf(yaoyuan::book::ParseCsv(csv)), entries);
  EXPECT_EQ(EntriesOf(yaoyuan::book::ParseJsonLines(json)), entries);
  // ParseImport is not told the form and has to find it from the text, so it gets both.
  EXPECT_EQ(EntriesOf(yaoyuan::book::ParseImport(csv)), entries);
  EXPECT_EQ(EntriesOf(yaoyuan::book::ParseImport(json)), entries);
}

// The fast JSON writer of listings writes exactly what the JSON library does.
TEST(BookExchange, JsonTextIsTheJsonLibrarysOwn) {
  std::vector<Entry> entries = Tricky();
  Entry controls = entries.front();
  // Covers control characters with and without a short escape, DEL, the backslash, slash and
  // quote, and two- and three-byte UTF-8.
  controls.notes = std::string("\x01\x1f\x7f\b\f\t\\/\"") + "\u00e9\u4e2d";
  entries.push_back(controls);
  // A default entry shows how empty fields and an empty tag list are written.
  entries.push_back(Entry{});
  for (const Entry& e : entries) {
    EXPECT_EQ(yaoyuan::book::EntryJsonText(e), yaoyuan::book::EntryJson(e).dump()) << e.name;
  }
}

TEST(BookExchange, EntryLineReadsLikeTheCommandLine) {
  const std::vector<Entry> entries = Tricky();
  // Tabs part the ID, name, reading and tags, and semicolons join the tags. The notes, with their
  // line breaks, are left out, which keeps an entry to one line.
  EXPECT_EQ(yaoyuan::book::EntryLine(entries[0]),
            "1\t张三, \"老三\"\t1988 6 15 10 男\t名人;家 人\n");
  EXPECT_EQ(yaoyuan::book::ReadingText(entries[1].birth),
            "-5 3 1 1 --lunar --leap --tz=America/New_York --longitude=-74.0 --solar-time=true "
            "--fold=later --zi=late");
}

// The CSV written is RFC 4180: fields with a comma, quote or line break quoted, quotes
// doubled, records ended by CR LF.
TEST(BookExchange, CsvIsRfc4180) {
  const Entry e = Tricky().front();
  // The five empty fields after the sex are tz, longitude, solar_time, fold and zi. The tags need
  // no quotes, as a semicolon and a space are not special in CSV.
  EXPECT_EQ(yaoyuan::book::CsvRecord(e),
            "1,\"张三, \"\"老三\"\"\",0,1988,6,15,0,10,男,,,,,,\"first line\r\nsecond, with "
            "\"\"quotes\"\"\nthird\rend\",名人;家 人,2020-01-02T03:04:05Z,"
            "2021-01-02T03:04:05Z\r\n");
  EXPECT_EQ(yaoyuan::book::CsvHeader(),
            "id,name,lunar,year,month,day,leap,time,sex,tz,longitude,solar_time,fold,zi,notes,"
            "tags,created,changed\r\n");
}

// What other programs write: LF line ends, a byte-order mark, columns in another order or
// left out, a last record without a line end, a blank line.
TEST(BookExchange, CsvFromOtherPrograms) {
  // The byte-order mark sits directly before "name", so that column would be unknown if the mark
  // were not removed.
  const std::string csv =
      "\xEF\xBB\xBFname,time,day,month,year,sex,tags\n"
      "\"Li, Bai\",10,15,6,1988,男,\"poet;名人\"\n"
      "\n"
      "杜甫,0,1,1,712,,";
  const std::vector<ImportRow> rows = yaoyuan::book::ParseCsv(csv);
  ASSERT_EQ(rows.size(), 2u);
  // Rows count from 1 and the header is row 1, so the first entry is row 2.
  EXPECT_EQ(rows[0].row, 2u);
  EXPECT_EQ(rows[0].entry.name, "Li, Bai");
  EXPECT_EQ(rows[0].entry.birth, Civil("1988", "6", "15", "10", "男"));
  EXPECT_EQ(rows[0].entry.tags, (std::vector<std::string>{"poet", "名人"}));
  EXPECT_EQ(rows[0].entry.id, 0);
  // The blank line yields no entry but still counts as row 3, which keeps the number in step with
  // the file.
  EXPECT_EQ(rows[1].row, 4u);
  EXPECT_EQ(rows[1].entry.birth, Civil("712", "1", "1", "0"));
}

TEST(BookExchange, BadRowsAreNamedByNumber) {
  const std::string header = "name,year,month,day,time\r\n";
  struct Case {
    std::string text;
    std::size_t row;
    std::string reason;  // a part of the reason
  };
  // Errors in the header are row 1. The unclosed quote is reported at row 3, where it opens. The
  // last case starts with two blank lines, so its object is row 3 in JSON too.
  const Case cases[] = {
      {header + "a,1,1,1,1\r\n\"b,1,1,1,1\r\n", 3, "not closed"},
      {header + "a,1,1,1,1\r\na,1,1,1\r\n", 3, "4 fields, the header has 5"},
      {header + "a\"b,1,1,1,1\r\n", 2, "quote inside a field"},
      {header + "\"a\"b,1,1,1,1\r\n", 2, "after the closing quote"},
      {header + ",1,1,1,1\r\n", 2, "NAME: empty"},
      {header + std::string(201, 'x') + ",1,1,1,1\r\n", 2, "201 characters"},
      {"name,year,month,day,time,colour\r\n", 1, "unknown column \"colour\""},
      {"name,year,month,day\r\n", 1, "no column \"time\""},
      {"name,year,month,day,time,tags\r\na,1,1,1,1,x;;y\r\n", 2, "--tag: empty"},
      {"name,year,month,day,time,leap\r\na,1,1,1,1,1\r\n", 2, "give --lunar"},
      {"name,year,month,day,time,lunar\r\na,1,1,1,1,yes\r\n", 2, "lunar: expected 1 or 0"},
      {"id,name,year,month,day,time\r\n-3,a,1,1,1,1\r\n", 2, "id: expected a positive"},
      {"name,year,month,day,time\r\nbad\xFFname,1,1,1,1\r\n", 2, "NAME: not UTF-8"},
      {R"({"name":"a","birth":{"year":"1","month":"1","day":"1","time":"1"}})"
       "\n{oops}\n",
       2, "not a JSON object"},
      {R"({"name":"a","birth":{"year":"1","month":"1","day":"1"}})", 1, "no \"time\""},
      {R"({"name":"a","birth":{"year":1,"month":"1","day":"1","time":"1"}})", 1,
       "year: expected a string"},
      {R"({"name":"a","colour":"red","birth":{"year":"1","month":"1","day":"1","time":"1"}})", 1,
       "unknown field \"colour\""},
      {"\n\n"
       R"({"name":"a","notes":")" +
           std::string(100'001, 'n') +
           R"(","birth":{"year":"1","month":"1","day":"1","time":"1"}})",
       3, "100 kB"},
  };
  for (const Case& c : cases) {
    try {
      yaoyuan::book::ParseImport(c.text);
      // Reached only if the text was accepted. The excerpt is cut because one case is over 100,000
      // bytes long.
      ADD_FAILURE() << "read: " << c.text.substr(0, 200);
    } catch (const ImportError& e) {
      EXPECT_EQ(e.row, c.row) << e.what();
      EXPECT_NE(e.reason.find(c.reason), std::string::npos)
          << "want \"" << c.reason << "\", got \"" << e.reason << "\"";
    }
  }
}

}  // namespace
