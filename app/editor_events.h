#pragma once
// The event table of the window Editor: the handlers that its events run.
// The window dispatches; the handlers (EditorController) hold no drawing.
namespace xav {

class EditorEvents {
 public:
  virtual ~EditorEvents() = default;
  // Window Load, before the window is first drawn: checks the capture,
  // reads XAV.CNF and shows the capture. False: the program ends there and
  // the window is never shown.
  virtual bool Load() = 0;
  // The Exit button (QUITcmd): unloads the window, which ends the program.
  virtual void ExitClick() = 0;
  // The Convert button (PARSEDATcmd): converts the capture.
  virtual void ConvertClick() = 0;
  // A double-click on a name of the file list (File1), or Enter on it:
  // shows that file in the text box.
  virtual void FileDoubleClick() = 0;
  // The Print button (PRINTcmd): prints the active file.
  virtual void PrintClick() = 0;
};

}  // namespace xav
