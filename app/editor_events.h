#pragma once
// The event table of the window Editor: the handlers that its events run.
// The window dispatches; the handlers (EditorController) hold no drawing.
namespace xav {

class EditorEvents {
 public:
  virtual ~EditorEvents() = default;
  // Window Load, before the window is first drawn. False: the program ends
  // there and the window is never shown.
  virtual bool Load() = 0;
  virtual void ExitClick() = 0;         // QUITcmd Click
  virtual void ConvertClick() = 0;      // PARSEDATcmd Click
  virtual void FileDoubleClick() = 0;   // File1 DblClick (and Enter on File1)
  virtual void PrintClick() = 0;        // PRINTcmd Click
};

}  // namespace xav
