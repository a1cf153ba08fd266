/*
 * Deletes the files named on the listing's tagged lines, either straight away or after a question
 * for each one. A menu picks the mode, then each tagged line passes through the status box, the
 * question if wanted, and the deletion. The list entries keep their tags; only rereadFlag tells
 * the caller that something may have changed.
 */
#include <string>

#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "util/file_tools.h"
#include "util/tool_boxes.h"

namespace txpc::util {
namespace {

constexpr int16_t kMessageTicks = 40;

enum class Answer { kErase, kSkip, kStop };

Answer AskErase(UtilContext& ctx, std::string_view homePath) {
  const int16_t chosen = PopUpMenu(ctx, homePath, {"", " Erase This File ", " Skip This File  "},
                                   "     Erase ?     ", 13, 30, 25);
  toolkit::MouseShow(ctx);
  // Leaving the menu without a choice ends the whole run, while the second item passes over this
  // one file.
  if (chosen == 0) return Answer::kStop;
  return chosen == 1 ? Answer::kErase : Answer::kSkip;
}

void Erase(UtilContext& ctx, const std::string& name) {
  toolkit::DeleteFile(ctx, name);
  if (toolkit::DosErrorPending(ctx))
    ShowToolBoxFor(ctx, kRunMessageBox, "File is marked READ ONLY!", kMessageTicks);
}

}  // namespace

std::optional<std::string> FirstTaggedName(const FileList& fileList, int16_t firstFileLine,
                                           int16_t lastFileLine) {
  // Both ends are included and nothing checks them, so lastFileLine must be below fileList.size();
  // a first line past the last one gives nullopt.
  for (int16_t i = firstFileLine; i <= lastFileLine; ++i) {
    const FileListEntry& line = fileList[static_cast<size_t>(i)];
    if (line.IsTagged()) return line.Name();
  }
  return std::nullopt;
}

void EraseTaggedFiles(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                      int16_t& rereadFlag, std::string_view homePath) {
  const int16_t mode = PopUpMenu(ctx, homePath, {"", " Erase All Tagged Files ", " Prompt Before Erasing  "},
                                 "     Erase Options      ", 12, 50, 25);
  toolkit::MouseShow(ctx);
  if (mode == 0) return;
  const bool prompt = mode == 2;
  for (int16_t i = firstFileLine; i <= lastFileLine; ++i) {
    const FileListEntry& line = fileList[static_cast<size_t>(i)];
    if (!line.IsTagged()) continue;
    // Set before the question, so it is -1 even when the user stops at the first tagged file.
    rereadFlag = -1;
    const std::string name = line.Name();
    ShowToolBox(ctx, kStatusBox, "Erasing: " + name);
    const Answer answer = prompt ? AskErase(ctx, homePath) : Answer::kErase;
    // Files erased earlier in the loop stay erased.
    if (answer == Answer::kStop) return;
    if (answer == Answer::kErase) Erase(ctx, name);
  }
}

}  // namespace txpc::util
