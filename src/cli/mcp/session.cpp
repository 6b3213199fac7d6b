// SPDX-License-Identifier: MIT
#include "cli/mcp/session.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "cli/json_writer.hpp"
#include "cli/mcp/json_value.hpp"

namespace yaoyuan::cli::mcp {

// ---- lines ---------------------------------------------------------------------------------

LineReader::LineReader(ReadFunction read, std::size_t maxLine)
    : read_(std::move(read)), maxLine_(maxLine), chunk_(std::size_t{64} << 10) {}

// Runs until a line break, the limit or the end of the input settles the line. A chunk can hold
// several lines, or a line can span several chunks, so begin_ and end_ outlive the call and the
// next one goes on where this one stopped. `line` is to be used only when the result is kLine.
LineKind LineReader::Next(std::string& line) {
  line.clear();
  bool tooLong = false;
  bool started = false;  // some byte of this line has been read
  for (;;) {
    if (begin_ == end_) {
      if (ended_) {
        if (tooLong) return LineKind::kTooLong;
        return started ? LineKind::kLine : LineKind::kEnd;
      }
      const long n = read_(chunk_.data(), chunk_.size());
      // A signal that interrupts the read is not the end of the input: the read is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // The loop goes round once more instead of returning here, so that bytes of a last line
        // without a line break are still handed out. The call after that finds nothing started and
        // returns kEnd, without reading again.
        ended_ = true;
        continue;
      }
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    const char* start = chunk_.data() + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    // The bytes of this line in the chunk: up to the line break, or the rest of the chunk when the
    // line goes on in the next.
    const std::size_t taken = newline != nullptr ? static_cast<std::size_t>(newline - start)
                                                 : end_ - begin_;
    started = true;
    if (!tooLong) {
      // With a limit of 4, "abcd\r" has 5 bytes and is kept until its "\r" is dropped, while
      // "abcde" passes here too and is caught by the second check at the line break. Six bytes are
      // given up at once.
      if (line.size() + taken > maxLine_ + 1) {  // + 1: room for a "\r"
        tooLong = true;
        // What was gathered is let go and later bytes are skipped, but the loop still runs to the
        // line break, so that the next call starts at a new message and not in the middle of this
        // one.
        line.clear();
      } else {
        line.append(start, taken);
      }
    }
    begin_ += taken + (newline != nullptr ? 1 : 0);
    if (newline != nullptr) {
      if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
      if (!tooLong && line.size() > maxLine_) tooLong = true;
      return tooLong ? LineKind::kTooLong : LineKind::kLine;
    }
  }
}

// Looks only at the bytes left in the chunk. That is enough, because Next does not return with a
// line half taken unless the input has ended.
bool LineReader::HasLine() const {
  return begin_ < end_ && std::memchr(chunk_.data() + begin_, '\n', end_ - begin_) != nullptr;
}

// ---- cancellations -------------------------------------------------------------------------

void Cancellations::Note(std::string_view line) {
  // Most lines are no cancellation: those are not parsed here.
  if (line.find("notifications/cancelled") == std::string_view::npos) return;
  // With exceptions off, a text that is not JSON gives a discarded value, which fails the
  // is_object test below.
  const nlohmann::json message = nlohmann::json::parse(line, nullptr, false);
  if (!message.is_object() || message.value("method", nlohmann::json()) != "notifications/cancelled" ||
      message.contains("id")) {
    return;
  }
  const auto params = message.find("params");
  if (params == message.end() || !params->is_object()) return;
  const auto id = params->find("requestId");
  // The kinds of id that Session::Answer accepts; an id of another kind could match no request
  // that is run.
  if (id == params->end() || !(id->is_string() || id->is_number_integer())) return;
  const std::lock_guard lock(mutex_);
  // The id is kept as its JSON text, so the number 7 (7) and the string "7" (with its quotes) stay
  // two ids, just as Answer writes them. An id noted twice is queued once, which keeps ids_ and
  // order_ holding the same elements.
  if (!ids_.insert(id->dump()).second) return;
  order_.push_back(id->dump());
  // The oldest id makes room, so a client that cancels unknown requests cannot make the set grow
  // without end.
  if (order_.size() > kKept) {
    ids_.erase(order_.front());
    order_.pop_front();
  }
}

// The id leaves both containers under one lock; left in order_, it would later push out a fresh
// note of the same id. The search is linear, over at most kKept entries.
bool Cancellations::Take(const std::string& id) {
  const std::lock_guard lock(mutex_);
  if (ids_.erase(id) == 0) return false;
  order_.erase(std::find(order_.begin(), order_.end(), id));
  return true;
}

// ---- messages ------------------------------------------------------------------------------

namespace {

// {"jsonrpc":"2.0","id":…, then the caller's member, then "}".
JsonWriter& BeginResponse(JsonWriter& json, const std::string& id) {
  // `id` is JSON text already, quotes included for a string, hence Raw. The object is left open:
  // the caller adds "result" or "error" and closes it.
  return json.BeginObject().Member("jsonrpc", "2.0").Key("id").Raw(id);
}

std::string EmptyResult(const std::string& id) {
  std::string out;
  JsonWriter json(out);
  BeginResponse(json, id).Key("result").BeginObject().EndObject().EndObject();
  return out;
}

constexpr std::string_view kInstructions =
    "曜垣 Yaoyuan casts Zi Wei Dou Shu (紫微斗数) charts from astronomy. Give a birth as "
    "year, month, day and time (a whole hour or \"HH:MM\") of Beijing civil time, or of the "
    "zone named by tz; add longitude for the local solar time. Every result is computed: "
    "quote it, never guess one. A tool result with isError carries the one-line reason; "
    "correct the argument it names and call again.";

}  // namespace

std::string ErrorResponse(const std::string& id, int code, std::string_view message) {
  std::string out;
  JsonWriter json(out);
  BeginResponse(json, id)
      .Key("error")
      .BeginObject()
      .Member("code", code)
      .Member("message", message)
      .EndObject()
      .EndObject();
  return out;
}

// The line was dropped before it could be parsed, so its id is unknown and the answer carries
// null.
std::string Session::TooLong() {
  return ErrorResponse("null", kInvalidRequest,
                       "Invalid Request: a message longer than 1 MiB is not read");
}

Session::Session(ToolCatalogue& tools, Cancellations& cancellations)
    : tools_(tools), cancellations_(cancellations) {}

// The checks run from the outside in: JSON, object, id, version, method, params. The id is settled
// as early as possible so that the later errors can name the request they answer. An empty string
// tells the caller to write nothing.
std::string Session::Answer(std::string_view line) {
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return "";
  const nlohmann::json message = nlohmann::json::parse(line, nullptr, false);
  if (message.is_discarded()) return ErrorResponse("null", kParseError, "Parse error");
  if (!message.is_object()) {
    return ErrorResponse("null", kInvalidRequest,
                         message.is_array() ? "Invalid Request: batches are not supported"
                                            : "Invalid Request: expected a JSON-RPC object");
  }
  const auto idField = message.find("id");
  const bool request = idField != message.end();
  if (request && !(idField->is_string() || idField->is_number_integer())) {
    return ErrorResponse("null", kInvalidRequest,
                         "Invalid Request: the id must be a string or an integer");
  }
  const std::string id = request ? idField->dump() : "null";
  // A missing member reads as null, which differs from "2.0", so it is refused like a wrong
  // version.
  if (message.value("jsonrpc", nlohmann::json()) != "2.0") {
    return ErrorResponse(id, kInvalidRequest, "Invalid Request: jsonrpc must be \"2.0\"");
  }
  const auto method = message.find("method");
  if (method == message.end()) {
    // A response to the client's own request: the server sends none, so it is dropped.
    if (request && (message.contains("result") || message.contains("error"))) return "";
    return ErrorResponse(id, kInvalidRequest, "Invalid Request: no method");
  }
  if (!method->is_string()) {
    return ErrorResponse(id, kInvalidRequest, "Invalid Request: the method must be a string");
  }
  const auto paramsField = message.find("params");
  const nlohmann::json params =
      paramsField == message.end() ? nlohmann::json::object() : *paramsField;
  // Notifications: initialized and cancelled need nothing here (Cancellations has noted the
  // cancelled request as the line was read); others are ignored, as JSON-RPC asks.
  if (!request) return "";
  if (!params.is_object()) {
    return ErrorResponse(id, kInvalidParams, "Invalid params: params must be an object");
  }
  // Asked before the dispatch, so that a request cancelled while it waited in the queue is not run
  // at all. Taking the id also frees it for a later request.
  if (cancellations_.Take(id)) return "";
  const std::string& name = method->get_ref<const std::string&>();
  // What the catalogue throws, for instance when no folder for pictures can be made, becomes an
  // error answer to this request instead of ending the session.
  try {
    if (name == "initialize") return Initialize(id, params);
    if (name == "ping") return EmptyResult(id);
    if (name == "tools/list") {
      std::string out;
      JsonWriter json(out);
      BeginResponse(json, id).Key("result").BeginObject().Key("tools");
      tools_.WriteList(json, structured_);
      json.EndObject().EndObject();
      return out;
    }
    if (name == "tools/call") {
      std::string answer = CallTool(id, params);
      // Cancelled while it ran: the client has stopped waiting for it.
      if (cancellations_.Take(id)) return "";
      return answer;
    }
  } catch (const std::exception& e) {
    return ErrorResponse(id, kInternalError, std::string("Internal error: ") + e.what());
  }
  return ErrorResponse(id, kMethodNotFound, "Method not found: " + name);
}

std::string Session::Initialize(const std::string& id, const nlohmann::json& params) {
  const auto asked = params.find("protocolVersion");
  if (asked == params.end() || !asked->is_string()) {
    return ErrorResponse(id, kInvalidParams, "Invalid params: protocolVersion is required");
  }
  // The revision asked for when the server speaks it, else the latest (the client then
  // decides whether it can go on).
  version_ = std::string(kProtocolVersions[0]);
  // An unknown revision such as "2023-01-01" matches none and leaves the first entry,
  // "2025-11-25", which is why kProtocolVersions must keep the latest first.
  for (std::string_view v : kProtocolVersions) {
    if (*asked == v) version_ = std::string(v);
  }
  // Structured results came with 2025-06-18; the dates compare as text.
  structured_ = version_ >= "2025-06-18";
  std::string out;
  JsonWriter json(out);
  BeginResponse(json, id).Key("result").BeginObject();
  json.Member("protocolVersion", version_);
  json.Key("capabilities").BeginObject();
  json.Key("tools").BeginObject().Member("listChanged", false).EndObject();
  json.EndObject();
  json.Key("serverInfo").BeginObject();
  json.Member("name", "yaoyuan");
  if (structured_) json.Member("title", "曜垣 Yaoyuan");
  json.Member("version", YAOYUAN_VERSION);
  json.EndObject();
  json.Member("instructions", kInstructions);
  json.EndObject().EndObject();
  return out;
}

// Two kinds of failure are kept apart. A call that is malformed or names an unknown tool is a
// JSON-RPC error; a refused value or a failed command is an ordinary result with isError true,
// whose text the model can read and act on.
std::string Session::CallTool(const std::string& id, const nlohmann::json& params) {
  const auto name = params.find("name");
  if (name == params.end() || !name->is_string()) {
    return ErrorResponse(id, kInvalidParams, "Invalid params: name must be a tool's name");
  }
  // Must come before Call, which throws for a name the catalogue lacks and would turn a client's
  // slip into an internal error.
  if (!tools_.Has(name->get_ref<const std::string&>())) {
    return ErrorResponse(id, kInvalidParams, "Unknown tool: " + name->get<std::string>());
  }
  const auto arguments = params.find("arguments");
  // Left-out arguments become null, which the catalogue takes as a call without arguments.
  const nlohmann::json args = arguments == params.end() ? nlohmann::json() : *arguments;
  if (!args.is_null() && !args.is_object()) {
    return ErrorResponse(id, kInvalidParams, "Invalid params: arguments must be an object");
  }
  const ToolResult result = tools_.Call(name->get_ref<const std::string&>(), args);
  std::string out;
  JsonWriter json(out);
  BeginResponse(json, id).Key("result").BeginObject();
  json.Key("content").BeginArray();
  json.BeginObject().Member("type", "text").Member("text", result.text).EndObject();
  if (!result.png.empty()) {
    json.BeginObject()
        .Member("type", "image")
        .Member("data", Base64(result.png))
        .Member("mimeType", "image/png")
        .EndObject();
  }
  json.EndArray();
  // Left out for a failed call, whose structured text is empty, and for clients of older
  // revisions. The text is JSON already and is copied as it stands.
  if (structured_ && !result.structured.empty()) json.Key("structuredContent").Raw(result.structured);
  json.Member("isError", result.isError);
  json.EndObject().EndObject();
  return out;
}

}  // namespace yaoyuan::cli::mcp
