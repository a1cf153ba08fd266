/*
 * Runs the edited text as a DOS batch file and comes back to the graphics screen. RunBatch writes
 * a stripped copy made by BatchCopy, so the caller's lines keep their marks, then switches to text
 * mode, shells out and deletes the file. Last it reads the drive and directory back through the
 * caller's references.
 */
#include "editor/batch_run.h"

#include <algorithm>

#include "editor/text_files.h"
#include "editor/windows.h"
#include "toolkit/directory_services.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"

namespace txpc::editor {
namespace {

constexpr int16_t kMessageTicks = 60;

// The text as the batch gets it: without the paragraph marks of word wrap.
TextLines BatchCopy(const TextLines& textLines, int16_t lineCount) {
  TextLines copy(textLines.size());
  // Index 0 stays empty, and the bound keeps a large lineCount inside the vector: 9 lines asked of
  // a vector of 6 give last = 5. An empty vector gives -1 and no pass.
  const int last = std::min<int>(lineCount, static_cast<int>(textLines.size()) - 1);
  for (int n = 1; n <= last; ++n) {
    std::string& line = copy[static_cast<size_t>(n)] = textLines[static_cast<size_t>(n)];
    line.erase(std::remove(line.begin(), line.end(), '\xFF'), line.end());
  }
  return copy;
}

}  // namespace

void RunBatch(EditorContext& ctx, const TextLines& textLines, int16_t lineCount, std::string& drive,
              std::string& dir) {
  const std::string batch = ctx.programDir + "BATCHDOS.BAT";
  if (!WriteTextLines(ctx, batch, BatchCopy(textLines, lineCount), lineCount)) {
    toolkit::MouseHide(ctx);
    DrawShadowBox3D(ctx, 100, 100, 540, 142, 12, 8, 4, 4, kNoShadow);
    toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Cannot write BATCHDOS.BAT !!", 141, 113,
                    toolkit::kStyleShadowedTall, 12, 10, 0, 0);
    toolkit::WaitTicks(ctx, kMessageTicks);
    toolkit::MouseShow(ctx);
    return;
  }
  runtime::Screen& screen = ctx.rt.Screen();
  screen.Cls();
  screen.SetMode(machine::VideoMode::kText80x25);
  ctx.rt.Shell(batch);
  toolkit::DeleteFile(ctx, batch);
  drive.assign(1, static_cast<char>(toolkit::CurrentDrive(ctx)));
  dir = toolkit::GetCurDir(ctx, drive);
  screen.SetMode(machine::VideoMode::kGraphics640x480);
}

}  // namespace txpc::editor
