/*
 * Moves text between a disk file and the editor's line array, whose text starts at index 1, and
 * tells the user when that fails. Loading counts the lines first, then reads into a second array
 * that replaces the caller's only after a complete read. Saving checks the name, puts up a box and
 * writes through a whole-file helper. Runtime errors from reading and writing are caught here and
 * become false, so callers need only look at the result.
 */
#include "editor/text_files.h"

#include <algorithm>

#include "editor/shared/file_names.h"
#include "editor/windows.h"
#include "runtime/files.h"
#include "runtime/runtime_error.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/strings.h"

namespace txpc::editor {
namespace {

constexpr size_t kCountBufferBytes = 4096;
constexpr int64_t kReadBlockBytes = 4096;
constexpr int16_t kMessageTicks = 60;
constexpr int16_t kInvalidNameTicks = 40;

void LoadMessage(EditorContext& ctx, const std::string& text) {
  toolkit::MouseHide(ctx);
  DrawShadowBox3D(ctx, 100, 90, 545, 150, 12, 8, 4, 14, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, 116, 113, toolkit::kStyleShadowedTall, 12, 10, 0,
                  0);
  toolkit::WaitTicks(ctx, kMessageTicks);
}

// Draws and returns without waiting, because the "Saving" box has to stand while the file is
// written; for the other texts the caller waits.
void SaveBox(EditorContext& ctx, const std::string& text) {
  toolkit::MouseHide(ctx);
  DrawShadowBox3D(ctx, 100, 100, 540, 142, 12, 8, 4, 4, kNoShadow);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, 141, 113, toolkit::kStyleShadowedTall, 12, 10, 0,
                  0);
}

// The file's lines by the one rule, at most the array's; false when a read
// failed.
bool ReadLines(EditorContext& ctx, const std::string& name, TextLines& textLines) {
  runtime::Files& files = ctx.rt.Files();
  const int number = files.FreeFile();
  try {
    files.Open(name, runtime::FileMode::kBinary, number);
    const int64_t bytes = files.Lof(number);
    // Lives across the blocks, so a CR as byte 4096 and its LF as byte 4097 still count as one
    // line end.
    LineEnds ends;
    size_t n = 1;
    for (int64_t at = 0; at < bytes && n < textLines.size(); at += kReadBlockBytes) {
      const auto count = static_cast<size_t>(std::min(kReadBlockBytes, bytes - at));
      // File positions start at 1 while at starts at 0. A file of 5000 bytes is read as 4096 bytes
      // from position 1 and 904 from position 4097. Characters are appended, so the array must
      // come in with empty lines.
      for (const char c : files.Get(number, at + 1, count)) {
        const LineEnds::Byte kind = ends.Next(static_cast<uint8_t>(c));
        if (kind == LineEnds::Byte::kText) textLines[n].push_back(c);
        // Leaves the block as soon as the array is full, before a further character could index
        // past its end; the outer loop then stops on the same condition.
        if (kind == LineEnds::Byte::kLineEnd && ++n == textLines.size()) break;
      }
    }
    files.Close(number);
    return true;
  } catch (const runtime::RuntimeError&) {
    files.CloseAll();
    return false;
  }
}

}  // namespace

bool WriteTextLines(EditorContext& ctx, const std::string& name, const TextLines& textLines,
                    int16_t lineCount) {
  try {
    toolkit::WriteFileWhole(ctx, name, [&](runtime::Files& files, int number) {
      // A lineCount beyond the array is cut to its last index, and one of 0 or less writes no
      // lines.
      const int last = std::min<int>(lineCount, static_cast<int>(textLines.size()) - 1);
      for (int n = 1; n <= last; ++n) files.PrintLine(number, textLines[static_cast<size_t>(n)]);
    });
    return true;
  } catch (const runtime::RuntimeError&) {
    return false;
  }
}

bool LoadTextFile(EditorContext& ctx, std::string& fileName, TextLines& textLines) {
  toolkit::MouseHide(ctx);
  bool loaded = false;
  const std::string name = toolkit::StripBlanks(fileName);
  std::string buffer(kCountBufferBytes, ' ');
  const int32_t lines = CountFileLines(ctx, name, buffer);
  if (lines < 0) {
    LoadMessage(ctx, name + " can not be read.");
  } else if (lines > kLastTextLine) {
    LoadMessage(ctx, name + " is to large, 666 lines max.");
    // Safe for the message above only in this order of things: name is a separate copy, so
    // clearing the caller's string does not touch it.
    fileName.clear();
  } else if (toolkit::IsValidPath(name)) {
    // Must be as long as the caller's array, since the swap hands it over whole. An empty file
    // thus leaves only empty lines and still counts as loaded.
    TextLines read(textLines.size());
    loaded = ReadLines(ctx, name, read);
    if (loaded) {
      textLines.swap(read);
    } else {
      LoadMessage(ctx, name + " can not be read.");
    }
  }
  toolkit::MouseShow(ctx);
  return loaded;
}

bool SaveTextFile(EditorContext& ctx, const std::string& fileName, const TextLines& textLines,
                  int16_t lineCount) {
  std::string shown = fileName;
  toolkit::UpperCaseInPlace(shown);
  if (!toolkit::IsValidPath(fileName)) {
    SaveBox(ctx, shown + "   Non valid filename !! ");
    toolkit::WaitTicks(ctx, kInvalidNameTicks);
    toolkit::MouseShow(ctx);
    return false;
  }
  SaveBox(ctx, "Saving " + shown + ".  Please Wait !!");
  toolkit::MouseShow(ctx);
  // On success the "Saving" box is still on the screen, so the caller has to repaint what lies
  // under it.
  if (WriteTextLines(ctx, fileName, textLines, lineCount)) return true;
  SaveBox(ctx, shown + " was not saved !!");
  toolkit::WaitTicks(ctx, kMessageTicks);
  toolkit::MouseShow(ctx);
  return false;
}

}  // namespace txpc::editor
