#pragma once
// The command menu while it runs: its drawing, its input loop and its
// commands (the file commands in command_menu_files.cpp).

#include <cstdint>
#include <string>

#include "editor/command_menu.h"

namespace txpc::editor {

class CommandMenuRun {
 public:
  CommandMenuRun(EditorContext& ctx, MenuDocument& doc) : ctx_(ctx), doc_(doc) {}

  void Run();

  struct Row;

 private:
  static const Row kRows[];

  void Draw();
  void DrawRow(const Row& row);
  void PressRow(const Row& row);
  void DrawButton(bool runBatch, bool pressed);
  bool Enabled(const Row& row) const;
  std::string ChosenText(const Row& row) const;
  int16_t NextKey();
  bool Perform(int16_t key);
  void ReloadFont();
  void Notice(const std::string& text, int16_t shadow, int16_t ticks);

  // command_menu.cpp: the editor and block commands.
  void Tab();
  void Margin();
  void DeleteLine();
  void InsertLine();
  void CopyBlock();
  void DeleteBlock();
  void PasteBuffer();
  void PrintBuffer();
  bool WriteSetting(const std::string& name, int16_t value);

  // command_menu_files.cpp: the commands on files, the printer and the batch.
  void RunBatchCommand();
  void SaveReturn();
  void SaveExit();
  void OpenExisting();
  void CreateNew();
  void ChangePath();
  void PrintFile();
  void ClearEditor();
  bool SaveAsked();
  bool SaveUnderName();
  void EmptyText();

  EditorContext& ctx_;
  MenuDocument& doc_;
};

}  // namespace txpc::editor
