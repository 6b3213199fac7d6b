// SPDX-License-Identifier: MIT
// The Model Context Protocol over standard input and output: JSON-RPC 2.0, one message a
// line. LineReader cuts the input into lines of bounded length; Session answers each line;
// Cancellations keeps the requests the client has cancelled. RunServer (cmd_mcp.cpp) ties
// them to the descriptors.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cli/mcp/tools.hpp"

namespace yaoyuan::cli::mcp {

// The protocol revisions the server speaks, the latest first (the TypeScript SDK 1.32's
// SUPPORTED_PROTOCOL_VERSIONS).
inline constexpr std::string_view kProtocolVersions[] = {"2025-11-25", "2025-06-18", "2025-03-26",
                                                         "2024-11-05", "2024-10-07"};

// The longest message read: 1 MiB, its line break not counted.
inline constexpr std::size_t kMaxMessage = std::size_t{1} << 20;

// JSON-RPC 2.0's error codes.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;

enum class LineKind {
  kLine,     // a line, without its line break (a last line without one included)
  kTooLong,  // a line longer than the limit, read and dropped to its line break
  kEnd,      // the end of the input
};

// Lines read in chunks of at most 64 KiB: memory stays bounded by the limit whatever the input.
class LineReader {
 public:
  // read(buffer, size) as read(2): the bytes read, 0 at the end, −1 on an error (the end too).
  using ReadFunction = std::function<long(char*, std::size_t)>;

  LineReader(ReadFunction read, std::size_t maxLine);

  // The next line into `line` (a "\r" before the line break dropped).
  LineKind Next(std::string& line);

  // Whether a whole line has been read and not yet taken: Next then returns without reading.
  bool HasLine() const;

 private:
  ReadFunction read_;
  std::size_t maxLine_;
  std::vector<char> chunk_;
  std::size_t begin_ = 0, end_ = 0;  // the chunk's bytes not yet taken
  bool ended_ = false;
};

// The ids of the requests the client has cancelled (notifications/cancelled), as JSON text:
// noted as the lines are read, taken as the requests are answered (from one thread or two).
class Cancellations {
 public:
  // Notes the request a line cancels, if it is a notifications/cancelled.
  void Note(std::string_view line);
  // Whether the request `id` was cancelled; forgets it.
  bool Take(const std::string& id);

 private:
  // Ids that were never answered (a wrong id, a request answered before its cancellation)
  // are forgotten past this many.
  static constexpr std::size_t kKept = 4096;
  std::mutex mutex_;
  std::unordered_set<std::string> ids_;
  std::deque<std::string> order_;
};

class Session {
 public:
  Session(ToolCatalogue& tools, Cancellations& cancellations);

  // The answer to one message as a line without its line break, or "" when there is none
  // (a notification, a response, a cancelled request).
  std::string Answer(std::string_view line);

  // The answer to a line over kMaxMessage: an invalid request with id null.
  static std::string TooLong();

  // The protocol revision agreed in initialize ("" before).
  const std::string& version() const { return version_; }

 private:
  std::string Initialize(const std::string& id, const nlohmann::json& params);
  std::string CallTool(const std::string& id, const nlohmann::json& params);

  ToolCatalogue& tools_;
  Cancellations& cancellations_;
  std::string version_;
  bool structured_ = true;  // structured content and output schemas (2025-06-18 on)
};

// An error response; `id` is JSON text ("null" when the request's id is unknown).
std::string ErrorResponse(const std::string& id, int code, std::string_view message);

}  // namespace yaoyuan::cli::mcp
