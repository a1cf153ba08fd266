#pragma once
// TX_WORD's main program: start-up (settings from its own directory, the
// line array, the graphics mode, the font, the file of the command line),
// the window's top and bottom bars, and the main loop that runs the editing
// core one event at a time and acts on the F1, F2 and Esc it hands back.
// Run Batch brings it back to the redraw of its screen, in a loop.

#include <cstdint>
#include <string>

#include "editor/edit_state.h"
#include "editor/editor_context.h"
#include "editor/qedit.h"
#include "machine/dos/programs.h"

namespace txpc::editor {

class WordProcessor {
 public:
  explicit WordProcessor(EditorContext& ctx);

  // EditorMain: runs until Esc ends the editor, on the text screen.
  void Main();

  // What the main program knows, for the command menu and the tests.
  TextLines& Lines() { return textLines_; }
  EditState& Ed() { return ed_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& Drive() const { return drive_; }
  const std::string& Dir() const { return dir_; }

 private:
  enum class Loop { kEnd, kRestart };

  void StartUp();
  void RedrawEditorScreen();
  Loop MainLoop();
  bool EndWithSave();
  void DoCommandMenu();
  void DoHelp();
  void ShutDown();

  void DrawPathField();
  void ShowPathAndName();
  void DrawTopButton(int button, bool pressed);

  // command_line.cpp
  void OpenCommandLineFile();
  void ChangeToDirectoryOf(const std::string& path);
  void ReadCurrentPlace();
  void ApplyFileTypeSettings();

  EditorContext& ctx_;
  QEdit core_;
  TextLines textLines_;
  EditState ed_{};
  std::string commandLine_;
  std::string fileName_;
  std::string drive_;
  std::string dir_;
  std::string pendingKey_;
  std::string answer_;
  int16_t action_ = kActionStart;
  int16_t batchRan_ = 0;
  int16_t lineCount_ = 0;
};

// Registers TX_WORD under its DOS name.
void RegisterWordProcessor(machine::ProgramRegistry& registry);

}  // namespace txpc::editor
