// SPDX-License-Identifier: MIT
// Entries as text, for export and import: JSON (one object a line) and CSV (RFC 4180: a
// header record, fields quoted when they hold a comma, a quote or a line break, records ended
// by CR LF, UTF-8). Reading either form gives back exactly the entries written.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "book/entry.hpp"

namespace yaoyuan::book {

// The schema the tool's JSON follows; an import line may name it (book export writes it first).
inline constexpr std::string_view kEntrySchema = "yaoyuan/1";

// {"id":…,"name":…,"birth":{"lunar":…,"year":…,"month":…,"day":…,"leap":…,"time":…,"sex":…,
// and "tz", "longitude", "solar_time", "fold", "zi" when given}, "place":{"name":…,
// "geonames_id":…} when the entry has a birthplace, "notes":…,"tags":[…],"created":…,
// "changed":…}
nlohmann::ordered_json EntryJson(const Entry& entry);
// The same object written straight to one line of text (no line feed): exactly
// EntryJson(entry).dump(), several times faster, for listing whole books.
std::string EntryJsonText(const Entry& entry);

// The reading as on a command line: YEAR MONTH DAY TIME [SEX], then --lunar, --leap and the
// options given (--tz=… …).
std::string ReadingText(const Reading& reading);
// One entry on one line: ID, name, reading and tags (joined by ";"), then the birthplace's
// name when it has one, separated by tabs, ended by a line feed.
std::string EntryLine(const Entry& entry);

// The CSV header record and one entry's record, each ended by CR LF. With `places` (for a
// book where some entry has a birthplace) they end in the columns place and place_id; import
// takes either header.
std::string CsvHeader(bool places = false);
std::string CsvRecord(const Entry& entry, bool places = false);

// A row of an import file that cannot be read: its row number (the line of a JSON file; the
// record of a CSV file, the header being row 1) and the reason.
struct ImportError : std::runtime_error {
  ImportError(std::size_t row, const std::string& reason)
      : std::runtime_error("row " + std::to_string(row) + ": " + reason),
        row(row),
        reason(reason) {}
  std::size_t row;
  std::string reason;
};

struct ImportRow {
  std::size_t row;
  Entry entry;
};

// Reads every row, checking the form of each field and the name, notes and tag limits (not
// the birth reading, which the chart checks). Throws ImportError at the first bad row.
std::vector<ImportRow> ParseJsonLines(std::string_view text);
std::vector<ImportRow> ParseCsv(std::string_view text);
// JSON when the first character that is not white space is "{", else CSV.
std::vector<ImportRow> ParseImport(std::string_view text);

}  // namespace yaoyuan::book
