#pragma once
// Everything the window Editor offers its event handlers: the conversion's
// effects plus what loading, viewing and leaving need. The text-mode window
// implements it, and so does the batch converter's log.
#include <optional>
#include <string>
#include <string_view>

#include "convert/conversion_view.h"

namespace xav {

class EditorView : public ConversionView {
 public:
  // PARSEDATcmd's caption, "&" marking the access key.
  virtual void SetConvertCaption(std::string_view caption) = 0;
  // Label1's caption alone (the active file is the handlers' business).
  virtual void SetActiveFileCaption(std::string_view caption) = 0;
  // The file that Print prints, as ShowActiveFile last set it.
  virtual std::string ActiveFileName() const = 0;
  // The name selected in File1, if any.
  virtual std::optional<std::string> SelectedFileName() const = 0;
  // Ends the event loop; the program then ends.
  virtual void Unload() = 0;
};

}  // namespace xav
