/*
 * Runs a one-field dialog over the current disk label and, once the edit is accepted, hands the
 * new text to the caller and to the drive named by the listing spec.
 */
#include <string>

#include "toolkit/files.h"
#include "toolkit/icon_button.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "util/drive_tools.h"
#include "util/field_dialog.h"

namespace txpc::util {
namespace {

constexpr FieldDialog kLabelDialog{
    {80, 229, 451, 265},
    {{80, 229, 451, 265}, {420, 234, 447, 261}},
    420,
    234,
    {"Edit Current Volume Label:", 93, 243, 1, 15, 9},
    toolkit::ScreenArea{325, 238, 418, 258},
    {11, 11, 16, 42},
    {},
};

}  // namespace

void EditVolumeLabel(UtilContext& ctx, const std::string& listSpec, std::string& diskLabel) {
  // A copy is edited, so leaving the dialog keeps the caller's label.
  std::string label = diskLabel;
  if (!RunFieldDialog(ctx, kLabelDialog, label, true)) {
    toolkit::MouseHide(ctx);
    // The window's exit button, pressed, says the tool is left.
    toolkit::DrawIconButton(ctx, "", 21, 29, toolkit::kIconPressed);
    toolkit::WaitMouseRelease(ctx);
    return;
  }
  toolkit::WaitMouseRelease(ctx);
  diskLabel = label;
  // The drive is the spec's first character: C:\*.* gives C.
  toolkit::SetVolumeLabel(ctx, listSpec.substr(0, 1), diskLabel);
}

}  // namespace txpc::util
