/*
 * Builds the machine's settings from three sources: built-in defaults, a TOML configuration and
 * the texts of the --drive and --serial options. Configuration text is first scanned for nesting
 * depth, then parsed, then read table by table through handlers that check each value's type and
 * store it. Values go straight into the caller's settings, so a key that is absent keeps what was
 * there and a failure can leave earlier keys applied. Drives are merged by letter, printers and
 * serial ports by port number, and in each case the new entry replaces the old one whole. Errors
 * come back as texts that name the source.
 */
#include "host/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <type_traits>
#include <utility>

#include "host/text_file.h"
#include "machine/diskette.h"

namespace txpc::host {
namespace {

namespace fs = std::filesystem;
using Error = machine::Result<machine::Done, std::string>;

constexpr int kMaxWindowScale = 8;
// Compared with std::string sizes, so the limit counts bytes; the error text in ReadDrive repeats
// the number.
constexpr size_t kMaxLabelChars = 11;
constexpr std::string_view kDisketteSizes = "a diskette is 360K, 720K, 1.2M or 1.44M";
// Far beyond what a machine's settings need, and far below what could
// exhaust the stack of the TOML parser, which descends once a level.
constexpr int kMaxConfigNesting = 16;
// 1,048,576 bytes, the limit LoadConfigFile hands to ReadTextFile.
constexpr uintmax_t kMaxConfigBytes = 1 << 20;

// How deep a TOML text nests, read without the TOML parser: table headers
// and dotted keys count their parts, arrays and inline tables a level each.
// The first line deeper than maxLevels, if any.
class NestingScanner {
 public:
  explicit NestingScanner(int maxLevels) : max_(maxLevels) {}

  // Walks the text once and checks the level after each step. With "[a.b]" and then "c.d = [[1]]",
  // the header gives 2, the dotted key 3, and the two brackets 4 and 5. A scanner serves for one
  // text: only at_ is reset here, while line_ and the bracket stack carry on from where they were.
  std::optional<int> FirstLineTooDeep(std::string_view text) {
    for (at_ = 0; at_ < text.size(); ++at_) {
      const char c = text[at_];
      if (c == '"' || c == '\'') {
        // Quoted text is skipped whole, so dots, brackets and # inside it do not count.
        SkipString(text, c);
      } else if (c == '#') {
        while (at_ + 1 < text.size() && text[at_ + 1] != '\n') ++at_;
      } else if (c == '\n') {
        ++line_;
        // A line end starts a new key only outside brackets; an array or inline table that runs
        // over several lines keeps its state.
        if (frames_.empty()) {
          inHeader_ = false;
          StartKey(true);
        }
      } else if (inHeader_) {
        // This branch stands before the bracket branches, so the second [ of [[drive]] adds no
        // level. The first ] ends the header, and the second finds no open bracket and is passed
        // over.
        if (c == '.') ++headerLevels_;
        if (c == ']') inHeader_ = false;
      } else if (c == '[' && frames_.empty() && inKey_) {
        // A [ where a key could start, outside all brackets, opens a table header. After an = the
        // same character opens an array.
        inHeader_ = true;
        headerLevels_ = 1;
        StartKey(true);
      } else if (c == '.' && inKey_) {
        // Dots count only within a key, so the one in a value such as 1.5 adds no level.
        ++keyDots_;
      } else if (c == '=') {
        inKey_ = false;
      } else if (c == '[' || c == '{') {
        // The level is taken before StartKey clears the dots, so "a.b = {" at the top of the text
        // gives the entries inside a base of 2.
        frames_.push_back({Level() + 1, c == '{'});
        StartKey(c == '{');
      } else if ((c == ']' || c == '}') && !frames_.empty()) {
        frames_.pop_back();
        // After a closing bracket no key can start until a comma or a line end says so.
        StartKey(false);
      } else if (c == ',' && !frames_.empty()) {
        // A comma leads to a key in an inline table and to a value in an array.
        StartKey(frames_.back().table);
      }
      if (Level() > max_) return line_;
    }
    return std::nullopt;
  }

 private:
  struct Bracket {
    // The level of what stands directly inside the bracket, with the dots of the key before it
    // counted in.
    int base = 0;
    bool table = false;  // an inline table: its entries start with keys
  };

  // Where a key (or, false, a value) starts.
  void StartKey(bool key) {
    inKey_ = key;
    // The dots belong to one key; left standing, they would add to the level of the next one.
    keyDots_ = 0;
  }

  int Level() const {
    // A header names its table from the root, so its parts are the whole level. Elsewhere the
    // innermost open bracket's base counts, or the last header's level outside brackets, plus the
    // dots of the current key.
    if (inHeader_) return headerLevels_;
    return (frames_.empty() ? headerLevels_ : frames_.back().base) + keyDots_;
  }

  // Past a quoted text ('...', "...", and their triple-quoted forms).
  void SkipString(std::string_view text, char quote) {
    // An empty text "" is not mistaken for a triple quote, since its third character is not a
    // quote.
    const bool triple = text.substr(at_, 3) == std::string(3, quote);
    at_ += triple ? 3 : 1;
    for (; at_ < text.size(); ++at_) {
      if (text[at_] == '\n') ++line_;
      // Only double-quoted TOML text has escapes; in single quotes a backslash is an ordinary
      // character and must not hide the closing quote.
      if (quote == '"' && text[at_] == '\\') {
        ++at_;
        continue;
      }
      if (text[at_] == quote && (!triple || text.substr(at_, 3) == std::string(3, quote))) {
        // Stops on the last closing quote, because the caller's loop then steps past it.
        at_ += triple ? 2 : 0;
        return;
      }
    }
  }

  int max_ = 0;
  size_t at_ = 0;
  int line_ = 1;
  std::vector<Bracket> frames_;
  // True from the start, as a text can open with a key or a header.
  bool inKey_ = true;
  bool inHeader_ = false;
  // Stays set after the header closes, since the keys below it belong to that table; 0 before the
  // first header.
  int headerLevels_ = 0;
  int keyDots_ = 0;
};

machine::Failure<std::string> FailAt(const toml::node& node, std::string_view source,
                                     const std::string& what) {
  // Gives "SOURCE:LINE: what", with the line where the TOML node begins.
  return machine::Fail(std::string(source) + ":" + std::to_string(node.source().begin.line) + ": " + what);
}

// One configuration table read key by key: every key must be known and of its type.
class TableReader {
 public:
  // Keeps a reference to the table and a view of the source name, and its handlers point back to
  // the reader and to the variables they fill. All of these must outlive the call to Read.
  TableReader(const toml::table& table, std::string_view source, fs::path baseDir)
      : table_(table), source_(source), baseDir_(std::move(baseDir)) {}

  using Handler = std::function<Error(const toml::node&)>;

  // Goes through the keys that are present, not through the handlers. A missing key is therefore
  // no error and leaves its variable as it was, and callers test for required keys afterwards.
  // Handlers must not rely on the order of the keys in the file. The first failure stops the
  // reading.
  Error Read(const std::map<std::string, Handler, std::less<>>& handlers) const {
    for (auto&& [key, node] : table_) {
      const auto handler = handlers.find(key.str());
      if (handler == handlers.end())
        return FailAt(node, source_, "unknown setting '" + std::string(key.str()) + "'");
      if (Error result = handler->second(node); !result) return result;
    }
    return machine::Done{};
  }

  Handler Bool(bool& out) const {
    return [this, &out](const toml::node& node) -> Error {
      if (!node.is_boolean()) return FailAt(node, source_, "expected true or false");
      out = node.as_boolean()->get();
      return machine::Done{};
    };
  }
  Handler String(std::string& out) const {
    return [this, &out](const toml::node& node) -> Error {
      if (!node.is_string()) return FailAt(node, source_, "expected a quoted text");
      out = node.as_string()->get();
      return machine::Done{};
    };
  }
  Handler Path(fs::path& out) const {
    return [this, &out](const toml::node& node) -> Error {
      if (!node.is_string()) return FailAt(node, source_, "expected a quoted path");
      // A relative path is taken from baseDir and an absolute one replaces it: with base /etc, "C"
      // becomes /etc/C and "/srv/c" stays /srv/c.
      out = baseDir_ / fs::path(node.as_string()->get());
      return machine::Done{};
    };
  }
  template <class T>
  Handler Integer(T& out, int64_t min, int64_t max) const {
    // Both bounds are allowed. The check is made on the 64-bit value before the cast, so T must be
    // able to hold everything from min to max.
    return [this, &out, min, max](const toml::node& node) -> Error {
      if (!node.is_integer()) return FailAt(node, source_, "expected a whole number");
      const int64_t value = node.as_integer()->get();
      if (value < min || value > max) {
        return FailAt(node, source_,
                      "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
      }
      out = static_cast<T>(value);
      return machine::Done{};
    };
  }
  template <class T>
  Handler OptionalInteger(std::optional<T>& out, int64_t min, int64_t max) const {
    return [this, &out, min, max](const toml::node& node) -> Error {
      // Read into a local first, so a failed check leaves the optional as it was.
      T value{};
      if (Error result = Integer(value, min, max)(node); !result) return result;
      out = value;
      return machine::Done{};
    };
  }
  template <class E>
  Handler Choice(E& out, std::map<std::string, E, std::less<>> choices) const {
    return [this, &out, choices = std::move(choices)](const toml::node& node) -> Error {
      // Text that is not among the choices and a value that is not text get the same message. The
      // names in it come in the map's sorted order.
      std::string names;
      for (const auto& [name, value] : choices) names += (names.empty() ? "" : ", ") + name;
      const auto* text = node.as_string();
      const auto found = text ? choices.find(text->get()) : choices.end();
      if (found == choices.end()) return FailAt(node, source_, "expected one of " + names);
      out = found->second;
      return machine::Done{};
    };
  }

  std::string_view Source() const { return source_; }

 private:
  const toml::table& table_;
  std::string_view source_;
  fs::path baseDir_;
};

// Each [[drive]], [[printer]] or [[serial]] entry, with its own keys.
Error ForEachEntry(const toml::node& node, std::string_view source,
                   const std::function<Error(const toml::table&)>& read) {
  // Refuses a single [drive] table, which is no array. The check that all entries are tables is
  // what allows the unchecked as_table below.
  const toml::array* entries = node.as_array();
  if (entries == nullptr || !entries->is_array_of_tables()) {
    return FailAt(node, source, "expected [[tables]] of settings");
  }
  for (const toml::node& entry : *entries) {
    if (Error result = read(*entry.as_table()); !result) return result;
  }
  return machine::Done{};
}

// Starts from a fresh DriveConfig, not from the drive already configured under that letter: an
// entry for C: takes over nothing from the default C:, not even its directory.
Error ReadDrive(const TableReader& reader, const toml::table& table, machine::MachineConfig& config) {
  machine::DriveConfig drive;
  std::string letter;
  bool readOnly = false;
  bool media = true;
  std::string diskette;
  if (Error result = reader.Read({
          {"letter", reader.String(letter)},
          {"path", reader.Path(drive.hostRoot)},
          {"removable", reader.Bool(drive.removable)},
          {"readonly", reader.Bool(readOnly)},
          {"media", reader.Bool(media)},
          {"label", reader.String(drive.label)},
          {"quota-bytes", reader.OptionalInteger(drive.quotaBytes, 0, INT64_MAX)},
          {"bytes-per-sector", reader.Integer(drive.bytesPerSector, 128, 4096)},
          {"sectors-per-cluster", reader.Integer(drive.sectorsPerCluster, 1, 128)},
          {"total-clusters", reader.OptionalInteger(drive.totalClusters, 1, 65535)},
          {"diskette", reader.String(diskette)},
      });
      !result) {
    return result;
  }
  if (!diskette.empty()) {
    // An unknown size gives an empty result, which becomes an error here and is not passed on as a
    // drive without a size.
    drive.diskette = machine::ParseDisketteSize(diskette);
    if (!drive.diskette) return FailAt(table, reader.Source(), std::string(kDisketteSizes));
  }
  drive.writeProtected = readOnly;
  drive.mediaPresent = media;
  // The cast matters because isalpha and toupper are undefined for negative char values, which
  // bytes above 127 can be.
  if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) {
    return FailAt(table, reader.Source(), "a drive needs letter = \"A\" to \"Z\"");
  }
  if (drive.hostRoot.empty()) return FailAt(table, reader.Source(), "a drive needs path = \"DIR\"");
  if (drive.label.size() > kMaxLabelChars)
    return FailAt(table, reader.Source(), "a label has at most 11 characters");
  // Stored in upper case because SetDrive compares letters exactly; "c" must replace the drive C.
  drive.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
  SetDrive(config, std::move(drive));
  return machine::Done{};
}

Error ReadPrinter(const TableReader& reader, const toml::table& table, machine::MachineConfig& config) {
  machine::PrinterConfig printer;
  // 0 marks a missing key, as the handler accepts nothing below 1.
  int port = 0;
  std::vector<std::string> command;
  // The command is a list of separate words, so a word may contain blanks. The test for an
  // all-text list comes before the words are read as strings.
  const TableReader::Handler commandHandler = [&](const toml::node& node) -> Error {
    const toml::array* words = node.as_array();
    if (words == nullptr || words->empty() || !words->is_homogeneous(toml::node_type::string)) {
      return FailAt(node, reader.Source(),
                    "expected a list of quoted words, e.g. [\"lpr\", \"-P\", \"desk\"]");
    }
    for (const toml::node& word : *words) command.push_back(word.as_string()->get());
    return machine::Done{};
  };
  if (Error result = reader.Read({
          {"port", reader.Integer(port, 1, 4)},
          {"backend", reader.Choice(printer.backend, {{"file", machine::PrinterBackend::kFile},
                                                      {"command", machine::PrinterBackend::kCommand},
                                                      {"none", machine::PrinterBackend::kNone}})},
          {"file", reader.Path(printer.file)},
          {"command", commandHandler},
          {"state", reader.Choice(printer.state, {{"ready", machine::PrinterState::kReady},
                                                  {"offline", machine::PrinterState::kOffline},
                                                  {"paper-out", machine::PrinterState::kPaperOut}})},
      });
      !result) {
    return result;
  }
  if (port == 0) return FailAt(table, reader.Source(), "a printer needs port = 1 to 4 (LPT1-LPT4)");
  // What a printer needs depends on its backend, so these checks wait until the whole table is
  // read; the keys may come in either order.
  if (printer.backend == machine::PrinterBackend::kFile && printer.file.empty()) {
    return FailAt(table, reader.Source(), "a file printer needs file = \"PATH\"");
  }
  if (printer.backend == machine::PrinterBackend::kCommand && command.empty()) {
    return FailAt(table, reader.Source(), "a command printer needs command = [\"PROGRAM\", ...]");
  }
  printer.command = std::move(command);
  // Ports count from 1 and the slots from 0. The slot is replaced whole, so a later entry for the
  // same port wins over an earlier one.
  config.printers[port - 1] = std::move(printer);
  return machine::Done{};
}

Error ReadSerial(const TableReader& reader, const toml::table& table, machine::MachineConfig& config) {
  machine::SerialConfig serial;
  // Refers into serial, so it must not be used after serial is moved into the configuration below.
  machine::SerialKnobs& knobs = serial.knobs;
  int port = 0;
  // -1 means the key was not given; 0 is an accepted value and has to stay distinct from it.
  int stallAfter = -1;
  if (Error result = reader.Read({
          {"port", reader.Integer(port, 1, 4)},
          {"backend", reader.Choice(serial.backend, {{"modem", machine::SerialBackend::kModem},
                                                     {"device", machine::SerialBackend::kHostDevice},
                                                     {"pty", machine::SerialBackend::kPty},
                                                     {"none", machine::SerialBackend::kNone}})},
          {"device", reader.Path(serial.device)},
          {"log", reader.Path(serial.log)},
          {"stall-thre-after-bytes", reader.Integer(stallAfter, 0, INT32_MAX)},
          {"cts-low", reader.Bool(knobs.ctsLow)},
          {"burst-receive", reader.Bool(knobs.burstReceive)},
          {"silent", reader.Bool(knobs.silent)},
          {"reply-delay-ms", reader.Integer(knobs.replyDelayMs, 0, 600'000)},
          {"cr-only-replies", reader.Bool(knobs.crOnlyReplies)},
          {"garbage", reader.String(knobs.garbage)},
      });
      !result) {
    return result;
  }
  // Copied only when given, so otherwise the knob keeps its initial value.
  if (stallAfter >= 0) knobs.stallThreAfterBytes = stallAfter;
  if (port == 0) return FailAt(table, reader.Source(), "a serial port needs port = 1 to 4 (COM1-COM4)");
  if (serial.backend == machine::SerialBackend::kHostDevice && serial.device.empty()) {
    return FailAt(table, reader.Source(), "a device serial port needs device = \"PATH\"");
  }
  config.serialPorts[port - 1] = std::move(serial);
  return machine::Done{};
}

Error ReadTopLevel(const toml::table& root, std::string_view source, const fs::path& baseDir,
                   HostSettings& settings) {
  machine::MachineConfig& config = settings.machine;
  const TableReader reader(root, source, baseDir);
  // Turns a function that reads one entry into a handler for the whole array, with a new reader
  // for each table. readEntry is captured by value because it is a parameter of this lambda and is
  // gone by the time the handler runs.
  auto entries = [&](auto readEntry) {
    return [&, readEntry](const toml::node& node) {
      return ForEachEntry(node, source, [&](const toml::table& table) {
        return readEntry(TableReader(table, source, baseDir), table, config);
      });
    };
  };
  // Both texts are collected first and parsed after all keys are read; an empty one counts as not
  // given.
  std::string dosVersion;
  std::string clock;
  if (Error result = reader.Read({
          {"poll-quantum-us", reader.Integer(config.pollQuantumUs, 1, 1'000'000)},
          {"mouse", reader.Bool(config.mousePresent)},
          {"dos-version", reader.String(dosVersion)},
          {"clock", reader.String(clock)},
          {"window-scale", reader.Integer(settings.windowScale, 1, kMaxWindowScale)},
          {"drive", entries(ReadDrive)},
          {"printer", entries(ReadPrinter)},
          {"serial", entries(ReadSerial)},
      });
      !result) {
    return result;
  }
  if (!dosVersion.empty()) {
    unsigned major = 0, minor = 0;
    char dot = 0;
    std::istringstream in(dosVersion);
    // The end of the text must follow the minor number, so "5.0x" fails. The minor is a plain
    // number: "3.3" gives 3 and "3.30" gives 30. The limit of 99 keeps both parts within uint8_t.
    if (!(in >> major >> dot >> minor) || dot != '.' || !in.eof() || major > 99 || minor > 99) {
      // The key can be looked up without a null check, since a text that is not empty can only
      // have come from it.
      return FailAt(*root.get("dos-version"), source, "dos-version is MAJOR.MINOR, e.g. \"5.0\"");
    }
    config.dosMajor = static_cast<uint8_t>(major);
    config.dosMinor = static_cast<uint8_t>(minor);
  }
  if (!clock.empty()) {
    const machine::Result<int64_t, std::string> start = ParseClock(clock);
    if (!start) return FailAt(*root.get("clock"), source, start.Error());
    config.clockStartLocalUs = *start;
  }
  return machine::Done{};
}

}  // namespace

fs::path DefaultDataDir() {
  // A variable that is set but empty counts as unset; otherwise the data would land in a path
  // relative to the current directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return fs::path(xdg) / "txpc";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / "txpc";
  }
  return fs::current_path() / "txpc-data";
}

machine::DriveConfig DefaultDiskette(const fs::path& dir) {
  machine::DriveConfig a;
  a.letter = 'A';
  a.hostRoot = dir;
  a.removable = true;
  // Lets CheckDrives accept the drive while its directory does not exist yet.
  a.createOnFirstUse = true;
  a.diskette = machine::DisketteSize::k1440K;  // the layout comes with the size
  return a;
}

// Puts together paths and settings without touching the disk. C: is not marked for creation on
// first use, so its directory has to exist by the time CheckDrives runs.
HostSettings DefaultSettings(const fs::path& dataDir) {
  HostSettings settings;
  settings.dataDir = dataDir;
  machine::DriveConfig c;
  c.letter = 'C';
  c.hostRoot = dataDir / "C";
  // A second diskette drive with nothing in it, as on the PCs these programs
  // ran on: DOS can make it current, so a walk over the drives from A: goes
  // on to C:.
  machine::DriveConfig b;
  b.letter = 'B';
  b.hostRoot = dataDir / "B";
  b.removable = true;
  b.mediaPresent = false;
  b.createOnFirstUse = true;
  b.diskette = machine::DisketteSize::k1440K;
  settings.machine.drives = {DefaultDiskette(dataDir / "A"), b, c};
  machine::PrinterConfig lpt1;
  lpt1.file = dataDir / "printer-lpt1.txt";  // made at the first byte printed
  settings.machine.printers[0] = lpt1;
  // COM1 with nothing on it; the modem on COM2, where the dialler looks first.
  machine::SerialConfig com1;
  com1.backend = machine::SerialBackend::kNone;
  machine::SerialConfig com2;
  com2.log = dataDir / "modem-com2.log";  // made at the first byte
  // Index 0 is COM1 and index 1 is COM2, the same port - 1 rule that ReadSerial follows.
  settings.machine.serialPorts[0] = com1;
  settings.machine.serialPorts[1] = com2;
  return settings;
}

machine::Result<machine::Done, std::string> LoadConfigText(std::string_view text, std::string_view sourceName,
                                                           const fs::path& baseDir, HostSettings& settings) {
  // Has to run before the parse: once the parser has descended too far, there is no error left to
  // catch.
  if (const std::optional<int> line = NestingScanner(kMaxConfigNesting).FirstLineTooDeep(text)) {
    return machine::Fail(std::string(sourceName) + ":" + std::to_string(*line) +
                         ": settings nested deeper than " + std::to_string(kMaxConfigNesting) + " levels");
  }
  try {
    // root must live until ReadTopLevel returns, as the readers hold references into it.
    const toml::table root = toml::parse(text, sourceName);
    return ReadTopLevel(root, sourceName, baseDir, settings);
  } catch (const toml::parse_error& error) {
    return machine::Fail(std::string(sourceName) + ":" + std::to_string(error.source().begin.line) + ": " +
                         std::string(error.description()));
  }
}

machine::Result<machine::Done, std::string> LoadConfigFile(const fs::path& file, HostSettings& settings) {
  machine::Result<std::string, std::string> text =
      ReadTextFile(file, "the configuration file", kMaxConfigBytes);
  if (!text) return machine::Fail(text.Error());
  // Relative paths in the file are taken from the file's own directory. For a bare file name the
  // parent path is empty, so they stay relative to the current directory.
  return LoadConfigText(*text, file.string(), file.parent_path(), settings);
}

namespace {

// DIR[,flag...]: the parts between the commas that are not written "\,".
std::vector<std::string> DriveOptionParts(std::string_view rest) {
  // Starts with one empty part, so the caller can read parts[0] even for an empty text. For
  // example, /a\,b,readonly gives "/a,b" and "readonly".
  std::vector<std::string> parts(1);
  for (size_t at = 0; at < rest.size(); ++at) {
    if (rest[at] == '\\' && at + 1 < rest.size() && rest[at + 1] == ',') {
      // Steps onto the comma and adds it without its backslash; a backslash before another
      // character is kept as it stands.
      parts.back() += rest[++at];
    } else if (rest[at] == ',') {
      parts.emplace_back();
    } else {
      parts.back() += rest[at];
    }
  }
  return parts;
}

}  // namespace

machine::Result<machine::DriveConfig, std::string> ParseDriveOption(std::string_view text) {
  const auto bad = [&](const std::string& why) {
    return machine::Fail("--drive " + std::string(text) + ": " + why +
                         " (expected X=DIR[,removable][,readonly][,nomedia][,label=L][,diskette=SIZE]; a "
                         "comma in DIR is written "
                         "\\,)");
  };
  // The length is tested first, so the two characters read after it exist.
  if (text.size() < 3 || text[1] != '=' || !std::isalpha(static_cast<unsigned char>(text[0]))) {
    return bad("no drive letter");
  }
  machine::DriveConfig drive;
  drive.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  // A directory that exists under the whole name, commas and all, is that directory.
  std::error_code error;
  // With an existing directory named "data,readonly", C=data,readonly means that directory and
  // sets no flag. The error_code form does not throw; a failed lookup counts as no such directory
  // and the text is then split.
  if (fs::is_directory(fs::path(std::string(text.substr(2))), error)) {
    drive.hostRoot = fs::path(std::string(text.substr(2)));
    return drive;
  }
  const std::vector<std::string> parts = DriveOptionParts(text.substr(2));
  drive.hostRoot = fs::path(parts[0]);
  // Reached by a text such as C=,readonly, where the part before the first comma is empty.
  if (drive.hostRoot.empty()) return bad("no directory");
  for (size_t i = 1; i < parts.size(); ++i) {
    // A label over the limit does not match its branch and is refused by the last one. An empty
    // part, as two commas in a row leave, ends there too.
    const std::string_view flag = parts[i];
    if (flag == "removable") {
      drive.removable = true;
    } else if (flag == "readonly") {
      drive.writeProtected = true;
    } else if (flag == "nomedia") {
      drive.mediaPresent = false;
    } else if (flag.starts_with("label=") && flag.size() - 6 <= kMaxLabelChars) {
      drive.label = std::string(flag.substr(6));
    } else if (flag.starts_with("diskette=")) {
      // 9 is the length of "diskette=".
      drive.diskette = machine::ParseDisketteSize(flag.substr(9));
      if (!drive.diskette) return bad(std::string(kDisketteSizes));
    } else {
      return bad("unknown setting '" + std::string(flag) + "'");
    }
  }
  return drive;
}

namespace {

// One fault setting of --serial: NAME or NAME=VALUE.
bool ApplySerialKnob(std::string_view flag, machine::SerialConfig& serial) {
  // Without an = the find gives npos, so name is the whole flag and value is empty.
  const size_t equals = flag.find('=');
  const std::string_view name = flag.substr(0, equals);
  const std::string value = equals == std::string_view::npos ? "" : std::string(flag.substr(equals + 1));
  const auto number = [&](auto& out) {
    // Digits only and at most nine of them: the largest value, 999999999, fits a 32-bit int, and
    // stoul has no reason to throw. On a refusal out is not touched.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 9)
      return false;
    out = static_cast<std::remove_reference_t<decltype(out)>>(std::stoul(value));
    return true;
  };
  machine::SerialKnobs& knobs = serial.knobs;
  // "log=" with nothing after it fails this test and is refused further down, where an = is no
  // longer allowed.
  if (name == "log" && !value.empty()) {
    serial.log = value;
    return true;
  }
  if (name == "garbage" && !value.empty()) {
    knobs.garbage = value;
    return true;
  }
  if (name == "reply-delay-ms") return number(knobs.replyDelayMs);
  if (name == "stall-thre-after-bytes") {
    int after = 0;
    if (!number(after)) return false;
    knobs.stallThreAfterBytes = after;
    return true;
  }
  // What remains are switches, which are turned on by name alone; "silent=1" is refused.
  if (equals != std::string_view::npos) return false;
  // The pairs hold pointers to the knobs, so the copies made by the loop still set the real
  // fields.
  for (const auto& [known, field] :
       {std::pair{"cts-low", &knobs.ctsLow}, std::pair{"burst-receive", &knobs.burstReceive},
        std::pair{"silent", &knobs.silent}, std::pair{"cr-only-replies", &knobs.crOnlyReplies}}) {
    if (name == known) {
      *field = true;
      return true;
    }
  }
  return false;
}

}  // namespace

machine::Result<SerialOption, std::string> ParseSerialOption(std::string_view text) {
  const auto bad = [&](const std::string& why) {
    return machine::Fail(
        "--serial " + std::string(text) + ": " + why +
        " (expected COMn=modem[,log=FILE], COMn=pty, COMn=/dev/DEVICE, COMn=none or COMn=off)");
  };
  // Only the first five characters are raised to upper case, enough for "COM2=". A device path
  // keeps its case: com2=/dev/ttyS0 gives port 2 and /dev/ttyS0.
  const std::string upper = [&] {
    std::string copy(text.substr(0, std::min<size_t>(text.size(), 5)));
    for (char& c : copy) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return copy;
  }();
  if (upper.size() < 5 || !upper.starts_with("COM") || upper[3] < '1' || upper[3] > '4' || upper[4] != '=') {
    return bad("no port COM1 to COM4");
  }
  SerialOption option;
  option.port = upper[3] - '0';
  std::string_view rest = text.substr(5);
  const size_t comma = rest.find(',');
  // Without a comma the far end is the whole rest and no settings follow.
  const std::string_view what = rest.substr(0, comma);
  rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  machine::SerialConfig serial;
  if (what == "off") {
    if (!rest.empty()) return bad("a port that is off takes no settings");
    // Returned with config unset. That sets "off" apart from "none", which returns a configuration
    // with the kNone backend.
    return option;
  }
  if (what == "modem") {
    serial.backend = machine::SerialBackend::kModem;
  } else if (what == "pty") {
    serial.backend = machine::SerialBackend::kPty;
  } else if (what == "none") {
    serial.backend = machine::SerialBackend::kNone;
  } else if (what.starts_with("/")) {
    serial.backend = machine::SerialBackend::kHostDevice;
    serial.device = std::string(what);
  } else {
    return bad("unknown far end '" + std::string(what) + "'");
  }
  // Takes one setting a turn until nothing is left. A comma always separates here, with no escape
  // as in --drive, so a log file name cannot contain one. A single trailing comma leaves nothing
  // to read and is accepted.
  while (!rest.empty()) {
    const size_t next = rest.find(',');
    const std::string_view flag = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    if (!ApplySerialKnob(flag, serial)) return bad("unknown setting '" + std::string(flag) + "'");
  }
  option.config = std::move(serial);
  return option;
}

// Keeps one drive to a letter, provided callers pass letters in upper case. A replaced drive stays
// at its place in the list, and a new one goes to the end.
void SetDrive(machine::MachineConfig& config, machine::DriveConfig drive) {
  const auto same = std::find_if(config.drives.begin(), config.drives.end(),
                                 [&](const machine::DriveConfig& d) { return d.letter == drive.letter; });
  if (same != config.drives.end()) {
    *same = std::move(drive);
  } else {
    config.drives.push_back(std::move(drive));
  }
}

machine::Result<machine::Done, std::string> CheckDrives(const machine::MachineConfig& config) {
  for (const machine::DriveConfig& drive : config.drives) {
    std::error_code error;
    // A missing directory is accepted only for a drive that is created on first use. If something
    // else, such as a file, stands at that path, the next test still refuses it.
    if (drive.createOnFirstUse && !fs::exists(drive.hostRoot, error)) continue;
    if (!fs::is_directory(drive.hostRoot, error)) {
      return machine::Fail(std::string("drive ") + drive.letter + ": the directory " +
                           drive.hostRoot.string() + " does not exist");
    }
  }
  // Reached once the directories have passed, so a directory error is reported ahead of what this
  // check finds.
  return machine::ValidateDrives(config.drives);
}

machine::Result<int64_t, std::string> ParseClock(std::string_view text) {
  int year = 0;
  unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char tail = 0;
  const std::string copy(text);
  // The %c catches text after the seconds: it would make the count 7. The widths keep each number
  // to a few digits, so none can overflow.
  const bool parsed = std::sscanf(copy.c_str(), "%4d-%2u-%2uT%2u:%2u:%2u%c", &year, &month, &day, &hour,
                                  &minute, &second, &tail) == 6;
  // Building a date from impossible parts is allowed; date.ok() tells afterwards, and refuses 30
  // February or the zeros left by a failed parse.
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  // The length of 19 demands the leading zeros, so 2024-1-5T8:00:00 is refused although sscanf can
  // read it.
  if (!parsed || copy.size() != 19 || !date.ok() || year < 1980 || hour > 23 || minute > 59 || second > 59) {
    return machine::Fail("the clock '" + copy + "' is not a date and time YYYY-MM-DDTHH:MM:SS from 1980 on");
  }
  // Days since 1970-01-01. The time is counted as written, with no time zone applied:
  // 1980-01-01T00:00:01 is 3652 days and one second, or 315,532,801,000,000 microseconds. The
  // 64-bit type of days is needed for such values.
  const int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
  return ((days * 24 + hour) * 60 + minute) * 60 * int64_t{1'000'000} + second * int64_t{1'000'000};
}

}  // namespace txpc::host
