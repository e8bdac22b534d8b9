#pragma once
// What happens in the window Editor's handlers, told to whatever shows it:
// a conversion's events, and those of loading, viewing a file, printing and
// leaving. The text-mode window shows them on its controls; the batch
// converter keeps the text box's text (TextKeepingView) and writes the
// boxes.
#include <optional>
#include <string>
#include <string_view>

#include "convert/conversion_view.h"

namespace xav {

class EditorView : public ConversionView {
 public:
  // Load found the capture and XAV.CNF: the text box is emptied and gets
  // the capture's text piece by piece (FileTextRead); once it has all,
  // the text box shows its first line, the file list the .DAT files and
  // the capture, and the capture is the active file, its name on the
  // Convert button and in Label1. (A Load that fails shows its box and
  // nothing else.)
  virtual void CaptureLoadStarted() = 0;
  virtual void CaptureLoaded(std::string_view capture_file_name) = 0;

  // A listed file is shown: the viewing starts (the text box is emptied),
  // its text comes piece by piece, and the viewing ends, with the name of
  // the file shown (the active file from then on) or with none when the
  // file could not be read to its end (the text box keeps the pieces that
  // came).
  virtual void FileViewStarted() = 0;
  virtual void FileViewEnded(std::optional<std::string_view> shown) = 0;

  // A piece of the text of the file being shown, the capture at Load or a
  // listed file, added at the end of the text box.
  virtual void FileTextRead(std::string_view piece) = 0;

  // The active file is being sent to the printer, and the sending is over.
  virtual void PrintStarted() = 0;
  virtual void PrintEnded() = 0;

  // The file that Print prints: the capture after Load and after every
  // conversion that started, a listed file once it has been shown.
  virtual std::string ActiveFileName() const = 0;
  // The name selected in the file list, if any.
  virtual std::optional<std::string> SelectedFileName() const = 0;
  // Exit: ends the event loop; the program then ends.
  virtual void Unload() = 0;
};

}  // namespace xav
