// SPDX-License-Identifier: MIT
// How the library answers: a value, or the reason there is none.
//
// Every function of the library checks its input against the range it states and never
// throws for bad input: it returns a Result without a value, whose `error` says why and whose
// `message` is one line a program can show (in English, naming the input).
//
// Threads: a Result is a plain value, read from any number of threads, changed by one at a time.
#pragma once

#include <optional>
#include <string>

namespace yaoyuan::api {

// Why a call has no answer.
enum class Error {
  kNone,
  kYearOutOfRange,   // the year is outside the range the function states
  kMonthOutOfRange,  // the month is not 1 … 12
  kDayOutOfRange,    // the day is not a day of that month (civil: in the calendar in force;
                     // lunar: not 1 … 30)
  kHourOutOfRange,   // the hour is not 0 … 24
  kUnknownSex,       // the sex is not "男", "女" or ""
  kNoLeapMonth,      // the lunar year has no leap month of that number
  kShortMonth,       // day 30 of a lunar month of 29 days
  kNoCalendar,       // the calendar gives no answer so far from the present
};

template <typename T>
struct Result {
  std::optional<T> value;      // set when the call has an answer
  Error error = Error::kNone;  // why there is none, otherwise
  std::string message;         // one line naming the reason, when value is empty

  bool ok() const { return value.has_value(); }
};

}  // namespace yaoyuan::api
