/*
 * Runs the phone book from start-up to the return to the shell. Each outer pass opens the list
 * named in the context, hands it to the command loop and closes it; a command changes lists by
 * setting another name before the loop ends. Passes go on until the session's quitFlag is 1.
 */
#include "phone/phone_book.h"

#include <memory>
#include <string>

#include "phone/command_loop.h"
#include "phone/main_screen.h"
#include "phone/record_files.h"
#include "phone/record_list.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"
#include "toolkit/date_clock.h"
#include "toolkit/mouse.h"
#include "toolkit/settings.h"
#include "toolkit/toolkit.h"
#include "util/shared/return_to_shell.h"

namespace txpc::phone {
namespace {

void StartUp(PhoneContext& ctx) {
  ctx.rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
  toolkit::MouseReset(ctx);
  // Keep the character and invert both colours: no visible effect in the graphics mode.
  toolkit::MouseSetTextCursor(ctx, -2, -2);
  toolkit::ReadShellSettings(ctx, ctx.settings);
  // Needs the font number just read from the settings, and comes before the main screen, whose
  // title is printed in this font.
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  DrawMainScreen(ctx, ctx.settings.backgroundColour);
  toolkit::ShowDate(ctx, ctx.settings);
  LoadLastDatabaseName(ctx, ctx.list.listFileName);
  ctx.list.returnRecord = 0;
}

// Opens the list file, shows its page and runs the command loop on it.
void OuterLoopPass(PhoneContext& ctx, PhoneSession& session, std::string& lastMinute) {
  ListState& list = ctx.list;
  UpdateClock(ctx, lastMinute);
  OpenDatabase(ctx);
  LoadPage(ctx);
  // With no record to return to, the highlight rests on the row below the last record. Otherwise
  // it goes to row 1, and the number is cleared so that it serves one pass only.
  if (list.returnRecord == 0) {
    list.cursorRow = static_cast<int16_t>(list.rowsOnPage + 1);
  } else {
    list.cursorRow = 1;
    list.returnRecord = 0;
  }
  DrawPage(ctx);
  CommandLoop(ctx, session);
  CloseDatabase(ctx);
}

}  // namespace

void PhoneBookMain(PhoneContext& ctx) {
  StartUp(ctx);
  PhoneSession session;
  std::string lastMinute;
  while (session.quitFlag != 1) OuterLoopPass(ctx, session, lastMinute);
  util::ReturnToShell(ctx, ctx.settings, util::MissingShell::kEndSilently);
}

void RegisterPhoneBook(machine::ProgramRegistry& registry) {
  toolkit::RegisterProgram(registry, kPhoneBookName, [](toolkit::ProgramContext& program) {
    toolkit::ShellSettings settings = toolkit::PhoneDefaults();
    PhoneContext ctx{program, settings};
    PhoneBookMain(ctx);
  });
}

}  // namespace txpc::phone
