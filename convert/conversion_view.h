#pragma once
// The user-interface effects of a conversion: the only contact between the
// conversion and whatever shows it (the window, or the batch converter's
// log). Nothing here draws; the implementation decides how each effect is
// shown, and must show caption and visibility changes at once.
#include <cstddef>
#include <string_view>

#include "failure/failure.h"

namespace xav {

class ConversionView {
 public:
  virtual ~ConversionView() = default;

  virtual void SetPointerBusy(bool busy) = 0;
  // The active file becomes name, and Label1 shows it in full.
  virtual void ShowActiveFile(std::string_view name) = 0;
  // ConvLabel.
  virtual void SetStatusCaption(std::string_view caption) = 0;
  virtual void SetStatusVisible(bool visible) = 0;
  // Text1: emptied; text inserted at the end with the caret after it; the
  // length of the text; the text cut back to its last count characters.
  virtual void ClearText() = 0;
  virtual void AppendText(std::string_view text) = 0;
  virtual std::size_t TextLength() const = 0;
  virtual void KeepTextTail(std::size_t count) = 0;
  // Text1 shows its first lines (the caret stays where it is).
  virtual void ShowTextTop() = 0;
  // File1: the pattern of names separated by ";", and a fresh listing.
  virtual void SetFileListPattern(std::string_view pattern) = 0;
  virtual void RefreshFileList() = 0;
  virtual void FocusExitButton() = 0;
  virtual void Beep() = 0;
  // A modal box with an OK button; returns when it has been dismissed.
  // Text lines end with CR LF.
  virtual void ShowMessageBox(std::string_view title, std::string_view text) = 0;
  // The conversion goes on without the guard against a second conversion
  // in the directory, since nothing could be locked; why says what failed
  // and its reason. The window converts as it always did, saying nothing;
  // a view with room for notes may say so.
  virtual void ConvertingUnguarded([[maybe_unused]] std::string_view why) {}
  // The box of a failure. The box is the same as ShowMessageBox's; a view
  // that has room for more may show the failure's detail (what was being
  // done on which file, and why) beside it.
  virtual void ShowFailureBox(std::string_view title, std::string_view text,
                              [[maybe_unused]] const Failure& failure) {
    ShowMessageBox(title, text);
  }
};

}  // namespace xav
