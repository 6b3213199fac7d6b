// SPDX-License-Identifier: MIT
// The window under load: a thousand OK presses with random inputs, a quarter of them with a
// year text that does not parse. Nothing may crash or pile up: the window keeps the same
// child widgets, each bad year text prints exactly one diagnostic line, and resident memory
// stays flat from the first hundred presses to the last hundred.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/main_form.hpp"
#include "window_support.hpp"

namespace yaoyuan::testing {
namespace {

// Resident memory of this process in KiB (VmRSS of /proc/self/status), or −1.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Whether the first four bytes are a year (an optional sign, then digits only): when they are
// not, a diagnostic line is printed. The window takes the text for a year only when it is no
// longer than that.
bool ParsesAsYear(const std::string& text) {
  const std::string head = text.substr(0, 4);
  std::size_t i = !head.empty() && (head[0] == '+' || head[0] == '-') ? 1 : 0;
  if (i == head.size()) return false;
  for (; i < head.size(); ++i) {
    if (head[i] < '0' || head[i] > '9') return false;
  }
  return true;
}

// A year text: mostly valid years, now and then with letters after them; one in four
// malformed (letters, a cut Chinese character, a bare sign, nothing at all).
std::string RandomYearText(std::mt19937& random) {
  static const std::vector<std::string> kBad = {
      "20a1", "abcd", "", "+", "-", "2０21", "1中", "中国", " 202", "0x10", "1e3", "--12", "\t"};
  const int kind = std::uniform_int_distribution<int>(0, 7)(random);
  if (kind < 2) return kBad[std::uniform_int_distribution<std::size_t>(0, kBad.size() - 1)(random)];
  const int year = std::uniform_int_distribution<int>(-999, 9999)(random);
  std::string text = std::to_string(year);
  if (kind == 2) text += "年abc";
  if (kind == 3 && year > 0 && year < 1000) text = "+" + text;
  return text;
}

TEST(WindowUnderLoad, AThousandPressesWithRandomInputs) {
  constexpr int kPresses = 1000;
  constexpr int kWindow = 100;  // presses averaged at the start and at the end
  const auto form = NewShownForm();
  std::mt19937 random(20211);
  const std::size_t children = ChildWidgets(*form).size();

  long first_sum = 0, last_sum = 0;
  int bad_texts = 0;
  std::string printed;
  std::string last_line_one = S(form->label2->text()).substr(0, S(form->label2->text()).find('\n'));
  {
    StdoutCapture capture;
    for (int press = 0; press < kPresses; ++press) {
      const std::string text = RandomYearText(random);
      const int month = std::uniform_int_distribution<int>(1, 12)(random);
      const int day = std::uniform_int_distribution<int>(1, 31)(random);
      const int hour = std::uniform_int_distribution<int>(0, 24)(random);
      const int sex = std::uniform_int_distribution<int>(-1, 1)(random);
      SetInputs(*form, text, month, day, hour, sex);
      // What the edit holds (invalid bytes would have become U+FFFD) is what the window reads.
      const std::string held = S(form->input->text());
      const bool parses = ParsesAsYear(held);
      const bool whole = held.size() <= 4;
      if (!parses) ++bad_texts;
      PressOk(*form);

      // A bad or too long year text (or a day the calendar skipped) adds the message label
      // and keeps the earlier chart.
      const bool charted = form->message == nullptr;
      if (!parses || !whole) {
        ASSERT_FALSE(charted) << "press " << press << ", year text \"" << text << "\"";
      }
      ASSERT_EQ(ChildWidgets(*form).size(), children + (charted ? 0 : 1))
          << "after press " << press;
      const std::string centre = S(form->label2->text());
      if (charted) {
        // The day spinner holds no more days than the month has.
        const std::string year = std::to_string(std::stoi(held.substr(0, 4)));
        const std::string sex_text = sex == 0 ? "男" : sex == 1 ? "女" : "";
        const std::string line_one = year + "年" + std::to_string(month) + "月" +
                                     std::to_string(form->day->value()) + "日" +
                                     std::to_string(hour) + "点 " + sex_text;
        ASSERT_LE(form->day->value(), day);
        last_line_one = line_one;
      }
      ASSERT_EQ(centre.substr(0, centre.find('\n')), last_line_one)
          << "press " << press << ", year text \"" << text << "\"";
      if (press < kWindow) first_sum += ResidentKiB();
      if (press >= kPresses - kWindow) last_sum += ResidentKiB();
    }
    printed = capture.Finish();
  }

  int lines = 0;
  for (std::size_t at = 0; (at = printed.find("years ", at)) != std::string::npos; ++at)
    ++lines;
  EXPECT_EQ(lines, bad_texts) << "one diagnostic line per bad year text";
  EXPECT_EQ(static_cast<int>(std::count(printed.begin(), printed.end(), '\n')), bad_texts);

  const long first = first_sum / kWindow, last = last_sum / kWindow;
  std::cout << "resident memory: " << first << " KiB over the first hundred presses, " << last
            << " KiB over the last hundred\n";
#if defined(__SANITIZE_ADDRESS__)
  // ASan holds freed memory in quarantine, so its resident size grows without a leak; its
  // leak check at exit is the test there.
#else
  // A leak of one label per press (a few hundred bytes each and its Qt objects) would add
  // well over a megabyte across the 800 presses between the two windows.
  EXPECT_LT(last - first, 1024) << "KiB grown: first " << first << ", last " << last;
#endif
}

}  // namespace
}  // namespace yaoyuan::testing
