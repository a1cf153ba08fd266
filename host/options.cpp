/*
 * Turns the command line into an Options value, or into an exit code with the text to print. Each
 * option is bound to a field of one local Options that the parser fills; an optional field stays
 * empty when its option is absent, so the caller can tell a missing value from a given one. Drive,
 * serial and clock descriptions are kept as text and not checked here.
 */
#include "host/options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "host/script.h"
#include "host/session.h"

namespace txpc::host {
namespace {

// One millisecond, or 1,000 microseconds, so a permitted time cannot become zero in whole
// microseconds.
constexpr double kMinMaxTimeSeconds = 0.001;

constexpr const char* kDescription =
    "txpc runs one emulated PC with the suite's programs: in a window, or headless from an input script.";

constexpr const char* kFooter =
    "Without options txpc opens a window with the default machine: C: is the user's data\n"
    "directory ($XDG_DATA_HOME/txpc/C or ~/.local/share/txpc/C, laid out from the shell kit\n"
    "when it is missing or empty), A: an empty 1.44 MB diskette beside it, and LPT1 prints\n"
    "into printer-lpt1.txt there. Bring host files in as a drive: --drive D=~/Documents.\n"
    "The first program is the command interpreter C:\\COMMAND.COM: it runs C:\\AUTOEXEC.BAT\n"
    "(CD \\TALVEX, then TX_UTIL), or the --exec command line in its place, and then stays at\n"
    "its prompt until the machine powers off; closing the window powers it off. In the\n"
    "window F12 saves a screenshot under the data directory.\n"
    "Headless runs stop after --max-time (default 3600 s of machine time).\n"
    "Exit code: 0 when the machine powered off, 1 when a script failed or had not ended at\n"
    "--max-time, 2 for a bad command line or configuration or no display, 3 when the run\n"
    "could not go on.";

// A readable range, and a number that converts to machine time without overflow.
CLI::Validator MaxTimeCheck() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        char* end = nullptr;
        const double seconds = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so the end test refuses 5s or a
        // trailing blank; it also reads inf and nan, which isfinite refuses. The upper limit is
        // held in microseconds and divided by 1e6 to compare in seconds.
        if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(seconds) &&
            seconds >= kMinMaxTimeSeconds && seconds <= static_cast<double>(kMaxScriptDurationUs) / 1e6) {
          // An empty string is the parser library's sign for a valid value.
          return {};
        }
        return "expected seconds of machine time from 0.001 to " +
               std::to_string(kMaxScriptDurationUs / 1'000'000) + ", not " + text;
      },
      "SECONDS");
}

}  // namespace

machine::Result<Options, OptionsExit> ParseOptions(int argc, const char* const* argv) {
  // Declared before app, which holds references to its fields until parsing is done.
  Options options;
  CLI::App app(kDescription, "txpc");
  app.footer(kFooter);
  app.add_option("--config", options.config, "Configuration file (TOML): drives, printers, serial ports, ...")
      ->type_name("FILE");
  // take_all gathers a repeated option, so two --drive options give two entries in the order
  // given.
  app.add_option("--drive", options.drives,
                 "A drive over a host directory: X=DIR[,removable][,readonly][,nomedia][,label=L]"
                 "[,diskette=360K|720K|1.2M|1.44M]")
      ->type_name("X=DIR")
      ->take_all();
  app.add_option("--serial", options.serial,
                 "A COM port's far end: COMn=modem[,log=FILE], COMn=pty, COMn=/dev/DEVICE, COMn=none "
                 "(nothing connected) or COMn=off (no port); test faults after commas")
      ->type_name("COMn=WHAT")
      ->take_all();
  app.add_flag("--headless", options.headless, "No window: virtual time, input from --script only");
  app.add_option("--script", options.script, "Input script played in machine time")->type_name("FILE");
  app.add_option("--screenshot", options.screenshot, "Save the screen as PNG when the machine powers off")
      ->type_name("FILE.png");
  app.add_option("--text-dump", options.textDump,
                 "Save the 80x25 text screen (UTF-8) when the machine powers off")
      ->type_name("FILE");
  // A value that fails the check makes parse throw and ends in the ParseError branch below.
  app.add_option("--max-time", options.maxTimeSeconds, "Power off after this much machine time")
      ->type_name("SECONDS")
      ->check(MaxTimeCheck());
  app.add_option("--exec", options.exec,
                 "First command line, run in place of C:\\AUTOEXEC.BAT; then the prompt")
      ->type_name("\"COMMAND LINE\"");
  app.add_option("--clock", options.clock, "Machine date and time at power-on instead of the host's")
      ->type_name("YYYY-MM-DDTHH:MM:SS");
  app.add_option("--init-drive", options.initDrive,
                 "Lay out a fresh C: drive in DIR (never overwrites) and exit")
      ->type_name("DIR");
  // CallForHelp is itself a ParseError, so its catch has to come first, or --help would end with
  // the usage error code.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return machine::Fail(OptionsExit{0, app.help()});
  } catch (const CLI::ParseError& error) {
    return machine::Fail(OptionsExit{
        kExitUsage, std::string("txpc: ") + error.what() + "; run 'txpc --help' for the options\n"});
  }
  return options;
}

}  // namespace txpc::host
