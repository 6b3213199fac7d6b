// SPDX-License-Identifier: MIT
// The MCP server's parts in this process: the line framing, the answers to JSON-RPC messages,
// cancellations, the command lines the tools build, and the commands run again and again in
// one process with their output kept.
#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/mcp/captured_run.hpp"
#include "cli/mcp/session.hpp"
#include "cli/mcp/tools.hpp"
#include "cli/run_cli.hpp"

namespace yaoyuan::cli::mcp {
namespace {

// ---- LineReader ----------------------------------------------------------------------------

// Feeds `input` to a LineReader in pieces of `piece` bytes and returns what it gives, the
// end included: "L:text", "LONG" or "END".
std::vector<std::string> Lines(const std::string& input, std::size_t piece, std::size_t maxLine) {
  // The callback and this function share `at`. Once the input is used up the minimum is 0, so the
  // callback returns 0, and the reader has to take that as the end of the input.
  std::size_t at = 0;
  LineReader reader(
      [&](char* buffer, std::size_t size) -> long {
        const std::size_t n = std::min({size, piece, input.size() - at});
        std::memcpy(buffer, input.data() + at, n);
        at += n;
        return static_cast<long>(n);
      },
      maxLine);
  std::vector<std::string> got;
  // One string serves every call, so Next has to replace its content and not add to it: for
  // "ab\ncd\n" an appending reader would give "L:ab" and then "L:abcd".
  std::string line;
  for (;;) {
    const LineKind kind = reader.Next(line);
    if (kind == LineKind::kEnd) break;
    got.push_back(kind == LineKind::kLine ? "L:" + line : "LONG");
    // Checked after a too-long line as well as after a good one: the caller's string may hold one
    // byte more than the limit, but not the rest of an overlong line.
    EXPECT_LE(line.size(), maxLine + 1);
  }
  got.push_back("END");
  // The end stays the end.
  EXPECT_EQ(reader.Next(line), LineKind::kEnd);
  return got;
}

struct FramingCase {
  const char* what;
  std::string input;
  std::vector<std::string> lines;  // with a limit of 8 bytes a line
};

// The lines with a NUL byte pass their length, because a std::string made from a bare literal
// stops at the first NUL. "a\0b\n" is 4 bytes, and the expected "L:a\0b" is 5. A CR counts neither
// as text nor towards the limit when it stands right before the LF, which is why 8 characters and
// CR LF still fit a limit of 8.
const FramingCase kFraming[] = {
    {"nothing", "", {"END"}},
    {"two lines", "ab\ncd\n", {"L:ab", "L:cd", "END"}},
    {"a last line without its break", "ab\ncd", {"L:ab", "L:cd", "END"}},
    {"empty lines are lines", "\n\n", {"L:", "L:", "END"}},
    {"CR LF", "ab\r\ncd\r\n", {"L:ab", "L:cd", "END"}},
    {"a CR inside stays", "a\rb\n", {"L:a\rb", "END"}},
    {"exactly the limit", "12345678\n", {"L:12345678", "END"}},
    {"the limit and a CR", "12345678\r\n", {"L:12345678", "END"}},
    {"one byte over", "123456789\nok\n", {"LONG", "L:ok", "END"}},
    {"far over, then lines", std::string(1000, 'x') + "\nok\n\n", {"LONG", "L:ok", "L:", "END"}},
    {"over at the end of the input", "ok\n" + std::string(50, 'x'), {"L:ok", "LONG", "END"}},
    {"NUL bytes are bytes", std::string("a\0b\n", 4), {std::string("L:a\0b", 5), "END"}},
};

TEST(McpLineReader, CutsLinesAtTheLimitWhateverTheReadsReturn) {
  for (const FramingCase& c : kFraming) {
    // Reads of 1 byte part each CR from its LF and end at each possible place in a line. Reads of
    // 65536 can bring several lines at once, so the reader has to keep what follows the first
    // break for the next call.
    for (std::size_t piece : {1, 2, 3, 7, 64, 1 << 16}) {
      EXPECT_EQ(Lines(c.input, piece, 8), c.lines) << c.what << ", read " << piece << " at a time";
    }
  }
}

TEST(McpLineReader, AHugeLineNeverGrowsTheBufferPastTheLimit) {
  const std::size_t limit = 1 << 20;
  std::size_t fed = 0;
  // 64 MiB in one line against a limit of 1 MiB. The bytes are made as they are asked for, so the
  // test itself holds no such line.
  const std::size_t total = std::size_t{64} << 20;
  LineReader reader(
      [&](char* buffer, std::size_t size) -> long {
        if (fed >= total) return 0;
        const std::size_t n = std::min(size, total - fed);
        // In the last piece the whole buffer first becomes line breaks, then all but its final
        // byte become x: with n = 4, "\n\n\n\n" turns into "xxx\n". The input thus has a single
        // break, as its very last byte, and nothing follows the overlong line but the end.
        std::memset(buffer, fed + n == total ? '\n' : 'x', n);
        if (fed + n == total) std::memset(buffer, 'x', n - 1);
        fed += n;
        return static_cast<long>(n);
      },
      limit);
  std::string line;
  EXPECT_EQ(reader.Next(line), LineKind::kTooLong);
  // Capacity is measured, not size, since a string that was filled and then cleared still keeps
  // its memory. The bound is twice limit + 1, which leaves room for a string that doubles as it
  // grows: about 2 MiB here, where storing the whole line would take 64.
  EXPECT_LE(line.capacity(), 2 * limit + 2);
  EXPECT_EQ(reader.Next(line), LineKind::kEnd);
}

// ---- Session -------------------------------------------------------------------------------

class McpSession : public ::testing::Test {
 protected:
  // An empty answer means that the session sends nothing, and it becomes a JSON null here. Any
  // other text has to be valid JSON, because parse throws otherwise and the test fails.
  nlohmann::json Answer(const std::string& line) {
    const std::string answer = session_.Answer(line);
    return answer.empty() ? nlohmann::json() : nlohmann::json::parse(answer);
  }

  // The order of these members matters: session_ is built from the two above it, and members are
  // initialised in the order of their declaration. The tests call Note on cancellations_ directly,
  // and session_ sees the effect.
  ToolCatalogue tools_{ToolSettings{}};
  Cancellations cancellations_;
  Session session_{tools_, cancellations_};
};

TEST_F(McpSession, EchoesEveryIdAsItCame) {
  // Each entry is JSON source text, pasted unquoted into the request. The two largest are 2^63 − 1
  // and 2^64 − 1: an id that went through a double would come back as 9223372036854775808 instead
  // of 9223372036854775807.
  const char* const ids[] = {"0",  "-1", "9223372036854775807", "18446744073709551615",
                             "\"\"", "\"曜垣\"", "\"a\\\"b\\\\c\\u0000\"", "\"\\ud83d\\ude00\""};
  for (const char* id : ids) {
    const nlohmann::json answer =
        Answer(std::string(R"({"jsonrpc":"2.0","method":"ping","id":)") + id + "}");
    // Both sides are compared as parsed values, so the answer may spell an escaped character in
    // another way as long as the id is the same.
    EXPECT_EQ(answer["id"], nlohmann::json::parse(id)) << id;
    EXPECT_EQ(answer["result"], nlohmann::json::object()) << id;
  }
}

TEST_F(McpSession, ACancelledRequestIsNotAnswered) {
  const std::string cancel =
      R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":"r1"}})";
  // Note records the id, and the first request that carries it uses the mark up. That is why the
  // first ping below gets no answer and the second one does.
  cancellations_.Note(cancel);
  EXPECT_EQ(session_.Answer(cancel), "");  // a notification: no answer of its own
  EXPECT_EQ(session_.Answer(R"({"jsonrpc":"2.0","id":"r1","method":"ping"})"), "");
  // Cancelled once: the same id later (a client that reuses ids) is answered.
  EXPECT_NE(session_.Answer(R"({"jsonrpc":"2.0","id":"r1","method":"ping"})"), "");
  // The id 1 and the id "1" are two ids.
  cancellations_.Note(
      R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":1}})");
  EXPECT_NE(session_.Answer(R"({"jsonrpc":"2.0","id":"1","method":"ping"})"), "");
  // The ping with the string id before this one did not use up the mark of the number 1, so this
  // request is still dropped.
  EXPECT_EQ(session_.Answer(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"), "");
}

TEST(McpCancellations, KeepABoundedNumberOfIds) {
  Cancellations cancellations;
  const auto cancel = [](int id) {
    return R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":)" +
           std::to_string(id) + "}}";
  };
  for (int id = 0; id < 10000; ++id)
    cancellations.Note(cancel(id));
  // Take tells whether an id is marked and removes the mark, so a second Take of 9999 fails. When
  // the store is full the newest ids have to survive, as those are the ones whose requests may
  // still be waiting.
  EXPECT_FALSE(cancellations.Take("0"));  // forgotten long ago
  EXPECT_TRUE(cancellations.Take("9999"));
  EXPECT_FALSE(cancellations.Take("9999"));
  // What only looks like a cancellation is none.
  cancellations.Note(R"({"jsonrpc":"2.0","method":"ping","params":{"requestId":5,"x":"notifications/cancelled"}})");
  // This one has an id of its own, which in JSON-RPC makes it a request and not a notification, so
  // it leaves no mark.
  cancellations.Note(R"({"jsonrpc":"2.0","id":6,"method":"notifications/cancelled","params":{"requestId":6}})");
  EXPECT_FALSE(cancellations.Take("5"));
  EXPECT_FALSE(cancellations.Take("6"));
}

// ---- the command lines of the tools --------------------------------------------------------

struct LineCase {
  const char* tool;
  const char* arguments;
  std::vector<std::string> words;  // empty: refused
};

// Options stand before "--" and typed values after it, so that a year of -500 or a sex of "--json"
// is read as a value and not as an option. A false flag and a null add no word, and the order of
// the options is not that of the JSON keys. Keys such as json, batch and png are refused for
// cast_chart, not passed on.
const LineCase kLines[] = {
    {"cast_chart", R"({"year":1990,"month":5,"day":17,"time":14})",
     {"chart", "--", "1990", "5", "17", "14"}},
    {"cast_chart", R"({"year":-500,"month":5,"day":17,"time":"14:30","sex":"男"})",
     {"chart", "--", "-500", "5", "17", "14:30", "男"}},
    {"cast_chart",
     R"({"year":1990,"month":5,"day":17,"time":14,"longitude":121.5,"tz":"-05:00","lunar":true,"leap":false,"year_reading":2024,"zi":null})",
     {"chart", "--lunar", "--year=2024", "--tz=-05:00", "--longitude=121.5", "--", "1990", "5",
      "17", "14"}},
    {"cast_chart", R"({"year":1990,"month":5,"day":17,"time":14,"lang":"zh-Hant"})",
     {"chart", "--script=hant", "--", "1990", "5", "17", "14"}},
    {"cast_chart", R"({"year":1990,"month":5,"day":17,"time":14,"sex":"--json"})",
     {"chart", "--", "1990", "5", "17", "14", "--json"}},
    {"solar_terms", R"({"year":"2024"})", {"terms", "--", "2024"}},
    {"book_search", R"({"search":"张"})", {"book", "--read-only", "list", "--search=张", "--"}},
    {"book_show", R"({"entry":"7","year_reading":2020})",
     {"book", "--read-only", "show", "7", "--year=2020"}},
    // A later positional without an earlier one, and values of the wrong type.
    {"cast_chart", R"({"year":1990,"month":5,"day":17})", {}},
    {"lunar_date", R"({"year":2024,"day":1})", {}},
    {"cast_chart", R"({"year":1990,"month":5,"day":17,"time":true})", {}},
    {"cast_chart", R"({"year":[1990],"month":5,"day":17,"time":14})", {}},
    {"cast_chart", R"({"year":1990,"month":5,"day":17,"time":14,"lunar":1})", {}},
    {"cast_chart", R"({"year":1990,"month":5,"day":17,"time":14,"json":true})", {}},
    {"cast_chart", R"({"year":1990,"month":5,"day":17,"time":14,"batch":"/etc/passwd"})", {}},
    {"cast_chart", R"({"year":1990,"month":5,"day":17,"time":14,"png":"/tmp/x.png"})", {}},
};

TEST(McpTools, BuildTheCommandLineOfACall) {
  ToolCatalogue tools({});
  for (const LineCase& c : kLines) {
    std::string refusal;
    // `refusal` is filled by the call and stays empty when the arguments are accepted. For a
    // refused call just the presence of a reason is checked, not its wording.
    const std::vector<std::string> words =
        tools.CommandLine(c.tool, nlohmann::json::parse(c.arguments), refusal);
    if (c.words.empty()) {
      EXPECT_NE(refusal, "") << c.tool << " " << c.arguments;
    } else {
      EXPECT_EQ(refusal, "") << c.tool << " " << c.arguments;
      EXPECT_EQ(words, c.words) << c.tool << " " << c.arguments;
    }
  }
}

// Options as a subcommand may define them, each read as the schema shows it.
TEST(McpTools, ReadEachArgumentFromItsOption) {
  // The app owns the options that the cases point to, so it has to outlive them. It never parses
  // anything, which is why many options can share the one variable `text`.
  CLI::App app;
  std::string text;
  std::vector<std::string> texts;
  bool flag = false;
  struct Case {
    CLI::Option* option;
    const char* name;
    ValueKind kind;
    std::vector<std::string> choices;
  };
  // Choices come from several places: the set of a membership check, the keys of a transformer's
  // map (fast and slow, not 1 and 2), or a type name with bars such as "mean|true". The bar in the
  // name "ID|NAME" gives none. Names change too: --solar-time becomes solar_time, and HOUR becomes
  // time.
  const Case cases[] = {
      {app.add_option("--side", text)->check(CLI::IsMember({"north", "south"})), "side",
       ValueKind::kString, {"north", "south"}},
      {app.add_option("--mode", text)->transform(CLI::CheckedTransformer(
           std::map<std::string, int>{{"fast", 1}, {"slow", 2}})),
       "mode", ValueKind::kString, {"fast", "slow"}},
      {app.add_option("--solar-time", text)->type_name("mean|true"), "solar_time",
       ValueKind::kString, {"mean", "true"}},
      {app.add_option("--count", text)->type_name("N"), "count", ValueKind::kInteger, {}},
      {app.add_option("HOUR", text)->type_name("HOUR[:MIN]"), "time",
       ValueKind::kIntegerOrString, {}},
      {app.add_option("ID|NAME", text), "entry", ValueKind::kString, {}},
      {app.add_option("--longitude", text)->type_name("L"), "longitude",
       ValueKind::kNumberOrString, {}},
      {app.add_option("--tag", texts)->type_name("TAG"), "tag", ValueKind::kStrings, {}},
      {app.add_flag("--lunar", flag), "lunar", ValueKind::kBoolean, {}},
      {app.add_option("SEX", text)->type_name("SEX"), "sex", ValueKind::kString, {"男", "女"}},
  };
  for (const Case& c : cases) {
    const Argument a = ArgumentOf(*c.option);
    EXPECT_EQ(a.name, c.name) << c.option->get_name();
    EXPECT_EQ(a.kind, c.kind) << c.option->get_name();
    EXPECT_EQ(a.choices, c.choices) << c.option->get_name();
  }
}

TEST(McpTools, BookAddOnlyWhenWritesAreAllowed) {
  // With default settings the tool is absent from the catalogue altogether; the first setting has
  // to be true for it to appear.
  EXPECT_FALSE(ToolCatalogue({}).Has("book_add"));
  EXPECT_TRUE(ToolCatalogue({true, "", {}}).Has("book_add"));
}

// RFC 4648, section 10.
TEST(McpTools, Base64OfTheStandardsVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, encoded] : vectors)
    EXPECT_EQ(Base64(bytes), encoded) << bytes;
  // The length is given because the last byte is NUL. The 24 bits split into 63, 63, 56 and 0,
  // which are "//4A" in the standard alphabet; bytes above 0x7f must not be sign-extended on the
  // way.
  EXPECT_EQ(Base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

// ---- the commands in this process ----------------------------------------------------------

// Runs inside this process, one after another, give what the program gives as a process:
// no state of one run is left for the next, a failure included.
TEST(McpCapturedRun, IsTheProgramsOwnRunEveryTime) {
  // The first command comes back near the end, after runs that chose another script or failed on
  // an unknown option, so a setting left behind by one of them would show as a difference.
  const std::vector<std::vector<std::string>> commands = {
      {"chart", "--json", "1990", "5", "17", "14:30", "男", "--tz=Asia/Shanghai"},
      {"chart", "1990", "2", "30", "14"},
      {"chart", "--list", "--script=hant", "1990", "5", "17", "14"},
      {"chart", "--tz=Nowhere/City", "1990", "5", "17", "14"},
      {"terms", "--json", "2024"},
      {"chart", "--bogus"},
      {"lunar", "2024", "2", "10"},
      {"chart", "--json", "1990", "5", "17", "14:30", "男", "--tz=Asia/Shanghai"},
      {"pillars", "--help"},
  };
  // The second round starts right after the help run and repeats each command in a process that
  // has already run them all once.
  for (int round = 0; round < 2; ++round) {
    for (const auto& args : commands) {
      const testing::CliRun program = testing::RunCli(args);
      const CapturedRun inside = RunCaptured(args);
      // Status, output and errors are compared one by one, so a message that moved from one stream
      // to the other would be noticed.
      EXPECT_EQ(inside.status, program.status) << testing::JoinArgs(args);
      EXPECT_EQ(inside.out, program.out) << testing::JoinArgs(args);
      EXPECT_EQ(inside.errors, program.err) << testing::JoinArgs(args);
    }
  }
}

}  // namespace
}  // namespace yaoyuan::cli::mcp
