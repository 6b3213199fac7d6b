// SPDX-License-Identifier: MIT
// yaoyuan-cli book …: the chart book, the people a practitioner keeps.
//   book add NAME YEAR MONTH DAY HOUR[:MIN] [SEX] [--lunar [--leap]] [--place P] [--tz Z]
//            [--longitude L] [--solar-time M] [--fold F] [--zi Z] [--note TEXT] [--tag T …]
//   book list [--tag T] [--search TEXT] [--json]
//   book show ID|NAME [chart options]
//   book edit ID [--name N] [--date Y M D] [--time T] [--sex S] [--lunar|--civil] [--tz Z] …
//   book rm ID
//   book export [--format json|csv] [FILE]
//   book import [--new-ids] FILE
//   book check
// Every command takes --book FILE (default $XDG_DATA_HOME/yaoyuan/charts.sqlite) and the
// reading ones --read-only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "book/book.hpp"
#include "book/exchange.hpp"
#include "cli/birth_options.hpp"
#include "cli/book_chart.hpp"
#include "cli/common.hpp"
#include "cli/json_writer.hpp"
#include "cli/output.hpp"
#include "cli/place_option.hpp"
#include "cli/shared_options.hpp"
#include "files/whole_file.hpp"

namespace yaoyuan::cli {

namespace {

using book::Book;
using book::BookError;
using book::Entry;
using book::Failure;

// Holds the options given on book itself. AddBookCommand makes one instance and each subcommand's
// callback captures it by shared pointer, so the values are read only when a callback runs, after
// parsing has filled them in.
struct BookArgs {
  // Empty stands for the default book. OpenForWriting also tests this to decide whether folders
  // may be created.
  std::string file;
  // Makes OpenForWriting refuse the command, and makes OpenForReading open the file with read-only
  // access.
  bool read_only = false;
};

// A failure of the book: bad input (a foreign file, a newer schema, no such entry) exits with
// 2 like any bad input; a failure of the machine or of the book's file (busy, disk full,
// read-only storage, damaged pages, no ID left) with 1, as BookExitStatus() tells the user.
[[noreturn]] void Report(const BookError& error) {
  // Both branches throw, which is what lets callers end a catch block with Report and no return
  // value. A failure kind added later lands in the default branch and exits with 1 until it is
  // listed here.
  switch (error.failure) {
    case Failure::kBadFile:
    case Failure::kNewerSchema:
    case Failure::kNotFound:
    case Failure::kConflict:
      throw UsageError(error.what());
    default:
      std::cerr << "yaoyuan-cli: " << error.what() << '\n';
      // ExitStatus is given just the number, so the message has to reach standard error before
      // this throw.
      throw ExitStatus{1};
  }
}

// Past this an import is refused while it is read, so that an endless stream (a device, a
// pipe) ends with a message rather than with the memory exhausted. Ten thousand entries of
// full notes fill a tenth of it.
constexpr std::size_t kMaxImportBytes = std::size_t{64} << 20;
constexpr std::string_view kMaxImportText = "64 MiB";

std::string BookExitStatus() {
  return "The book's own refusals: 1 for a book that is busy, cannot be written (read-only "
         "storage or a full disk), is damaged or has no ID left to give; 2 for a file that is "
         "not a chart book, a book of a newer yaoyuan to be changed, no such entry, or an "
         "import file with a bad row or of more than " +
         std::string(kMaxImportText) + ".";
}

std::string BookPath(const BookArgs& args) {
  std::string path;
  try {
    path = args.file.empty() ? book::DefaultBookPath() : args.file;
  } catch (const BookError& e) {
    Report(e);
  }
  // SQLite follows the book's links itself, where the kernel's guard of shared folders does
  // not apply.
  if (const files::WriteResult checked = files::CheckLinks(path);
      checked.error == files::WriteError::kForeignLink) {
    throw SystemFailure("cannot open the book " + QuoteArg(path) + ": " + checked.message);
  }
  return path;
}

// stat follows symbolic links, so a link whose target is gone counts as no book.
bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Creates the folders of the default book (private to the user, as the data of clients).
void MakeFolders(const std::string& path) {
  // The search starts at 1 so that the leading slash of an absolute path does not yield an empty
  // folder name. For /home/a/charts.sqlite the loop tries /home and then /home/a; the last
  // component, having no slash after it, is left for Book::Open.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    // EEXIST is the usual answer for the upper folders and is passed over. A folder that already
    // exists keeps the mode it has; 0700 applies to the new ones.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      std::cerr << "yaoyuan-cli: cannot create the folder " << QuoteArg(folder) << ": "
                << std::strerror(errno) << '\n';
      throw ExitStatus{1};
    }
  }
}

// The book to change.
Book OpenForWriting(const BookArgs& args, std::string_view command) {
  if (args.read_only) {
    throw UsageError("--read-only: book " + std::string(command) + " changes the book");
  }
  const std::string path = BookPath(args);
  try {
    if (args.file.empty()) MakeFolders(path);
    Book opened = Book::Open(path, book::Access::kReadWrite);
    opened.RequireWritable();
    return opened;
  } catch (const BookError& e) {
    Report(e);
  }
}

// The book to read, or nothing when it does not exist yet (an empty book).
std::optional<Book> OpenForReading(const BookArgs& args) {
  const std::string path = BookPath(args);
  // Returning before Open keeps a reading command from touching a path where nothing exists yet.
  // Callers must treat nullopt as a book with no entries.
  if (!Exists(path)) return std::nullopt;
  try {
    return Book::Open(path, args.read_only ? book::Access::kReadOnly : book::Access::kReadWrite);
  } catch (const BookError& e) {
    Report(e);
  }
}

using book::EntryLine;

// What goes to standard output, with what a terminal would act on or hide escaped when it is
// one (a shared book must not drive the reader's terminal); to a pipe or a file, as it is.
// Escapes are also JSON's, so a JSON text stays the same JSON.
std::string Shown(std::string text) {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal ? book::TerminalText(text) : text;
}

// Dumps on one line with the characters unescaped. The replace handler puts U+FFFD in place of
// invalid UTF-8, where the library's default handler would throw in the middle of the output.
std::string Dump(const nlohmann::ordered_json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// EntryDocument stamps kJsonSchema on each exported object. The build stops if the two constants
// drift apart.
static_assert(book::kEntrySchema == kJsonSchema, "import reads what export writes");

// An entry as a JSON document: its object with "schema" first.
std::string EntryDocument(const Entry& e) {
  // The insertion at position 1 relies on the text starting with the opening brace and holding at
  // least one member, because the inserted part ends in a comma. For example {"id":7} becomes
  // {"schema":"…","id":7}.
  std::string text = book::EntryJsonText(e);
  text.insert(1, "\"schema\":\"" + std::string(kJsonSchema) + "\",");
  return text;
}

// A JSON text as written, or with --ascii escaped. Book entries are the user's data and keep
// their script.
std::string AsAsked(std::string text, const SharedOptions& shared) {
  if (shared.ascii) EscapeNonAscii(text);
  return text;
}

void CheckTexts(const Entry& e) {
  for (const std::string& why :
       {book::CheckName(e.name), book::CheckNotes(e.notes), book::CheckReadingTexts(e.birth)}) {
    if (!why.empty()) throw UsageError(why);
  }
  if (e.tags.size() > book::kMaxTags) {
    throw UsageError("--tag: more than the " + std::to_string(book::kMaxTags) +
                     " tags an entry may have");
  }
  for (const std::string& tag : e.tags) {
    if (const std::string why = book::CheckTag(tag); !why.empty()) throw UsageError(why);
  }
}

std::int64_t ParseId(const std::string& text) {
  static_assert(book::kMaxId <= std::numeric_limits<int>::max());
  return ParseInt("ID", text, 1, static_cast<int>(book::kMaxId));
}

// The entry an ID or a name names: digits are an ID when an entry has it, else a name; a
// name must name exactly one entry.
Entry Resolve(const std::optional<Book>& opened, const std::string& key) {
  const bool digits = !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
  if (opened) {
    try {
      // Ten digits reach kMaxId; more are a name.
      if (digits && key.size() <= 10 && std::stoll(key) <= book::kMaxId) {
        if (auto e = opened->Get(std::stoll(key))) return *e;
      }
      const std::vector<Entry> named = opened->FindByName(key);
      if (named.size() == 1) return named.front();
      if (named.size() > 1) {
        std::string ids;
        for (const Entry& e : named)
          ids += (ids.empty() ? "" : ", ") + std::to_string(e.id);
        throw UsageError(QuoteArg(key) + " names " + std::to_string(named.size()) +
                         " entries (IDs " + ids + "): give the ID");
      }
    } catch (const BookError& e) {
      Report(e);
    }
  }
  throw UsageError(digits ? "no entry has ID " + key + " or the name " + QuoteArg(key)
                          : "no entry is named " + QuoteArg(key));
}

// The birth options of add and edit, and the fields of the reading that keep them.
struct BirthField {
  // The spelling must be the one AddBirthOptions registers, because RunEdit passes it to CLI11's
  // count to learn whether the option was given.
  const char* option;
  // The text as typed on the command line, reached through a pointer to member so that one loop
  // can serve every row.
  std::string BirthOptions::*typed;
  // Where the entry keeps the value; nullopt means the reading has none. RunAdd and RunEdit both
  // walk this table, so a row added here takes effect in both.
  std::optional<std::string> book::Reading::*stored;
};
constexpr BirthField kBirthFields[] = {
    {"--tz", &BirthOptions::tz, &book::Reading::tz},
    {"--longitude", &BirthOptions::longitude, &book::Reading::longitude},
    {"--solar-time", &BirthOptions::solarTime, &book::Reading::solar_time},
    {"--fold", &BirthOptions::fold, &book::Reading::fold},
    {"--zi", &BirthOptions::zi, &book::Reading::zi},
};

// --place in the book: the entry keeps the place's zone and longitude where --tz and
// --longitude were not given, as if they had been typed, so that its chart does not change
// with the place table; and the place's name and GeoNames id, to show and find it by.
void StorePlace(const BirthOptions& typed, Entry& e) {
  if (typed.place.empty()) return;
  const place::Place found = FindPlaceOption(typed.place);
  if (typed.tz.empty()) e.birth.tz = found.zone;
  if (typed.longitude.empty()) e.birth.longitude = fmt::format("{}", found.longitude);
  e.place = book::Birthplace{found.spelling, found.geonamesId};
}

// The places a search text names in the place table, any spelling or script of theirs. None
// when there is no table: the names stored still match.
std::vector<std::int64_t> PlacesNamed(const std::string& text) {
  if (text.empty()) return {};
  try {
    const std::vector<long> ids = ProgramPlaceTable().Named(text);
    return {ids.begin(), ids.end()};
  } catch (const SystemFailure&) {
    return {};
  }
}

// ---- add -----------------------------------------------------------------------------------

struct AddArgs {
  SharedOptions shared;
  // The birth fields stay as typed text: the entry stores them in that form, and CheckReading
  // judges them as a whole.
  std::string name, year, month, day, time, sex, note;
  std::vector<std::string> tags;
  BirthOptions birth;
  bool lunar = false, leap = false, json = false;
};

void RunAdd(const BookArgs& book_args, const AddArgs& args) {
  Entry e;
  e.name = args.name;
  e.birth.lunar = args.lunar;
  e.birth.leap = args.leap;
  e.birth.year = args.year;
  e.birth.month = args.month;
  e.birth.day = args.day;
  e.birth.time = args.time;
  e.birth.sex = args.sex;
  for (const BirthField& field : kBirthFields) {
    // An empty value is no value, as for chart.
    if (const std::string& typed = args.birth.*field.typed; !typed.empty()) {
      e.birth.*field.stored = typed;
    }
  }
  StorePlace(args.birth, e);
  e.notes = args.note;
  e.tags = book::NormalTags(args.tags);
  CheckTexts(e);
  CheckReading(e.birth, args.shared);
  Book opened = OpenForWriting(book_args, "add");
  try {
    e.id = opened.Add(e);
    const Entry stored = *opened.Get(e.id);
    std::cout << Shown(args.json ? AsAsked(EntryDocument(stored) + "\n", args.shared)
                                 : EntryLine(stored));
  } catch (const BookError& error) {
    Report(error);
  }
}

void AddAdd(CLI::App& book_cmd, const std::shared_ptr<BookArgs>& book_args) {
  auto args = std::make_shared<AddArgs>();
  CLI::App* cmd = book_cmd.add_subcommand(
      "add", "Add an entry: a name and a birth reading as `chart` takes it; prints the entry");
  cmd->add_option("NAME", args->name, "The name (1 … 200 characters; names may repeat)")
      ->required();
  cmd->add_option("YEAR", args->year, "Year, as for chart")->required()->type_name("INT");
  cmd->add_option("MONTH", args->month, "Month, as for chart")->required()->type_name("INT");
  cmd->add_option("DAY", args->day, "Day, as for chart")->required()->type_name("INT");
  cmd->add_option("HOUR", args->time, "Hour or HOUR:MIN, as for chart")
      ->required()
      ->type_name("HOUR");
  cmd->add_option("SEX", args->sex, "男 or 女 (omitted: none)")->type_name("SEX");
  cmd->add_flag("--lunar", args->lunar, "YEAR MONTH DAY are a lunar date, as for chart");
  cmd->add_flag("--leap", args->leap, "With --lunar: the month is the leap month (闰)");
  AddBirthOptions(*cmd, args->birth);
  cmd->footer(
      "With --place the entry keeps the place (its name and GeoNames id), shown by list and show "
      "and found by searching the list; its zone and longitude are stored in the reading, so that "
      "the chart stays the same when the place table changes.\n\n" +
      book_cmd.get_footer());
  cmd->add_option("--note", args->note, "Notes (up to 100 kB)")->type_name("TEXT");
  cmd->add_option("--tag", args->tags, "A tag (may be given again)")->type_name("TAG");
  cmd->add_flag("--json", args->json, "Print the entry as one JSON object");
  AddSharedOptions(*cmd, args->shared);
  cmd->callback([book_args, args]() { RunAdd(*book_args, *args); });
}

// ---- list ----------------------------------------------------------------------------------

struct ListArgs {
  SharedOptions shared;
  // The command's options are bound straight to the filter's members, so the filter is ready for
  // List once parsing ends.
  book::ListFilter filter;
  bool json = false;
};

void RunList(const BookArgs& book_args, const ListArgs& args) {
  const std::optional<Book> opened = OpenForReading(book_args);
  if (!opened) return;
  book::ListFilter filter = args.filter;
  filter.place_ids = PlacesNamed(filter.search);
  std::string out;
  try {
    for (const Entry& e : opened->List(filter)) {
      out += args.json ? EntryDocument(e) + "\n" : EntryLine(e);
    }
  } catch (const BookError& error) {
    Report(error);
  }
  std::cout << Shown(args.json ? AsAsked(std::move(out), args.shared) : std::move(out));
}

void AddList(CLI::App& book_cmd, const std::shared_ptr<BookArgs>& book_args) {
  auto args = std::make_shared<ListArgs>();
  CLI::App* cmd = book_cmd.add_subcommand(
      "list",
      "List the entries, one a line: ID, name, reading, tags and the birthplace (when kept) "
      "separated by tabs");
  cmd->add_option("--tag", args->filter.tag, "Only the entries with this tag")->type_name("TAG");
  cmd->add_option("--search", args->filter.search,
                  "Only the entries whose name, notes, a tag or birthplace hold TEXT, or "
                  "born in the place TEXT names (any of its names)")
      ->type_name("TEXT");
  cmd->add_flag("--json", args->json, "One JSON object a line");
  AddSharedOptions(*cmd, args->shared);
  cmd->callback([book_args, args]() { RunList(*book_args, *args); });
}

// ---- show ----------------------------------------------------------------------------------

struct ShowArgs {
  SharedOptions shared;
  // Kept as text because it may be an ID or a name; Resolve decides which.
  std::string key;
  CLI::App* cmd = nullptr;
};

void RunShow(BookArgs book_args, const ShowArgs& args) {
  // The book's own options may come after show as after any other book command.
  std::vector<std::string> chart_options;
  const std::vector<std::string> extras = args.cmd->remaining();
  for (std::size_t i = 0; i < extras.size(); ++i) {
    if (extras[i] == "--read-only") {
      book_args.read_only = true;
    } else if (extras[i] == "--book" && i + 1 < extras.size()) {
      book_args.file = extras[++i];
    } else if (extras[i].starts_with("--book=")) {
      book_args.file = extras[i].substr(7);
    } else {
      chart_options.push_back(extras[i]);
    }
  }
  for (const std::string& option : chart_options) {
    if (IsReadingOption(option)) {
      throw UsageError(QuoteArg(option) +
                       ": the birth reading comes from the book (book edit changes it)");
    }
  }
  const Entry e = Resolve(OpenForReading(book_args), args.key);
  const bool json =
      std::find(chart_options.begin(), chart_options.end(), "--json") != chart_options.end();
  std::vector<std::string> options = SharedChartOptions(args.shared);
  options.insert(options.end(), chart_options.begin(), chart_options.end());
  const std::string chart = RunChartCommandLine(ChartCommandLine(e.birth, options));
  if (json) {
    nlohmann::ordered_json out = nlohmann::ordered_json::parse(chart);
    out["entry"] = book::EntryJson(e);
    std::cout << Shown(AsAsked(Dump(out) + '\n', args.shared));
    return;
  }
  if (chart.empty()) return;  // a picture only
  std::string head = EntryLine(e);
  if (!e.notes.empty()) head += e.notes + (e.notes.back() == '\n' ? "" : "\n");
  std::cout << Shown(head) << '\n' << chart;
}

void AddShow(CLI::App& book_cmd, const std::shared_ptr<BookArgs>& book_args) {
  auto args = std::make_shared<ShowArgs>();
  CLI::App* cmd = book_cmd.add_subcommand(
      "show",
      "Show an entry and its chart, recomputed from its reading; the options of `chart` for "
      "its output (JSON, listing, pictures …) follow the ID or name");
  // Must be set before the callback can run, since RunShow reads the leftovers through this
  // pointer.
  args->cmd = cmd;
  cmd->add_option("ID|NAME", args->key, "The entry's ID, or its name when only one has it")
      ->required();
  // The chart options stay with show rather than going up to book: they are the chart's.
  cmd->fallthrough(false);
  // Makes CLI11 collect unknown options for remaining() where it would otherwise stop with an
  // error.
  cmd->allow_extras();
  AddSharedOptions(*cmd, args->shared);
  cmd->callback([book_args, args]() { RunShow(*book_args, *args); });
}

// ---- edit ----------------------------------------------------------------------------------

struct EditArgs {
  SharedOptions shared;
  std::string id;
  // The optional tells an option not given, which leaves the field as it is, from an empty value,
  // which clears it: --note "" removes the notes.
  std::optional<std::string> name, time, sex, note;
  // Either empty or exactly three values in the order year, month, day.
  std::vector<std::string> date;
  std::vector<std::string> tags, untags;
  bool lunar = false, civil = false, leap = false, no_leap = false, clear_tags = false;
  // Plain strings cannot show whether an option was given with an empty value, so RunEdit asks the
  // command for the count.
  BirthOptions birth;
  bool json = false;
  CLI::App* cmd = nullptr;
};

void RunEdit(const BookArgs& book_args, const EditArgs& args) {
  const std::int64_t id = ParseId(args.id);
  Book opened = OpenForWriting(book_args, "edit");
  try {
    std::optional<Entry> found = opened.Get(id);
    if (!found) throw UsageError("no entry has ID " + std::to_string(id));
    Entry e = *found;
    if (args.name) e.name = *args.name;
    if (!args.date.empty()) {
      e.birth.year = args.date[0];
      e.birth.month = args.date[1];
      e.birth.day = args.date[2];
    }
    if (args.time) e.birth.time = *args.time;
    if (args.sex) e.birth.sex = *args.sex;
    if (args.lunar) e.birth.lunar = true;
    if (args.civil) e.birth.lunar = e.birth.leap = false;
    if (args.leap) e.birth.leap = true;
    if (args.no_leap) e.birth.leap = false;
    for (const BirthField& field : kBirthFields) {
      if (args.cmd->count(field.option) == 0) continue;
      const std::string& typed = args.birth.*field.typed;
      e.birth.*field.stored = typed.empty() ? std::nullopt : std::optional<std::string>(typed);
    }
    if (args.cmd->count("--place") > 0 && args.birth.place.empty()) e.place.reset();
    StorePlace(args.birth, e);
    if (args.note) e.notes = *args.note;
    if (args.clear_tags) e.tags.clear();
    for (const std::string& tag : args.tags)
      e.tags.push_back(tag);
    for (const std::string& tag : args.untags)
      std::erase(e.tags, tag);
    e.tags = book::NormalTags(std::move(e.tags));
    CheckTexts(e);
    CheckReading(e.birth, args.shared);
    opened.Update(e);
    const Entry stored = *opened.Get(id);
    std::cout << Shown(args.json ? AsAsked(EntryDocument(stored) + "\n", args.shared)
                                 : EntryLine(stored));
  } catch (const BookError& error) {
    Report(error);
  }
}

void AddEdit(CLI::App& book_cmd, const std::shared_ptr<BookArgs>& book_args) {
  auto args = std::make_shared<EditArgs>();
  CLI::App* cmd = book_cmd.add_subcommand(
      "edit", "Change an entry: only what is given changes; prints the entry");
  args->cmd = cmd;
  cmd->add_option("ID", args->id, "The entry's ID")->required()->type_name("ID");
  cmd->add_option("--name", args->name, "A new name")->type_name("NAME");
  cmd->add_option("--date", args->date, "A new birth date (civil, or lunar with --lunar)")
      ->expected(3)
      ->type_name("YEAR MONTH DAY");
  cmd->add_option("--time", args->time, "A new birth hour, or HOUR:MIN")->type_name("HOUR");
  cmd->add_option("--sex", args->sex, "男, 女 or \"\" for none")->type_name("SEX");
  CLI::Option* lunar = cmd->add_flag("--lunar", args->lunar, "The date is a lunar date");
  CLI::Option* civil = cmd->add_flag("--civil", args->civil, "The date is a civil date");
  lunar->excludes(civil);
  CLI::Option* leap = cmd->add_flag("--leap", args->leap, "The lunar month is the leap month");
  CLI::Option* no_leap = cmd->add_flag("--no-leap", args->no_leap, "It is not the leap month");
  leap->excludes(no_leap);
  AddBirthOptions(*cmd, args->birth);
  cmd->footer(
      "--tz, --fold, --longitude, --solar-time and --zi replace the entry's own; an empty value "
      "(--tz \"\") removes it. --place replaces the birthplace kept and, where --tz and "
      "--longitude are not given, the zone and longitude; --place \"\" removes the birthplace "
      "(the zone and longitude stay).\n\n" +
      book_cmd.get_footer());
  cmd->add_option("--note", args->note, "New notes (\"\" for none)")->type_name("TEXT");
  cmd->add_option("--tag", args->tags, "Add a tag (may be given again)")->type_name("TAG");
  cmd->add_option("--untag", args->untags, "Remove a tag (may be given again)")->type_name("TAG");
  cmd->add_flag("--clear-tags", args->clear_tags, "Remove every tag (before any --tag)");
  cmd->add_flag("--json", args->json, "Print the entry as one JSON object");
  AddSharedOptions(*cmd, args->shared);
  cmd->callback([book_args, args]() { RunEdit(*book_args, *args); });
}

// ---- rm ------------------------------------------------------------------------------------

void AddRemove(CLI::App& book_cmd, const std::shared_ptr<BookArgs>& book_args) {
  auto id = std::make_shared<std::string>();
  auto shared = std::make_shared<SharedOptions>();
  CLI::App* cmd = book_cmd.add_subcommand("rm", "Remove an entry");
  AddSharedOptions(*cmd, *shared);
  cmd->add_option("ID", *id, "The entry's ID")->required()->type_name("ID");
  cmd->callback([book_args, id, shared]() {
    // The ID is parsed before the book is opened, so a malformed one fails without touching the
    // file.
    const std::int64_t number = ParseId(*id);
    Book opened = OpenForWriting(*book_args, "rm");
    try {
      opened.Remove(number);
    } catch (const BookError& error) {
      Report(error);
    }
    // Reached only if Remove succeeded, as Report does not return.
    std::cout << "removed " << number << '\n';
  });
}

// ---- export and import ---------------------------------------------------------------------

struct ExportArgs {
  SharedOptions shared;
  // Empty lets RunExport choose by the name of the file.
  std::string format;
  std::string file;
};

void RunExport(const BookArgs& book_args, const ExportArgs& args) {
  std::string format = args.format;
  if (format.empty()) {
    const bool csv = args.file.size() > 4 && args.file.substr(args.file.size() - 4) == ".csv";
    format = csv ? "csv" : "json";
  }
  if (format != "json" && format != "csv") {
    throw UsageError("--format: expected json or csv, got " + QuoteArg(format));
  }
  const std::optional<Book> opened = OpenForReading(book_args);
  std::string text;
  if (opened) {
    try {
      const std::vector<Entry> entries = opened->List();
      const bool places = std::any_of(entries.begin(), entries.end(),
                                      [](const Entry& e) { return e.place.has_value(); });
      if (format == "csv") text = book::CsvHeader(places);
      for (const Entry& e : entries) {
        text += format == "csv" ? book::CsvRecord(e, places) : EntryDocument(e) + "\n";
      }
    } catch (const BookError& error) {
      Report(error);
    }
  } else if (format == "csv") {
    text = book::CsvHeader();
  }
  if (format == "json") text = AsAsked(std::move(text), args.shared);
  if (args.file.empty() || args.file == "-") {
    std::cout << Shown(std::move(text));
  } else {
    // The book's entries are a practitioner's clients: the export is private to the user.
    WriteRegularFile("", args.file, text, 0600);
  }
}

void AddExport(CLI::App& book_cmd, const std::shared_ptr<BookArgs>& book_args) {
  auto args = std::make_shared<ExportArgs>();
  CLI::App* cmd = book_cmd.add_subcommand(
      "export", "Write every entry to FILE (standard output when omitted or -)");
  cmd->add_option("--format", args->format,
                  "json: one object a line (the default); csv: RFC 4180 with a header "
                  "(the default for a FILE ending in .csv)")
      ->type_name("json|csv");
  cmd->add_option("FILE", args->file, "The file to write")->type_name("FILE");
  AddSharedOptions(*cmd, args->shared);
  cmd->callback([book_args, args]() { RunExport(*book_args, *args); });
}

// The whole import file, at most kMaxImportBytes. A path that names nothing, or a folder, is
// bad input; a file that cannot be opened or read otherwise is a system failure. A FIFO or a
// device is read as a stream, as standard input is.
std::string ReadImportFile(const std::string& path) {
  int fd = STDIN_FILENO;
  const std::string name = path == "-" ? "standard input" : QuoteArg(path);
  if (path == "-" && StandardInputWasClosed()) {
    throw UsageError("cannot read standard input: it is closed");
  }
  if (path != "-") {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowOpenFailure("cannot read " + name, errno);
  }
  struct Closer {
    int fd;
    ~Closer() {
      if (fd != STDIN_FILENO) close(fd);
    }
  } closer{fd};
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    throw UsageError("cannot read " + name + ": a folder");
  }
  std::string text;
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SystemFailureOf("cannot read " + name, errno);
    }
    text.append(buffer.data(), static_cast<std::size_t>(n));
    if (text.size() > kMaxImportBytes) {
      throw UsageError("cannot import " + name + ": more than the " +
                       std::string(kMaxImportText) + " an import may have; nothing was imported");
    }
  }
  return text;
}

struct ImportArgs {
  SharedOptions shared;
  std::string file;
  std::string format;
  bool new_ids = false;
};

// Reads, parses and checks every row before opening the book, so a bad file changes nothing.
// Import then gets the entries in a single call.
void RunImport(const BookArgs& book_args, const ImportArgs& args) {
  if (!args.format.empty() && args.format != "json" && args.format != "csv") {
    throw UsageError("--format: expected json or csv, got " + QuoteArg(args.format));
  }
  const std::string text = ReadImportFile(args.file);
  std::vector<book::ImportRow> rows;
  std::vector<Entry> entries;
  try {
    // Without --format, ParseImport works out the format from the text.
    rows = args.format == "json"  ? book::ParseJsonLines(text)
           : args.format == "csv" ? book::ParseCsv(text)
                                  : book::ParseImport(text);
    for (const book::ImportRow& row : rows) {
      try {
        CheckReading(row.entry.birth, args.shared);
      } catch (const UsageError& e) {
        // Wraps the reason again with the row's number from the file, which CheckReading cannot
        // know. The outer handler then adds the file's name.
        throw book::ImportError(row.row, e.what());
      } catch (const CLI::ParseError& e) {
        throw book::ImportError(row.row, e.what());
      }
      // entries must stay parallel to rows, because the conflict message below finds its row by
      // the same position.
      entries.push_back(row.entry);
    }
  } catch (const book::ImportError& e) {
    throw UsageError(QuoteArg(args.file) + ": " + e.what() + "; nothing was imported");
  }
  Book opened = OpenForWriting(book_args, "import");
  try {
    // The second argument asks for the file's own IDs to be kept; --new-ids turns that off.
    const std::vector<std::int64_t> ids = opened.Import(entries, !args.new_ids);
    std::cout << "imported " << ids.size() << (ids.size() == 1 ? " entry\n" : " entries\n");
  } catch (const BookError& error) {
    // error.row counts the entries passed to Import from 1, and 0 means no particular row. With
    // error.row 3 the entry is rows[2], whose own row number is the one shown to the user.
    if (error.failure == Failure::kConflict && error.row > 0) {
      throw UsageError(QuoteArg(args.file) + ": row " + std::to_string(rows[error.row - 1].row) +
                       ": " + error.what() +
                       " (--new-ids gives the imported entries new IDs); nothing was imported");
    }
    Report(error);
  }
}

void AddImport(CLI::App& book_cmd, const std::shared_ptr<BookArgs>& book_args) {
  auto args = std::make_shared<ImportArgs>();
  CLI::App* cmd = book_cmd.add_subcommand(
      "import",
      "Add every entry of FILE (- for standard input; at most " + std::string(kMaxImportText) +
          "), JSON or CSV as export writes them: all or nothing, a bad row stops the import "
          "with its row number");
  cmd->add_option("FILE", args->file, "The file to read")->required()->type_name("FILE");
  cmd->add_option("--format", args->format, "json or csv (by default, read from the content)")
      ->type_name("json|csv");
  cmd->add_flag("--new-ids", args->new_ids,
                "Give the imported entries new IDs (by default their IDs are kept, and one "
                "already in the book stops the import)");
  AddSharedOptions(*cmd, args->shared);
  cmd->callback([book_args, args]() { RunImport(*book_args, *args); });
}

// ---- check ---------------------------------------------------------------------------------

void RunCheck(const BookArgs& book_args, const SharedOptions& shared) {
  const std::optional<Book> opened = OpenForReading(book_args);
  if (!opened) {
    std::cout << "no book yet at " << QuoteArg(BookPath(book_args)) << '\n';
    return;
  }
  std::vector<std::string> problems;
  std::size_t count = 0;
  try {
    problems = opened->IntegrityProblems();
    const std::vector<Entry> entries = opened->List();
    count = entries.size();
    for (const Entry& e : entries) {
      // What the program no longer takes (a book written before it refused it) is named,
      // so that the book is not taken for one its export can restore.
      if (e.id > book::kMaxId) {
        problems.push_back("entry " + std::to_string(e.id) + ": an ID above the " +
                           std::to_string(book::kMaxId) + " the book's commands reach");
      }
      for (const std::string& why :
           {book::CheckName(e.name), book::CheckNotes(e.notes), book::CheckReadingTexts(e.birth)}) {
        if (!why.empty()) problems.push_back("entry " + std::to_string(e.id) + ": " + why);
      }
      try {
        CheckReading(e.birth, shared);
      } catch (const UsageError& error) {
        problems.push_back("entry " + std::to_string(e.id) + ": " + error.what());
      } catch (const CLI::ParseError& error) {
        problems.push_back("entry " + std::to_string(e.id) + ": " + error.what());
      }
    }
  } catch (const BookError& error) {
    Report(error);
  }
  for (const std::string& problem : problems)
    std::cout << Shown(problem) << '\n';
  if (!problems.empty()) {
    std::cout.flush();
    throw ExitStatus{1};
  }
  std::cout << "ok: " << count << (count == 1 ? " entry" : " entries")
            << ", every chart recomputed, the database sound\n";
}

}  // namespace

void AddBookCommand(CLI::App& app) {
  auto args = std::make_shared<BookArgs>();
  CLI::App* cmd = app.add_subcommand(
      "book", "The chart book: birth readings kept by name, their charts recomputed on demand");
  cmd->require_subcommand(1, 1);
  cmd->fallthrough();
  // Inherited by each book command.
  cmd->footer(app.get_footer() + "\n" + BookExitStatus());
  cmd->add_option("--book", args->file,
                  "The book's file (default $XDG_DATA_HOME/yaoyuan/charts.sqlite)")
      ->type_name("FILE");
  cmd->add_flag("--read-only", args->read_only,
                "Only read the book (one written by a newer yaoyuan can only be read)");
  AddAdd(*cmd, args);
  AddList(*cmd, args);
  AddShow(*cmd, args);
  AddEdit(*cmd, args);
  AddRemove(*cmd, args);
  AddExport(*cmd, args);
  AddImport(*cmd, args);
  auto shared = std::make_shared<SharedOptions>();
  CLI::App* check =
      cmd->add_subcommand("check", "Check the database and recompute the chart of every entry");
  AddSharedOptions(*check, *shared);
  check->callback([args, shared]() { RunCheck(*args, *shared); });
}

}  // namespace yaoyuan::cli
