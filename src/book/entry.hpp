// SPDX-License-Identifier: MIT
// One entry of a chart book: a person's name, the birth reading exactly as it was typed, notes
// and tags. The chart itself is never stored: it is recomputed from the reading.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yaoyuan::book {

// The birth reading as typed, every field kept as text so that a stored entry gives exactly
// the chart of the same command line. Optional fields are absent when they were not given.
struct Reading {
  bool lunar = false;  // YEAR MONTH DAY are a lunar date
  std::string year;
  std::string month;
  std::string day;
  bool leap = false;                      // with lunar: the leap month
  std::string time;                       // HOUR or HOUR:MIN
  std::string sex;                        // "男", "女" or "" (not given)
  std::optional<std::string> tz;          // the zone of the reading
  std::optional<std::string> longitude;   // the birth place's longitude
  std::optional<std::string> solar_time;  // mean or true solar time
  std::optional<std::string> fold;        // which of a repeated reading
  std::optional<std::string> zi;          // how the 子 hour divides its days

  friend bool operator==(const Reading&, const Reading&) = default;
};

// The highest ID an entry may have: every command that names an entry by its ID reads up to
// it, import refuses more, and add gives no more (the key never nears SQLite's own end).
inline constexpr std::int64_t kMaxId = 2'000'000'000;

// The birthplace a reading's zone and longitude were taken from (--place), for showing and
// finding the entry: the chart is cast from the reading alone, so that it stays the same when
// the place table changes.
struct Birthplace {
  std::string name;              // as the place table showed it when it was stored
  std::int64_t geonames_id = 0;  // GeoNames' id of the place, positive

  friend bool operator==(const Birthplace&, const Birthplace&) = default;
};

struct Entry {
  std::int64_t id = 0;  // 0 for an entry not yet in a book, else 1 … kMaxId
  std::string name;
  Reading birth;
  std::optional<Birthplace> place;
  std::string notes;
  std::vector<std::string> tags;  // sorted, without repeats
  std::string created;            // UTC, "YYYY-MM-DDTHH:MM:SSZ"
  std::string changed;

  friend bool operator==(const Entry&, const Entry&) = default;
};

// Limits of the texts an entry holds.
inline constexpr std::size_t kMaxNameCharacters = 200;
inline constexpr std::size_t kMaxNotesBytes = 100'000;  // 100 kB of UTF-8
inline constexpr std::size_t kMaxTagCharacters = 50;
inline constexpr std::size_t kMaxTags = 50;
// Each field of a birth reading (YEAR … SEX, and tz, longitude, solar_time, fold, zi): room
// for the longest zone name many times over.
inline constexpr std::size_t kMaxReadingFieldBytes = 100;

// Why a name, notes or a tag cannot be stored, or "" when they can. The reason names the
// field ("NAME: …", "--note: …", "--tag: …"). Control characters, C0 and C1 (U+0080 …
// U+009F, which terminals read as CSI, OSC, ST …) alike, are refused, but for the line
// breaks and tabs of notes.
std::string CheckName(std::string_view name);
std::string CheckNotes(std::string_view notes);
std::string CheckTag(std::string_view tag);
// Why a birth reading cannot be stored as text (not UTF-8, a control character, longer than
// kMaxReadingFieldBytes), or "". The reason names the field as the export forms do ("year:",
// "tz:" …). Whether the chart takes the reading is the chart's to say.
std::string CheckReadingTexts(const Reading& reading);
// Why a birthplace cannot be stored (its name empty, not UTF-8, with a control character or
// longer than kMaxNameCharacters; its id not positive), or "". The reason names "place".
std::string CheckPlace(const Birthplace& place);
// Why `time` is not a time as the book writes it, UTC "YYYY-MM-DDTHH:MM:SSZ" of a real day,
// or "". The reason names `field`.
std::string CheckTime(std::string_view field, std::string_view time);

// The text with what a terminal would act on or not show escaped as \uXXXX (\UXXXXXXXX
// past U+FFFF): control characters but line feeds and tabs (a carriage return included),
// bidirectional embeddings, overrides and isolates (U+202A … U+202E, U+2066 … U+2069), and
// invisible characters (U+200B … U+200F, U+2028, U+2029, U+FEFF …); a byte that is not UTF-8
// as \ufffd. For text printed to a terminal, so that a shared book cannot drive the reader's
// terminal nor hide or reorder what is shown; the escapes are JSON's, so a JSON text keeps
// its value.
std::string TerminalText(std::string_view text);

// Sorts the tags and drops repeats.
std::vector<std::string> NormalTags(std::vector<std::string> tags);

// Whether `text` is well-formed UTF-8; the number of characters it holds.
bool IsUtf8(std::string_view text);
std::size_t Utf8Length(std::string_view text);

}  // namespace yaoyuan::book
