/*
 * Carries out the editor's actions by reading files and passing their text, the conversion's
 * events and any failure to the view. Load comes first, because it reads the configuration that
 * ConvertClick hands to the conversion. Load and FileDoubleClick both stream a file through
 * ReadShownLines, and both turn an exception from it into a message box, so that a bad file does
 * not end the program. The capture's name is fixed at construction and shared by all of them.
 */
#include "app/editor_controller.h"

#include <optional>

#include "app/failure_report.h"
#include "failure/failure.h"
#include "platform/dos_names.h"
#include "text/dos_text.h"

namespace xav {
std::string IntroLines(std::string_view capture_file_name) {
  return DosText()
      .Line("This should be your original CIS CAPTURE data file.")
      .Line({"If it is, click \"Convert ", capture_file_name, "\" button below."})
      .Line("The report will be DECODED and MET files will be updated.")
      .RuleLine(59)
      .Line()
      .text();
}

std::string CaptureNotFoundText(std::string_view capture_file_name) {
  return DosText()
      .Line({"OOPS! Couldn't find ", capture_file_name, " capture file."})
      .Line()
      .Line("Be sure the capture file is in the proper directory")
      .Line("and that you have spelled the name correctly.")
      .text();
}

EditorController::EditorController(EditorView& view, EditorServices services, std::string capture_file_name)
    : view_(view), services_(std::move(services)), capture_file_name_(std::move(capture_file_name)) {}

bool EditorController::Load() {
  FileSystem& files = services_.files;
  if (!files.FileExists(capture_file_name_)) {
    const std::string text = CaptureNotFoundText(capture_file_name_);
    view_.MessageShown({.title = "FILE NOT FOUND", .text = text, .beep = true});
    return false;
  }
  if (!files.FileExists(kConfigurationFileName)) {
    const std::string text = ConfigMissingText();
    view_.MessageShown({.title = kConfigMissingTitle, .text = text});
    return false;
  }
  std::string reading(kConfigurationFileName);  // the file being read, for a failure
  try {
    // The configuration is read before the view hears of a load, so a failure in it leaves the
    // text box as it was.
    configuration_ = ReadConfiguration(files);
    view_.CaptureLoadStarted();
    view_.FileTextRead(IntroLines(capture_file_name_));
    // Set before the capture is opened, or a failure in reading it would be reported against the
    // configuration file.
    reading = capture_file_name_;
    ReadShownLines(capture_file_name_, /*keep_empty_lines=*/true,
                   [&](std::string_view piece) { view_.FileTextRead(piece); });
  } catch (...) {
    Failure failure = CaughtFailure();
    failure.Locate({"read", reading});
    const std::string report = FailureReport(failure, "reading " + reading);
    // The message points at this local failure, so a view may use it only during the call.
    view_.MessageShown({.title = kFatalErrorTitle, .text = report, .failure = &failure});
    return false;
  }
  view_.CaptureLoaded(capture_file_name_);
  loaded_ = true;
  return true;
}

void EditorController::ExitClick() { view_.Unload(); }

void EditorController::ConvertClick() {
  const ConversionServices services{services_.files, services_.clock, services_.random, view_};
  // The view receives the conversion's events directly, and each click replaces the earlier
  // result. Before Load has read the configuration, this would pass a default-constructed one.
  last_conversion_ = ConvertCapture(services, capture_file_name_, configuration_);
}

void EditorController::FileDoubleClick() {
  const std::optional<std::string> selected = view_.SelectedFileName();
  if (!selected) return;  // a double-click beside the names selects nothing
  view_.FileViewStarted();
  // Held outside the try block so that the viewing can be ended before the box is shown; the
  // window takes back its busy pointer in FileViewEnded.
  std::optional<Failure> failure;
  try {
    // The list shows names as the directory holds them, while the capture's
    // name is in capitals: they are the same file when they match as DOS
    // names.
    if (SameDosName(*selected, capture_file_name_)) view_.FileTextRead(IntroLines(capture_file_name_));
    ReadShownLines(*selected, /*keep_empty_lines=*/false, [&](std::string_view piece) { view_.FileTextRead(piece); });
  } catch (...) {
    // The file may have gone since the list was filled: say so and go on.
    failure = CaughtFailure();
    failure->Locate({"read", *selected});
  }
  if (!failure) {
    view_.FileViewEnded(*selected);
    return;
  }
  view_.FileViewEnded(std::nullopt);
  const std::string report = FailureReport(*failure, "reading " + *selected);
  view_.MessageShown({.title = "VIEW FILE ERROR", .text = report, .beep = true, .failure = &*failure});
}

void EditorController::PrintClick() {
  // Calling an empty std::function throws, so a program that cannot print does nothing here.
  if (services_.print) services_.print();
}

// Gathers lines into chunks and hands each chunk on once it is big enough, so that a large file
// needs neither one huge string nor a call per line. A failure while reading passes to the caller;
// chunks handed over before it stay shown, but lines still gathered in the current one are lost.
void EditorController::ReadShownLines(const std::string& name, bool keep_empty_lines,
                                      const std::function<void(std::string_view piece)>& shown) {
  auto file = services_.files.OpenForReading(name);
  const std::string rest_not_shown = DosLine("(The rest of " + name + " is not shown here.)");
  std::size_t shown_size = 0;
  std::string chunk;
  while (true) {
    std::optional<std::string_view> line;  // in the reader's buffer, copied into chunk
    try {
      line = file->NextLine();
    } catch (const Failure& failure) {
      // A line too long to hold is far beyond what the text box shows.
      if (failure.number() != failure_number::kOutOfStringSpace) throw;
      chunk += rest_not_shown;
      break;
    }
    if (!line) break;
    // Skipped before the counting below, so dropped empty lines use up none of the limit.
    if (line->empty() && !keep_empty_lines) continue;
    // The 2 is for CR LF. With 1048570 bytes counted, a line of 4 still fits exactly (1048576); a
    // line of 5 does not, and the notice takes its place. The notice itself is not counted.
    if (shown_size + line->size() + 2 > kShownFileLimit) {
      chunk += rest_not_shown;
      break;
    }
    shown_size += line->size() + 2;
    chunk += *line;
    chunk += kCrLf;
    // Tested after a whole line is added, so a piece ends at a line end and may be longer than
    // 65536 bytes.
    if (chunk.size() >= 64 * 1024) {
      shown(chunk);
      chunk.clear();
    }
  }
  file->Close();
  // Hands over what is left, including the notice; for an empty file this is a single call with an
  // empty piece.
  shown(chunk);
}

}  // namespace xav
