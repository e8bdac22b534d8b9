#pragma once
// The batch converter's stand-in for the window: it keeps the text box's
// text so that the final text can be printed, and writes every message box
// (and a beep before it) to the error stream.
#include <functional>
#include <string>

#include "app/exit_status.h"
#include "app/text_keeping_view.h"
#include "convert/conversion_driver.h"

namespace xav {

class BatchView final : public TextKeepingView {
 public:
  // Where the boxes go, each at once as it is shown: the program's
  // standard error, or whatever a caller collects them in.
  using TextSink = std::function<void(std::string_view text)>;

  // A failure box is followed by its failure's detail, handed to
  // show_detail (when there is one); a conversion without the guard
  // against a second one says so through it too, before it starts.
  explicit BatchView(TextSink errors, std::function<void(std::string_view detail)> show_detail = {})
      : errors_(std::move(errors)), show_detail_(std::move(show_detail)) {}

  void MessageShown(const Message& message) override;
  void ConvertingUnguarded(std::string_view why) override;

 private:
  TextSink errors_;
  std::function<void(std::string_view)> show_detail_;
};

// Text with its CR LF line ends as plain newlines.
std::string WithNewlines(std::string_view text);

// The exit status of the batch converter after a conversion.
convert_exit::Status BatchExitStatus(const ConversionResult& result);

}  // namespace xav
