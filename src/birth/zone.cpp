// SPDX-License-Identifier: MIT
// Time zones of the tz database and fixed offsets; the list of zone names.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "birth/birth.hpp"
#include "birth/tz_database.hpp"

namespace yaoyuan {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The longest zone name looked up. The tz database's names are a few dozen bytes at most
// (IANA keeps each part within 14 characters; the longest on a Debian system,
// right/America/Argentina/ComodRivadavia, has 38), so anything longer is no zone, and the
// names suggested for it are never computed over a text of any length.
constexpr std::size_t kLongestZoneName = 64;

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Edit distance (insertions, deletions, substitutions), ASCII case ignored, when it is at most
// `bound`; bound + 1 when it is more. Only the diagonal band |i − j| ≤ bound can hold a distance
// within the bound, and a row whose every cell exceeds it ends the count: O(bound · |a|).
std::size_t BoundedEditDistance(std::string_view a, std::string_view b, std::size_t bound) {
  const std::size_t over = bound + 1;
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > bound) return over;
  // row[j]: the distance of a[0, i) to b[0, j), capped at `over`, in the band around i.
  std::vector<std::size_t> row(b.size() + 1, over);
  for (std::size_t j = 0; j <= std::min(b.size(), bound); ++j)
    row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    const std::size_t first = i > bound ? i - bound : 1;
    const std::size_t last = std::min(b.size(), i + bound);
    // The cell left of the band: column 0 is i, any other is beyond the band.
    std::size_t diagonal = row[first - 1];
    row[first - 1] = first == 1 ? std::min(i, over) : over;
    std::size_t best = row[first - 1];
    for (std::size_t j = first; j <= last; ++j) {
      const std::size_t above = row[j];
      const std::size_t cell =
          std::min({above + 1, row[j - 1] + 1, diagonal + (SameLetter(a[i - 1], b[j - 1]) ? 0 : 1)});
      row[j] = std::min(cell, over);
      best = std::min(best, row[j]);
      diagonal = above;
    }
    if (best > bound) return over;
  }
  return row[b.size()];
}

// Names in the system's zoneinfo folder that stand for the host's own setting, not a zone:
// a reading never depends on the host's zone.
bool IsHostName(std::string_view name) {
  return name == "localtime" || name == "posixrules" || name == "Factory";
}

// Every name the database answers to (the system's database lists its links as zones).
const std::vector<std::string>& AllNames() {
  static const std::vector<std::string> names = [] {
    const tz::NameList list = tz::TzDatabase().Names();
    if (!list.error.empty()) throw std::runtime_error(list.error);
    std::set<std::string> unique;
    for (const std::string& name : list.names) {
      if (!IsHostName(name)) unique.insert(name);
    }
    return std::vector<std::string>(unique.begin(), unique.end());
  }();
  return names;
}

// Up to three names close to an unknown one: a name equal but for case, else the names whose
// last part ("Urumqi" of "Asia/Urumqi") or whole is within a few edits.
std::vector<std::string> CloseNames(std::string_view wanted) {
  const std::string lower = Lower(wanted);
  const std::size_t limit = std::max<std::size_t>(2, wanted.size() / 4);
  std::vector<std::pair<std::size_t, std::string>> scored;
  for (const std::string& name : AllNames()) {
    if (Lower(name) == lower) return {name};
    const std::size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string::npos
                                      ? std::string_view(name)
                                      : std::string_view(name).substr(slash + 1);
    const std::size_t score = std::min(BoundedEditDistance(wanted, name, limit),
                                       BoundedEditDistance(wanted, last, limit));
    if (score <= limit) scored.emplace_back(score, name);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> close;
  for (const auto& [score, name] : scored) {
    if (close.size() == 3) break;
    close.push_back(name);
  }
  return close;
}

// China's zones first in a chooser: the mainland, then Hong Kong, Macau and Taiwan.
constexpr std::string_view kChinaFirst[] = {"Asia/Shanghai",  "Asia/Urumqi", "Asia/Hong_Kong",
                                            "Asia/Macau",     "Asia/Taipei", "Asia/Harbin",
                                            "Asia/Chongqing", "Asia/Kashgar"};

}  // namespace

Checked<BirthZone> BirthZone::Find(std::string_view name) {
  if (name.size() > kLongestZoneName) {
    return {std::nullopt,
            fmt::format("time zone: a zone name is at most {} bytes (an IANA name such as "
                        "Asia/Shanghai, or an offset such as +08:00), got {} bytes",
                        kLongestZoneName, name.size())};
  }
  if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
    const Checked<int> offset = ParseUtcOffset(name);
    if (!offset) return {std::nullopt, offset.message};
    BirthZone zone;
    zone.name_ = std::string(name);
    zone.fixedOffset_ = *offset.value;
    return {zone, ""};
  }
  if (IsHostName(name)) {
    return {std::nullopt, fmt::format("\"{}\" is the host's own setting, not a time zone; name "
                                      "the zone (such as Asia/Shanghai) or an offset (+08:00)",
                                      name)};
  }
  if (const tz::Zone* found = tz::TzDatabase().Find(name)) {
    BirthZone zone;
    zone.zone_ = found;
    zone.name_ = std::string(name);
    return {zone, ""};
  }
  std::string message = fmt::format("unknown time zone \"{}\"", name);
  const std::vector<std::string> close = CloseNames(name);
  if (!close.empty())
    message += fmt::format("; did you mean {}?", fmt::join(close, ", "));
  else
    message += " (an IANA name such as Asia/Shanghai, or an offset such as +08:00)";
  return {std::nullopt, message};
}

std::vector<std::string> ZoneNames() {
  std::vector<std::string> names;
  const std::vector<std::string>& all = AllNames();
  for (std::string_view first : kChinaFirst) {
    if (std::binary_search(all.begin(), all.end(), std::string(first))) names.emplace_back(first);
  }
  for (const std::string& name : all) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace yaoyuan
