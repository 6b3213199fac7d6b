// SPDX-License-Identifier: MIT
// The generated Traditional table of the vocabulary (internal to the text layer).
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <span>
#include <string_view>

namespace yaoyuan::text {

struct ScriptPair {
  std::string_view hans;  // Simplified, as text/names.hpp writes it
  std::string_view hant;  // Traditional
};

// One character in both scripts, each as UTF-8 (at most four bytes) ending in a NUL. A table
// of these holds no addresses, so the program's loader has nothing to relocate in it.
struct CharacterPair {
  char hans[5];
  char hant[5];
};

// Every character and word of the vocabulary whose Traditional form differs (hant_table.cpp).
extern const std::span<const ScriptPair> kHantPairs;
// Every other Simplified character OpenCC's character table changes, with its first
// (customary) Traditional form: unreviewed, for texts outside the vocabulary.
extern const std::span<const CharacterPair> kHantFallback;

}  // namespace yaoyuan::text
