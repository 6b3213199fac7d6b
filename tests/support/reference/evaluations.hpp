// SPDX-License-Identifier: MIT
// Counting the Sun's apparent-longitude evaluations, for the tests and benchmarks that show
// how few the fast paths need. Linking this library turns the count on (and defines
// YAOYUAN_COUNT_EVALUATIONS for the code that reads it).
#pragma once

#include <cstdint>

namespace yaoyuan {

// How many apparent-longitude evaluations this thread has made (each straightforward
// evaluation counts one, each fast pass one).
std::uint64_t ApparentLongitudeEvaluations();

}  // namespace yaoyuan
