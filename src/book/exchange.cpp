// SPDX-License-Identifier: MIT
#include "book/exchange.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace yaoyuan::book {

namespace {

using nlohmann::ordered_json;

// The optional fields of a reading, by their name in both forms.
struct OptionalField {
  // Spelled as the JSON key and the CSV column; ReadingText turns its underscores into hyphens to
  // make the command-line option, so solar_time becomes --solar-time.
  std::string_view name;
  // A pointer to the member, so that one loop can read or set the field on whichever Reading is at
  // hand, as in b.*field.member.
  std::optional<std::string> Reading::*member;
};
// The order here is the order in which EntryJson, EntryJsonText and ReadingText write these
// fields. CsvRecord lists them by hand instead. A name added here must also stand in kCsvColumns,
// because the column lookup in ParseCsv runs until it finds the name and has no other end.
constexpr std::array<OptionalField, 5> kOptionalFields = {{
    {"tz", &Reading::tz},
    {"longitude", &Reading::longitude},
    {"solar_time", &Reading::solar_time},
    {"fold", &Reading::fold},
    {"zi", &Reading::zi},
}};

// The last two only when some entry has a birthplace, so that a book without one exports as it
// did before the book kept places.
constexpr std::array<std::string_view, 20> kCsvColumns = {
    "id",    "name", "lunar",   "year",      "month",      "day",     "leap",
    "time",  "sex",  "tz",      "longitude", "solar_time", "fold",    "zi",
    "notes", "tags", "created", "changed",   "place",      "place_id"};
// Counts the columns from id up to and including changed, so place and place_id must stay the last
// two. CsvHeader and CsvRecord both stop here when called without places; a column inserted before
// place means raising this number too.
constexpr std::size_t kCsvColumnsWithoutPlace = 18;

std::string Join(const std::vector<std::string>& tags) {
  std::string text;
  for (const std::string& tag : tags) {
    if (!text.empty()) text += ';';
    text += tag;
  }
  return text;
}

// The reverse of Join. Empty text means no tags rather than one empty tag, but an empty piece
// between separators is kept: "a;;b" gives "a", "" and "b", and CheckTag then judges the empty
// one.
std::vector<std::string> SplitTags(std::string_view text) {
  std::vector<std::string> tags;
  if (text.empty()) return tags;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(';', start);
    // At the last tag end is npos, and end - start is then a huge count, which substr cuts to what
    // is left. With "a;bc" the first pass takes 1 character from 0, the second takes everything
    // from 2.
    tags.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return tags;
}

// Quotes a field when it holds a comma, a quote or a line break, and doubles the quotes inside it,
// which SplitCsv undoes. Thus say "hi" is written as "say ""hi""", while plain text goes out
// unchanged.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// Checks what the chart does not: the texts' limits and form, and the times of creation and
// change.
void CheckEntry(const Entry& e) {
  for (const std::string& why : {CheckName(e.name), CheckNotes(e.notes)}) {
    if (!why.empty()) throw std::invalid_argument(why);
  }
  for (const std::string& tag : e.tags) {
    if (const std::string why = CheckTag(tag); !why.empty()) throw std::invalid_argument(why);
  }
  // Counts the tags as they were given: both parsers call this before NormalTags, so repeats count
  // towards the limit.
  if (e.tags.size() > kMaxTags) {
    throw std::invalid_argument("--tag: more than the " + std::to_string(kMaxTags) +
                                " tags an entry may have");
  }
  const Reading& b = e.birth;
  if (const std::string why = CheckReadingTexts(b); !why.empty()) {
    throw std::invalid_argument(why);
  }
  // Times as the book writes them, or none (the time of the import is taken).
  for (const auto& [field, time] : {std::pair{"created", &e.created}, {"changed", &e.changed}}) {
    // Empty is what both parsers leave when the field is absent, so it must pass before CheckTime,
    // which looks for a full time.
    if (time->empty()) continue;
    if (const std::string why = CheckTime(field, *time); !why.empty()) {
      throw std::invalid_argument(why);
    }
  }
  // Tested here and not while the fields are read, because a JSON object may give leap before
  // lunar.
  if (b.leap && !b.lunar) {
    throw std::invalid_argument("--leap: a leap month is a lunar month; give --lunar with it");
  }
  if (e.place) {
    if (const std::string why = CheckPlace(*e.place); !why.empty()) {
      throw std::invalid_argument(why);
    }
  }
}

// from_chars takes neither leading spaces nor a plus sign and reports overflow as an error.
// Comparing end with the end of the text refuses "12a", and the test for a leading 0 refuses
// "007", so an id has one spelling. Empty text already fails in from_chars, which keeps front()
// from being called on it.
std::int64_t ParseId(std::string_view text) {
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || id < 1 || text.front() == '0') {
    throw std::invalid_argument("id: expected a positive integer, got \"" + TerminalText(text) +
                                "\"");
  }
  return id;
}

// A GeoNames id as CSV writes it and the JSON form's number: a positive integer.
std::int64_t ParsePlaceId(std::string_view text) {
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Empty text gets here when a CSV row gives a place but no place_id. It is tested first, so that
  // front() is never reached without a character.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || id < 1 ||
      text.front() == '0') {
    throw std::invalid_argument("place_id: expected a positive integer, got \"" +
                                TerminalText(text) + "\"");
  }
  return id;
}

// Numbers are refused, not converted: "year": 1990 is an error and "year": "1990" is right, since
// a reading keeps its fields as they were typed. The name given is what the message starts with.
std::string TextOf(const ordered_json& value, std::string_view name) {
  if (!value.is_string()) throw std::invalid_argument(std::string(name) + ": expected a string");
  return value.get<std::string>();
}

bool BoolOf(const ordered_json& value, std::string_view name) {
  if (!value.is_boolean()) {
    throw std::invalid_argument(std::string(name) + ": expected true or false");
  }
  return value.get<bool>();
}

// Builds an entry from one parsed line. Keys may come in any order, so what must be present is
// noted on the way and tested after the loop, and an unknown key is an error rather than being
// dropped. Failures are thrown as std::invalid_argument without a row number; ParseJsonLines
// catches them and adds it.
Entry EntryFromJson(const ordered_json& object) {
  if (!object.is_object()) throw std::invalid_argument("expected a JSON object");
  Entry e;
  // Flags rather than tests for empty text, so that a missing name and "name": "" are told apart:
  // the first is reported as missing, the second goes on to CheckName.
  bool has_name = false, has_birth = false;
  for (const auto& [key, value] : object.items()) {
    if (key == "schema") {
      // The tool's exports name the schema of its JSON; a line of another one is not an entry.
      if (!value.is_string() || value.get<std::string>() != kEntrySchema) {
        throw std::invalid_argument(std::string("schema: expected \"") + std::string(kEntrySchema) +
                                    "\"");
      }
    } else if (key == "id") {
      if (!value.is_number_integer() || value.get<std::int64_t>() < 1) {
        throw std::invalid_argument("id: expected a positive integer");
      }
      e.id = value.get<std::int64_t>();
    } else if (key == "name") {
      e.name = TextOf(value, key);
      has_name = true;
    } else if (key == "notes") {
      e.notes = TextOf(value, key);
    } else if (key == "created") {
      e.created = TextOf(value, key);
    } else if (key == "changed") {
      e.changed = TextOf(value, key);
    } else if (key == "tags") {
      if (!value.is_array()) throw std::invalid_argument("tags: expected a list of strings");
      for (const auto& tag : value)
        e.tags.push_back(TextOf(tag, "tags"));
    } else if (key == "place") {
      if (!value.is_object()) throw std::invalid_argument("place: expected a JSON object");
      Birthplace place;
      // A birthplace is taken whole or not at all: with either half missing the line is refused,
      // and e.place is set after both tests have passed.
      bool has_place_name = false, has_place_id = false;
      for (const auto& [field, item] : value.items()) {
        if (field == "name") {
          place.name = TextOf(item, "place: name"), has_place_name = true;
        } else if (field == "geonames_id") {
          if (!item.is_number_integer() || item.get<std::int64_t>() < 1) {
            throw std::invalid_argument("place: geonames_id: expected a positive integer");
          }
          place.geonames_id = item.get<std::int64_t>(), has_place_id = true;
        } else {
          throw std::invalid_argument("place: unknown field \"" + TerminalText(field) + "\"");
        }
      }
      if (!has_place_name) throw std::invalid_argument("place: no \"name\"");
      if (!has_place_id) throw std::invalid_argument("place: no \"geonames_id\"");
      e.place = std::move(place);
    } else if (key == "birth") {
      if (!value.is_object()) throw std::invalid_argument("birth: expected a JSON object");
      has_birth = true;
      bool has_year = false, has_month = false, has_day = false, has_time = false;
      for (const auto& [field, item] : value.items()) {
        Reading& b = e.birth;
        if (field == "lunar") {
          b.lunar = BoolOf(item, field);
        } else if (field == "leap") {
          b.leap = BoolOf(item, field);
        } else if (field == "year") {
          b.year = TextOf(item, field), has_year = true;
        } else if (field == "month") {
          b.month = TextOf(item, field), has_month = true;
        } else if (field == "day") {
          b.day = TextOf(item, field), has_day = true;
        } else if (field == "time") {
          b.time = TextOf(item, field), has_time = true;
        } else if (field == "sex") {
          b.sex = TextOf(item, field);
        } else {
          // A name outside the table leaves this false and the line is refused, so a misspelt
          // option cannot quietly change the chart the entry stands for.
          bool known = false;
          for (const OptionalField& optional : kOptionalFields) {
            if (field == optional.name) {
              // An empty value is no value, as on the command line and in CSV.
              if (std::string text = TextOf(item, field); !text.empty()) {
                b.*optional.member = std::move(text);
              }
              known = true;
            }
          }
          if (!known)
            throw std::invalid_argument("birth: unknown field \"" + TerminalText(field) + "\"");
        }
      }
      for (auto [present, field] : {std::pair{has_year, "year"}, std::pair{has_month, "month"},
                                    std::pair{has_day, "day"}, std::pair{has_time, "time"}}) {
        if (!present) throw std::invalid_argument(std::string("birth: no \"") + field + "\"");
      }
    } else {
      throw std::invalid_argument("unknown field \"" + TerminalText(key) + "\"");
    }
  }
  if (!has_name) throw std::invalid_argument("no \"name\"");
  if (!has_birth) throw std::invalid_argument("no \"birth\"");
  // Runs on the finished entry, since some rules join two fields. NormalTags follows, to bring the
  // tags into the sorted form without repeats that Entry keeps.
  CheckEntry(e);
  e.tags = NormalTags(std::move(e.tags));
  return e;
}

// Splits CSV text into records of fields, each with the row number it starts on.
struct CsvRecordText {
  // Counts records, not lines of text: a line break inside a quoted field does not raise it, while
  // a blank line does, as it makes a record with one empty field.
  std::size_t row;
  std::vector<std::string> fields;
};

// Walks the text once with the index i; a pass of the outer loop reads one record, a pass of the
// loop inside it one field. The last record may lack its line break, and a comma at the very end
// still opens one more, empty field: "a," gives "a" and "". Nothing here knows about columns, so
// ParseCsv compares the field counts.
std::vector<CsvRecordText> SplitCsv(std::string_view text) {
  std::vector<CsvRecordText> records;
  std::size_t i = 0;
  std::size_t row = 0;
  while (i < text.size()) {
    ++row;
    CsvRecordText record{row, {}};
    while (true) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        ++i;
        while (true) {
          if (i >= text.size()) throw ImportError(row, "a quoted field is not closed");
          if (text[i] == '"') {
            // Two quotes in a row stand for one quote in the value; a single one closes the field.
            // So "a""b" within quotes reads as a"b.
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          field += text[i++];
        }
        // A closing quote must be followed by a comma, a line break or the end of the text;
        // otherwise "ab"c would have no clear value.
        if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          throw ImportError(row, "text after the closing quote of a field");
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          if (text[i] == '"') throw ImportError(row, "a quote inside a field that is not quoted");
          field += text[i++];
        }
      }
      record.fields.push_back(std::move(field));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      // The end of the record: CR LF, LF or the end of the text.
      if (i < text.size() && text[i] == '\r') {
        if (i + 1 >= text.size() || text[i + 1] != '\n') {
          throw ImportError(row, "a carriage return outside quotes that does not end a line");
        }
        // Steps onto the line feed just checked for, so that CR LF and a bare LF are both consumed
        // by the same line below.
        ++i;
      }
      if (i < text.size()) ++i;  // the line feed
      break;
    }
    records.push_back(std::move(record));
  }
  return records;
}

bool CsvFlag(const std::string& text, std::string_view name) {
  // Empty counts as false because text_of in ParseCsv gives empty text for a column the header
  // lacks, which makes lunar and leap optional columns.
  if (text.empty() || text == "0") return false;
  if (text == "1") return true;
  throw std::invalid_argument(std::string(name) + ": expected 1 or 0, got \"" + TerminalText(text) +
                              "\"");
}

// Appends a JSON string as nlohmann::json writes it: quotes, backslashes and control
// characters escaped, other characters (UTF-8 included) as they are.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char ch : text) {
    // Where char is signed, the bytes of UTF-8 characters are negative and would pass the c < 0x20
    // test below; as unsigned they are 0x80 or more and are copied as they are.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendKey(std::string& out, std::string_view key) {
  AppendJsonString(out, key);
  out += ':';
}

}  // namespace

// Must write the same keys in the same order as EntryJson, with the same fields left out when
// absent, so a change to one needs the same change in the other. The punctuation is written by
// hand, with text values going through AppendJsonString.
std::string EntryJsonText(const Entry& e) {
  const Reading& b = e.birth;
  std::string out;
  // Room for the two texts and a guess for the rest, to save reallocations; a longer entry still
  // works, as the string grows.
  out.reserve(256 + e.notes.size() + e.name.size());
  out += "{\"id\":";
  out += std::to_string(e.id);
  out += ",\"name\":";
  AppendJsonString(out, e.name);
  out += ",\"birth\":{\"lunar\":";
  out += b.lunar ? "true" : "false";
  for (const auto& [key, value] : {std::pair<std::string_view, const std::string*>{"year", &b.year},
                                   {"month", &b.month},
                                   {"day", &b.day}}) {
    out += ',';
    AppendKey(out, key);
    AppendJsonString(out, *value);
  }
  out += ",\"leap\":";
  out += b.leap ? "true" : "false";
  out += ",\"time\":";
  AppendJsonString(out, b.time);
  out += ",\"sex\":";
  AppendJsonString(out, b.sex);
  for (const OptionalField& field : kOptionalFields) {
    if (const auto& value = b.*field.member) {
      out += ',';
      AppendKey(out, field.name);
      AppendJsonString(out, *value);
    }
  }
  out += '}';
  if (e.place) {
    out += ",\"place\":{\"name\":";
    AppendJsonString(out, e.place->name);
    out += ",\"geonames_id\":";
    out += std::to_string(e.place->geonames_id);
    out += '}';
  }
  out += ",\"notes\":";
  AppendJsonString(out, e.notes);
  out += ",\"tags\":[";
  for (std::size_t i = 0; i < e.tags.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, e.tags[i]);
  }
  out += "],\"created\":";
  AppendJsonString(out, e.created);
  out += ",\"changed\":";
  AppendJsonString(out, e.changed);
  out += '}';
  return out;
}

// Puts the positional parts first and the options after them, for example: 1990 4 8 12:30 男
// --lunar --tz=Asia/Shanghai. An empty sex is left out entirely, so that no double space appears.
std::string ReadingText(const Reading& r) {
  std::string text = r.year;
  for (const std::string* part : {&r.month, &r.day, &r.time}) {
    text += ' ';
    text += *part;
  }
  if (!r.sex.empty()) {
    text += ' ';
    text += r.sex;
  }
  if (r.lunar) text += " --lunar";
  if (r.leap) text += " --leap";
  for (const OptionalField& field : kOptionalFields) {
    if (const auto& value = r.*field.member) {
      text += " --";
      for (char c : field.name)
        text += c == '_' ? '-' : c;
      text += '=';
      text += *value;
    }
  }
  return text;
}

std::string EntryLine(const Entry& e) {
  std::string line = std::to_string(e.id);
  line += '\t';
  line += e.name;
  line += '\t';
  line += ReadingText(e.birth);
  line += '\t';
  line += Join(e.tags);
  // An entry without a birthplace gets no fifth column and no trailing tab, so a reader of these
  // lines must accept four or five columns.
  if (e.place) {
    line += '\t';
    line += e.place->name;
  }
  line += '\n';
  return line;
}

// ordered_json keeps keys in the order they are first assigned, so the order of these statements
// is the order of the exported text, which EntryJsonText repeats.
ordered_json EntryJson(const Entry& e) {
  ordered_json birth;
  birth["lunar"] = e.birth.lunar;
  birth["year"] = e.birth.year;
  birth["month"] = e.birth.month;
  birth["day"] = e.birth.day;
  birth["leap"] = e.birth.leap;
  birth["time"] = e.birth.time;
  birth["sex"] = e.birth.sex;
  for (const OptionalField& field : kOptionalFields) {
    if (const auto& value = e.birth.*field.member) birth[std::string(field.name)] = *value;
  }
  ordered_json out;
  out["id"] = e.id;
  out["name"] = e.name;
  out["birth"] = std::move(birth);
  if (e.place) {
    out["place"] = {{"name", e.place->name}, {"geonames_id", e.place->geonames_id}};
  }
  out["notes"] = e.notes;
  out["tags"] = e.tags;
  out["created"] = e.created;
  out["changed"] = e.changed;
  return out;
}

// The flag must be the same here and in the CsvRecord calls of one export, because ParseCsv
// refuses a record whose field count differs from the header's.
std::string CsvHeader(bool places) {
  std::string line;
  for (std::size_t c = 0; c < (places ? kCsvColumns.size() : kCsvColumnsWithoutPlace); ++c) {
    if (!line.empty()) line += ',';
    line += kCsvColumns[c];
  }
  return line + "\r\n";
}

std::string CsvRecord(const Entry& e, bool places) {
  const Reading& b = e.birth;
  const auto optional = [](const std::optional<std::string>& v) { return v ? *v : ""; };
  // The values must follow the order of kCsvColumns, as nothing but position ties them to their
  // names. Too many would not compile, but too few would compile and leave the last ones empty.
  const std::array<std::string, kCsvColumns.size()> fields = {
      std::to_string(e.id),
      e.name,
      b.lunar ? "1" : "0",
      b.year,
      b.month,
      b.day,
      b.leap ? "1" : "0",
      b.time,
      b.sex,
      optional(b.tz),
      optional(b.longitude),
      optional(b.solar_time),
      optional(b.fold),
      optional(b.zi),
      e.notes,
      Join(e.tags),
      e.created,
      e.changed,
      e.place ? e.place->name : "",
      e.place ? std::to_string(e.place->geonames_id) : ""};
  std::string line;
  for (std::size_t i = 0; i < (places ? fields.size() : kCsvColumnsWithoutPlace); ++i) {
    if (i > 0) line += ',';
    line += CsvField(fields[i]);
  }
  return line + "\r\n";
}

std::vector<ImportRow> ParseJsonLines(std::string_view text) {
  std::vector<ImportRow> rows;
  std::size_t row = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // Counted before blank lines are skipped, so the number in an error is the line an editor
    // shows.
    ++row;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // After a last line without a line feed this is one past the size, which ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // JSON text is UTF-8; said so, rather than that the line is no JSON.
    if (!IsUtf8(line)) throw ImportError(row, "not UTF-8 text");
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested next. Valid
    // JSON that is no object, such as a list, gets past that test and is refused by EntryFromJson.
    const ordered_json object = ordered_json::parse(line, nullptr, false);
    if (object.is_discarded()) throw ImportError(row, "not a JSON object");
    try {
      rows.push_back({row, EntryFromJson(object)});
    } catch (const std::invalid_argument& e) {
      throw ImportError(row, e.what());
    }
  }
  return rows;
}

// Reads the header into a table from known column to position, then looks up each value by column
// name, so the file's column order does not matter. Empty text and a file with just a header both
// give no rows.
std::vector<ImportRow> ParseCsv(std::string_view text) {
  // Left in place, the mark would become part of the first column's name and the header would be
  // refused as unknown.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
  const std::vector<CsvRecordText> records = SplitCsv(text);
  std::vector<ImportRow> rows;
  if (records.empty()) return rows;
  // The header names the columns; any order, the unknown refused, the required present.
  std::array<int, kCsvColumns.size()> index{};
  // -1 marks a column the header lacks, since 0 is a real position. For a header starting
  // name,year the entry for name becomes 0 and that for id stays -1.
  index.fill(-1);
  const CsvRecordText& header = records.front();
  for (std::size_t k = 0; k < header.fields.size(); ++k) {
    std::size_t c = 0;
    while (c < kCsvColumns.size() && kCsvColumns[c] != header.fields[k])
      ++c;
    if (c == kCsvColumns.size()) {
      throw ImportError(1,
                        "unknown column \"" + TerminalText(header.fields[k]) + "\" in the header");
    }
    // The name can be shown without TerminalText, as it has just matched one in kCsvColumns.
    if (index[c] >= 0) throw ImportError(1, "column \"" + header.fields[k] + "\" twice");
    index[c] = static_cast<int>(k);
  }
  for (std::string_view required : {"name", "year", "month", "day", "time"}) {
    std::size_t c = 0;
    while (kCsvColumns[c] != required)
      ++c;
    if (index[c] < 0) {
      throw ImportError(1, "the header has no column \"" + std::string(required) + "\"");
    }
  }
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecordText& record = records[r];
    // The header has at least the five required columns, so a record with one empty field cannot
    // be a real row. It must be skipped before the count is compared, or a blank line would be an
    // error.
    if (record.fields.size() == 1 && record.fields[0].empty()) continue;  // a blank line
    if (record.fields.size() != header.fields.size()) {
      throw ImportError(record.row, std::to_string(record.fields.size()) +
                                        " fields, the header has " +
                                        std::to_string(header.fields.size()));
    }
    const auto field = [&](std::string_view column) -> const std::string* {
      std::size_t c = 0;
      while (kCsvColumns[c] != column)
        ++c;
      // Within range because the record was found to have as many fields as the header, whose
      // positions index holds.
      return index[c] < 0 ? nullptr : &record.fields[static_cast<std::size_t>(index[c])];
    };
    // Makes an absent column and an empty field the same, empty text, so the code below needs one
    // test for both.
    const auto text_of = [&](std::string_view column) {
      const std::string* value = field(column);
      return value == nullptr ? std::string() : *value;
    };
    try {
      Entry e;
      if (const std::string id = text_of("id"); !id.empty()) e.id = ParseId(id);
      e.name = text_of("name");
      e.birth.lunar = CsvFlag(text_of("lunar"), "lunar");
      e.birth.year = text_of("year");
      e.birth.month = text_of("month");
      e.birth.day = text_of("day");
      e.birth.leap = CsvFlag(text_of("leap"), "leap");
      e.birth.time = text_of("time");
      e.birth.sex = text_of("sex");
      for (const OptionalField& optional : kOptionalFields) {
        if (const std::string value = text_of(optional.name); !value.empty()) {
          e.birth.*optional.member = value;
        }
      }
      e.notes = text_of("notes");
      e.tags = SplitTags(text_of("tags"));
      e.created = text_of("created");
      e.changed = text_of("changed");
      const std::string place = text_of("place"), place_id = text_of("place_id");
      // Either half alone is refused: an id without a name by the next line, a name without an id
      // by ParsePlaceId, which rejects empty text.
      if (!place.empty() || !place_id.empty()) {
        if (place.empty()) throw std::invalid_argument("place: empty, with a place_id");
        e.place = Birthplace{place, ParsePlaceId(place_id)};
      }
      CheckEntry(e);
      e.tags = NormalTags(std::move(e.tags));
      rows.push_back({record.row, std::move(e)});
    } catch (const std::invalid_argument& error) {
      throw ImportError(record.row, error.what());
    }
  }
  return rows;
}

std::vector<ImportRow> ParseImport(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // The whole text is passed on, leading white space included, so that blank lines before the
  // first object still count in the row numbers.
  if (text[first] == '{') return ParseJsonLines(text);
  return ParseCsv(text);
}

}  // namespace yaoyuan::book
