/*
 * Asks for a new name for the first tagged file and keeps asking until one is accepted or Esc is
 * pressed. The old name is kept beside the edited text, since the rename needs both, and after a
 * refusal the typed name is the start of the next try.
 */
#include <string>

#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/strings.h"
#include "util/field_dialog.h"
#include "util/file_tools.h"

namespace txpc::util {
namespace {

constexpr int16_t kMessageTicks = 40;

// The field's 12 characters are just enough for a DOS name, 8 + 1 + 3.
constexpr FieldDialog kRenameDialog{
    {80, 230, 381, 266},
    {{80, 230, 381, 266}, {350, 235, 376, 261}},
    350,
    235,
    {"Edit Existing Name:", 93, 243, 1, 15, 8},
    toolkit::ScreenArea{245, 238, 346, 258},
    {12, 12, 16, 32},
    {},
};

// The refusal over the dialog, in the BIOS font on the red box.
void Refuse(UtilContext& ctx, std::string_view text) {
  // The red box has the dialog's own corners and covers it, so the loop draws the dialog anew
  // before the next try.
  toolkit::DrawBox3D(ctx, 80, 230, 381, 266, 12, 8, 4, 4, 0);
  toolkit::PrintGraphTextAt(ctx, text, 16, 12, 14, 4);
  toolkit::WaitTicks(ctx, kMessageTicks);
}

}  // namespace

void RenameTaggedFile(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                      int16_t& /*rereadFlag*/, std::string_view /*homePath*/) {
  const std::optional<std::string> oldName = FirstTaggedName(fileList, firstFileLine, lastFileLine);
  if (!oldName) return;
  std::string text = *oldName;
  while (true) {
    DrawFieldDialog(ctx, kRenameDialog);
    const DialogEnd end = EditDialogField(ctx, kRenameDialog, text);
    if (end == DialogEnd::kEsc) return;  // the field left the pointer hidden
    if (end == DialogEnd::kAgain) continue;
    PressEnterButton(ctx, kRenameDialog);
    text = toolkit::StripBlanks(text);
    // Enter on the unchanged name is refused here as well, since the tagged file itself has that
    // name.
    if (toolkit::FileExists(ctx, text)) {
      Refuse(ctx, "     File Already Exists !!    ");
    } else if (!toolkit::IsValidPath(text)) {
      Refuse(ctx, "     Not A Valid Filename !!    ");
    } else {
      toolkit::MouseShow(ctx);
      toolkit::RenameFile(ctx, *oldName, text);
      return;
    }
  }
}

}  // namespace txpc::util
