// SPDX-License-Identifier: MIT
#include "place/place_table.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>
#include <tuple>

#include "place/divisions.hpp"
#include "place/place_name.hpp"

namespace yaoyuan::place {

namespace {

// Looks places up by folded name in a memory-mapped text file that has three parts: the character
// pairs of the fold, one line per place, and key lines sorted by folded name. Open maps the file,
// checks its marks and loads the pairs. A query is split into name and division, the name is
// folded, and LowerBound finds its first key line by binary search. From there Exact and Search
// walk forward, and PlaceAt turns a key line's offset into a Place. Find settles on one place or
// explains why it cannot, falling back on Closest, which scans all the key lines. After Open
// nothing changes the table, so look-ups share it without locks.
constexpr std::string_view kBanner = "# The place table of yaoyuan-cli";
// Candidates listed for an ambiguous name, names offered for an unknown one.
constexpr std::size_t kMaxCandidates = 20;
constexpr std::size_t kMaxClosest = 5;
// Names longer than this (code points) get no "did you mean": the scan stays bounded.
constexpr std::size_t kMaxClosestLength = 64;
// Key lines a prefix search reads at most before it ranks what it found.
constexpr std::size_t kMaxPrefixLines = 20000;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// NAME and DIVISION of "NAME, DIVISION" (also with the full-width comma), DIVISION "" when
// there is none.
std::pair<std::string_view, std::string_view> SplitQualifier(std::string_view query) {
  // The last comma of either kind divides the query, so "A, B, C" gives the name "A, B" and the
  // division C. The full-width comma is three bytes long, hence the separate width.
  const std::size_t ascii = query.rfind(',');
  const std::size_t wide = query.rfind("\xEF\xBC\x8C");  // ，
  std::size_t at = std::string_view::npos, width = 0;
  if (ascii != std::string_view::npos) at = ascii, width = 1;
  if (wide != std::string_view::npos && (at == std::string_view::npos || wide > at))
    at = wide, width = 3;
  if (at == std::string_view::npos) return {Trim(query), {}};
  return {Trim(query.substr(0, at)), Trim(query.substr(at + width))};
}

// Field `index` of a tab-separated line.
std::string_view Field(std::string_view line, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) return {};
    start = tab + 1;
  }
  // For the last field the second find gives npos; npos - start is still a huge count, which
  // substr cuts to the end of the line. A field that is not there comes back empty.
  return line.substr(start, line.find('\t', start) - start);
}

template <typename Number>
Number ParseNumber(std::string_view text) {
  // The value stays 0 when the text does not begin with a number or the number does not fit.
  // Parsing stops at the first character that is not part of the number, so a slice may run past
  // its digits. Leading spaces are not skipped.
  Number value{};
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Levenshtein distance; `row` is working space.
std::size_t EditDistance(const std::u32string& a, const std::u32string& b,
                         std::vector<std::size_t>& row) {
  // One row stands for the whole matrix: before step j, row[j] still holds the previous row's
  // value, row[j - 1] already holds this row's, and `diagonal` keeps the previous row's j - 1 that
  // was overwritten. "lasa" to "lhasa" gives 1, one insertion.
  row.resize(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool ByRank(const Place& a, const Place& b) {
  // The populations are swapped between the two sides, so rank ascends while population descends;
  // the id settles what is left, which makes the order the same on each run.
  return std::tie(a.rank, b.population, a.geonamesId) < std::tie(b.rank, a.population, b.geonamesId);
}

}  // namespace

std::string Place::ShownName(bool traditional) const {
  const std::string& han = traditional ? hant : hans;
  // An empty name in the script asked for falls back to the spelling, not to the other script's
  // name.
  return han.empty() ? spelling : han;
}

std::unique_ptr<PlaceTable> PlaceTable::Open(const std::string& path, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::string("cannot open ") + path + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  void* mapped = MAP_FAILED;
  // An empty file is not mapped, since mmap refuses a length of 0; `mapped` then stays MAP_FAILED
  // and takes the same error path as a failed fstat or mmap.
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    mapped = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  // The mapping outlives the descriptor, so it can be closed here whether or not mmap succeeded.
  close(fd);
  if (mapped == MAP_FAILED) {
    why = "cannot read " + path;
    return nullptr;
  }
  // From here the table owns the mapping: each return of nullptr below unmaps it through the
  // destructor.
  std::unique_ptr<PlaceTable> table(new PlaceTable());
  table->data_ = static_cast<const char*>(mapped);
  table->length_ = static_cast<std::size_t>(st.st_size);
  const std::string_view all(table->data_, table->length_);
  // Set ahead for all the rejections below and cleared once the table is accepted.
  why = path + " is not a place table";
  const std::size_t sections = all.find("\n@sections ");
  if (all.rfind(kBanner, 0) != 0 || sections == std::string_view::npos || sections > 4096)
    return nullptr;
  const std::size_t sectionsLine = sections + 1;
  // "@sections " is 10 characters long, and three offsets follow in columns of 10 digits with one
  // character between them, hence 10, 21 and 32. They count bytes from the start of the file.
  const std::size_t placesAt = ParseNumber<std::size_t>(all.substr(sectionsLine + 10, 10));
  const std::size_t keysAt = ParseNumber<std::size_t>(all.substr(sectionsLine + 21, 10));
  const std::size_t endAt = ParseNumber<std::size_t>(all.substr(sectionsLine + 32, 10));
  // The order of the tests matters: the offsets are first shown to ascend and to end 5 bytes
  // ("@end\n") before the end of the file, so the substr calls after that start inside the text.
  if (!(sectionsLine < placesAt && placesAt < keysAt && keysAt < endAt) ||
      endAt + 5 != all.size() || all.substr(placesAt, 8) != "@places " ||
      all.substr(keysAt, 6) != "@keys " || all.substr(endAt) != "@end\n")
    return nullptr;
  table->places_ = ParseNumber<std::size_t>(all.substr(placesAt + 8, 12));
  table->keysBegin_ = all.find('\n', keysAt) + 1;
  table->keysEnd_ = endAt;
  // The fold: the lines between "@fold N" and "@places".
  std::size_t line = all.find('\n', all.find('\n', sectionsLine) + 1) + 1;
  std::u32string from, to;
  while (line < placesAt) {
    const std::size_t end = all.find('\n', line);
    const std::string_view text = all.substr(line, end - line);
    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos || !DecodeUtf8(text.substr(0, tab), from) ||
        !DecodeUtf8(text.substr(tab + 1), to) || from.size() != 1 || to.size() != 1)
      return nullptr;
    // Pairs are kept in file order. Fold and LastSimplified search them by bisection, so the file
    // must list them in ascending order of the first character.
    table->simplified_.emplace_back(from[0], to[0]);
    line = end + 1;
  }
  why.clear();
  return table;
}

PlaceTable::~PlaceTable() {
  if (data_ != nullptr) munmap(const_cast<char*>(data_), length_);
}

std::string PlaceTable::Fold(std::string_view name) const {
  return FoldPlaceName(name, [this](char32_t c) {
    // Paired with 0, the character sorts no later than any entry that begins with it, so
    // lower_bound stops at its entry if there is one. Otherwise the character is returned
    // unchanged.
    const auto found = std::lower_bound(simplified_.begin(), simplified_.end(),
                                        std::pair<char32_t, char32_t>(c, 0));
    return found != simplified_.end() && found->first == c ? found->second : c;
  });
}

Place PlaceTable::PlaceAt(std::size_t offset, std::string_view spelling) const {
  const std::string_view all(data_, length_);
  // `offset` counts from the start of the file and must be the start of a place line, as the
  // second field of a key line gives it. The texts are copied into the Place, so it may outlive
  // the table.
  const std::string_view line = all.substr(offset, all.find('\n', offset) - offset);
  Place p;
  p.geonamesId = ParseNumber<long>(Field(line, 0));
  p.latitude = ParseNumber<double>(Field(line, 1));
  p.longitude = ParseNumber<double>(Field(line, 2));
  p.country = Field(line, 3);
  p.admin1 = Field(line, 4);
  p.rank = ParseNumber<int>(Field(line, 5));
  p.population = ParseNumber<long>(Field(line, 6));
  p.geonamesZone = Field(line, 7);
  p.name = Field(line, 8);
  p.hans = Field(line, 9);
  p.hant = Field(line, 10);
  p.spelling = spelling.empty() ? p.name : std::string(spelling);
  p.division = DivisionName(p.country, p.admin1, false);
  p.zone = CivilZone(p.country, p.geonamesZone);
  return p;
}

std::size_t PlaceTable::LowerBound(std::string_view key) const {
  // The other half of the invariant: lines from hi on have keys not less than `key`. When lo meets
  // hi that is the answer, and it equals keysEnd_ if every key is less.
  std::size_t lo = keysBegin_, hi = keysEnd_;  // line starts; keys before lo are less
  while (lo < hi) {
    // The middle is a byte offset that can fall inside a line, so it is moved back to that line's
    // start, but not before lo. Each round then either passes a whole line or lowers hi, and the
    // loop ends.
    std::size_t start = lo + (hi - lo) / 2;
    while (start > lo && data_[start - 1] != '\n') --start;
    const std::string_view line(data_ + start, keysEnd_ - start);
    // The key is compared without its tab and the fields after it. The comparison is by bytes, so
    // the file must sort its keys in byte order, not by any locale.
    const std::string_view lineKey = line.substr(0, line.find('\t'));
    if (lineKey < key) {
      lo = start + line.find('\n') + 1;
    } else {
      hi = start;
    }
  }
  return lo;
}

bool PlaceTable::InDivision(std::string_view country, std::string_view admin1,
                            std::string_view wanted) const {
  // An empty admin1 code folds to "", so without this test an empty `wanted` would match it.
  if (wanted.empty()) return false;
  // Codes (US-IL, IL, US) fold to lower case with a space for the hyphen, without the fold's
  // decoding: a qualified look-up compares every place of the name.
  const auto folded = [this](std::string_view name) {
    const bool code = std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
             c == '-';
    });
    if (!code) return Fold(name);
    // "US-IL" becomes "us il", the same text Fold makes of a typed "US-IL", so the two can be
    // compared directly. `wanted` must therefore arrive already folded.
    std::string out(name);
    for (char& c : out) c = c == '-' ? ' ' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return out;
  };
  if (folded(country) == wanted || folded(admin1) == wanted) return true;
  if (const Division* d = ChineseDivision(country, admin1)) {
    // Any of the division's four names will do, so one typed in either script or in Latin letters
    // matches.
    for (const std::string_view n : {d->hans, d->hant, d->full, d->english}) {
      if (folded(n) == wanted) return true;
    }
    return false;
  }
  return folded(DivisionName(country, admin1, false)) == wanted;
}

bool PlaceTable::PlaceInDivision(std::size_t offset, std::string_view wanted) const {
  const std::string_view all(data_, length_);
  const std::string_view line = all.substr(offset, all.find('\n', offset) - offset);
  // Reads just the two code fields of the line, so that a place outside the division is dropped
  // without building a whole Place.
  return InDivision(Field(line, 3), Field(line, 4), wanted);
}

std::vector<Place> PlaceTable::Exact(std::string_view key, std::string_view qualifier) const {
  std::vector<Place> found;
  const std::string wanted = qualifier.empty() ? std::string() : Fold(qualifier);
  // A qualifier that folds to nothing, such as one of full stops alone, matches no place; without
  // this test it would count as no qualifier and let every place through.
  if (!qualifier.empty() && wanted.empty()) return found;
  const std::string_view all(data_, keysEnd_);
  for (std::size_t at = LowerBound(key); at < keysEnd_;) {
    const std::size_t end = all.find('\n', at);
    const std::string_view line = all.substr(at, end - at);
    at = end + 1;
    // Lines with the same key stand together, so the first different key ends the walk. Matches
    // keep the order of the file, which Find relies on for rank.
    if (Field(line, 0) != key) break;
    const std::size_t offset = ParseNumber<std::size_t>(Field(line, 1));
    if (!wanted.empty() && !PlaceInDivision(offset, wanted)) continue;
    found.push_back(PlaceAt(offset, Field(line, 2)));
  }
  return found;
}

std::vector<std::string> PlaceTable::Closest(std::string_view key) const {
  std::u32string wanted, candidate;
  if (!DecodeUtf8(key, wanted) || wanted.size() > kMaxClosestLength) return {};
  // The tolerance grows with the length: up to 4 characters allow 1 edit, 5 to 8 allow 2, longer
  // names 3. "urumqi" has 6, so keys up to 2 edits away are offered.
  const std::size_t limit = wanted.size() <= 4 ? 1 : wanted.size() <= 8 ? 2 : 3;
  struct Near {
    std::size_t distance;
    int rank;
    long population;
    std::size_t line;
  };
  std::vector<Near> near;
  std::vector<std::size_t> row;
  const std::string_view all(data_, keysEnd_);
  for (std::size_t at = keysBegin_; at < keysEnd_;) {
    const std::size_t end = all.find('\n', at);
    const std::string_view line = all.substr(at, end - at);
    const std::string_view k = line.substr(0, line.find('\t'));
    const std::size_t lineAt = at;
    at = end + 1;
    // A character is 1 … 4 bytes: a key this much longer or shorter is too far.
    if (k.size() > 4 * (wanted.size() + limit) || 4 * k.size() + 4 * limit < wanted.size())
      continue;
    if (!DecodeUtf8(k, candidate)) continue;
    // The distance is at least the difference in length, so this cheap test spares the full
    // computation for keys that cannot qualify.
    const std::size_t gap = candidate.size() > wanted.size() ? candidate.size() - wanted.size()
                                                             : wanted.size() - candidate.size();
    if (gap > limit) continue;
    const std::size_t d = EditDistance(wanted, candidate, row);
    if (d == 0 || d > limit) continue;
    // The rank 4 and population 0 are placeholders; the real ones are read from the place line
    // after the cut to kRanked.
    near.push_back(Near{d, 4, 0, lineAt});
  }
  // Only the nearest few hundred are ranked by place (one place has many names).
  constexpr std::size_t kRanked = 400;
  // The stable sort keeps key order among equal distances, so the same query always cuts the list
  // at the same lines.
  std::stable_sort(near.begin(), near.end(),
                   [](const Near& a, const Near& b) { return a.distance < b.distance; });
  if (near.size() > kRanked) near.resize(kRanked);
  std::vector<std::pair<Near, Place>> ranked;
  for (const Near& n : near) {
    const std::string_view line = all.substr(n.line, all.find('\n', n.line) - n.line);
    Place p = PlaceAt(ParseNumber<std::size_t>(Field(line, 1)), Field(line, 2));
    ranked.emplace_back(Near{n.distance, p.rank, p.population, n.line}, std::move(p));
  }
  // Nearest first, then best rank, then most people; the line offset comes last and leaves no two
  // entries tied.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first.distance, a.first.rank, b.first.population, a.first.line) <
           std::tie(b.first.distance, b.first.rank, a.first.population, b.first.line);
  });
  std::vector<std::string> closest;
  std::set<long> seen;
  for (const auto& [n, p] : ranked) {
    // A place can be near by several of its names; the first in this order is kept and the others
    // skipped.
    if (!seen.insert(p.geonamesId).second) continue;
    // A Latin spelling the place is found by may be a transcription ("la sa"): its name then.
    const std::string& name = IsHanName(p.spelling) ? p.spelling : p.name;
    std::string shown = name + " (" + p.division + ", " + p.country + ")";
    // When the division is no more than the country code, the code is shown once instead of twice.
    if (p.division == p.country) shown = name + " (" + p.country + ")";
    closest.push_back(std::move(shown));
    if (closest.size() == kMaxClosest) break;
  }
  return closest;
}

char32_t PlaceTable::LastSimplified(std::string_view name) const {
  std::u32string code;
  // Reads the name as typed, because Fold drops a closing 县 or 区 and the key can no longer tell
  // whether one was there.
  if (!DecodeUtf8(name, code) || code.empty()) return 0;
  const auto found = std::lower_bound(simplified_.begin(), simplified_.end(),
                                      std::pair<char32_t, char32_t>(code.back(), 0));
  return found != simplified_.end() && found->first == code.back() ? found->second : code.back();
}

std::vector<long> PlaceTable::Named(std::string_view query) const {
  std::vector<long> ids;
  if (query.size() > kMaxPlaceQuery) return ids;
  const auto [name, qualifier] = SplitQualifier(query);
  const std::string key = Fold(name);
  if (key.empty()) return ids;
  for (const Place& p : Exact(key, qualifier)) {
    // A linear search instead of a set keeps the ids in the order in which Exact found them.
    if (std::find(ids.begin(), ids.end(), p.geonamesId) == ids.end()) ids.push_back(p.geonamesId);
  }
  return ids;
}

PlaceFound PlaceTable::Find(std::string_view query) const {
  PlaceFound found;
  if (query.size() > kMaxPlaceQuery) {
    found.message = "a place name of " + std::to_string(query.size()) + " bytes: at most " +
                    std::to_string(kMaxPlaceQuery);
    return found;
  }
  const auto [name, qualifier] = SplitQualifier(query);
  const std::string key = Fold(name);
  if (key.empty()) {
    found.message = "no place name in \"" + std::string(query) + "\"";
    return found;
  }
  std::vector<Place> matches = Exact(key, qualifier);
  // A typed 县 or 区 names the county or the district, not the city of the same stem (长沙县
  // is not 长沙): the places found by a name with it come first. A typed 市 is the city itself.
  if (const char32_t suffix = LastSimplified(name); suffix == U'县' || suffix == U'区') {
    std::vector<Place> named;
    for (const Place& p : matches) {
      if (LastSimplified(p.spelling) == suffix) named.push_back(p);
    }
    // If no match was found by a name with that suffix, all the matches stay, so the typed suffix
    // is a preference and not a condition.
    if (!named.empty()) matches = std::move(named);
  }
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (matches.empty()) {
    // The name is tried again without its division: if it exists elsewhere, those places are
    // listed as candidates. If it is unknown everywhere, the nearest names are offered instead.
    if (!qualifier.empty() && !(found.candidates = Exact(key, {})).empty()) {
      if (found.candidates.size() > kMaxCandidates) found.candidates.resize(kMaxCandidates);
      found.message = "no place named " + quoted + " lies in \"" + std::string(qualifier) + "\"";
      return found;
    }
    found.closest = Closest(key);
    found.message = "no place is named " + quoted;
    return found;
  }
  // The first match stands for the best rank, so the file must put the better ranks first among
  // lines of one key. The filters above keep that order.
  const int best = matches.front().rank;
  std::vector<Place> level;
  for (Place& p : matches) {
    if (p.rank == best) level.push_back(std::move(p));
  }
  std::stable_sort(level.begin(), level.end(),
                   [](const Place& a, const Place& b) { return a.population > b.population; });
  // The test for a single place comes first and guards level[1]. Two seats of the same rank stay
  // ambiguous whatever their size; at rank 4, 300,000 people against 150,000 is clear and against
  // 160,000 is not. The test above 0 keeps two unknown populations from passing as 0 >= 0.
  const bool clear = level.size() == 1 ||
                     (best == 4 && level[0].population > 0 &&
                      level[0].population >= 2 * level[1].population);
  if (clear) {
    found.place = std::move(level.front());
    return found;
  }
  found.message = quoted + " names " + std::to_string(level.size()) +
                  " places of the same rank; name the division too, as \"" + std::string(name) +
                  ", " + level.front().division + "\"";
  // Cut after the message is made, so the message gives the full number of places while the list
  // stays short.
  if (level.size() > kMaxCandidates) level.resize(kMaxCandidates);
  found.candidates = std::move(level);
  return found;
}

std::vector<Place> PlaceTable::Search(std::string_view query, std::size_t limit) const {
  // A limit of 0 must return here: the loop at the end compares the size after adding a place, so
  // it would run past 0 and never stop at the limit.
  if (query.size() > kMaxPlaceQuery || limit == 0) return {};
  const auto [name, qualifier] = SplitQualifier(query);
  const std::string key = Fold(name);
  if (key.empty()) return {};
  std::vector<Place> found = Exact(key, qualifier);
  const std::string wanted = qualifier.empty() ? std::string() : Fold(qualifier);
  if (!qualifier.empty() && wanted.empty()) return {};
  std::vector<Place> longer;
  const std::string_view all(data_, keysEnd_);
  std::size_t lines = 0;
  // The count takes in skipped lines too, exact ones and those outside the division, so the cap
  // bounds the reading and not just the results.
  for (std::size_t at = LowerBound(key); at < keysEnd_ && lines < kMaxPrefixLines; ++lines) {
    const std::size_t end = all.find('\n', at);
    const std::string_view line = all.substr(at, end - at);
    at = end + 1;
    const std::string_view k = Field(line, 0);
    // Keys that begin with `key` form one unbroken run from LowerBound on, so the first that does
    // not ends the search.
    if (k.rfind(key, 0) != 0) break;
    if (k == key) continue;
    const std::size_t offset = ParseNumber<std::size_t>(Field(line, 1));
    if (!wanted.empty() && !PlaceInDivision(offset, wanted)) continue;
    longer.push_back(PlaceAt(offset, Field(line, 2)));
  }
  // Only the longer names are sorted; the exact matches stay ahead of them whatever their rank.
  std::stable_sort(longer.begin(), longer.end(), ByRank);
  found.insert(found.end(), std::make_move_iterator(longer.begin()),
               std::make_move_iterator(longer.end()));
  std::vector<Place> unique;
  std::set<long> seen;
  for (Place& p : found) {
    // A place found both by the exact name and by a longer one keeps its earlier, exact entry.
    if (!seen.insert(p.geonamesId).second) continue;
    unique.push_back(std::move(p));
    if (unique.size() == limit) break;
  }
  return unique;
}

}  // namespace yaoyuan::place
