#pragma once
// The event handlers of the window Editor: Load, Exit, Convert, View file
// and Print; Load and Convert are step 1 of a conversion (README, "the
// road of a capture"). They work through an EditorView, so the same handlers run
// behind the text-mode window and behind the batch converter.
#include <functional>
#include <optional>
#include <string>

#include "app/editor_events.h"
#include "app/editor_view.h"
#include "convert/configuration.h"
#include "convert/conversion_driver.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/random_source.h"

namespace xav {

// Text1 shows at most this much of a file; printing and converting always
// use the whole file.
inline constexpr std::size_t kShownFileLimit = 1024 * 1024;

inline constexpr std::string_view kFatalErrorTitle = "XAVCIS - FATAL ERROR";

struct EditorServices {
  FileSystem& files;
  Clock& clock;
  RandomSource& random;
  // Runs the Print button's work; empty when the program cannot print.
  std::function<void()> print;
};

class EditorController final : public EditorEvents {
 public:
  EditorController(EditorView& view, EditorServices services, std::string capture_file_name);

  bool Load() override;
  void ExitClick() override;
  void ConvertClick() override;
  void FileDoubleClick() override;
  void PrintClick() override;

  // Whether Load found the capture and XAV.CNF and filled the window.
  bool loaded() const { return loaded_; }
  const Configuration& configuration() const { return configuration_; }
  // The outcome of the last Convert, if there was one.
  const std::optional<ConversionResult>& last_conversion() const { return last_conversion_; }

 private:
  // The file's lines, each with CR LF, up to the limit, handed to shown
  // in pieces as they are read.
  void ReadShownLines(const std::string& name, bool keep_empty_lines,
                      const std::function<void(std::string_view piece)>& shown);

  EditorView& view_;
  EditorServices services_;
  std::string capture_file_name_;
  Configuration configuration_;
  std::optional<ConversionResult> last_conversion_;
  bool loaded_ = false;
};

// The four intro lines and the empty line above the capture's text.
std::string IntroLines(std::string_view capture_file_name);

std::string CaptureNotFoundText(std::string_view capture_file_name);

}  // namespace xav
