#include "app/editor_controller.h"

#include <optional>

#include "app/failure_report.h"
#include "failure/failure.h"
#include "platform/dos_names.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
std::string ShortCaptureName(std::string_view capture_file_name) {
  return std::string(Right(capture_file_name, 12));
}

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

EditorController::EditorController(EditorView& view, EditorServices services,
                                   std::string capture_file_name)
    : view_(view), services_(std::move(services)), capture_file_name_(std::move(capture_file_name)) {}

bool EditorController::Load() {
  FileSystem& files = services_.files;
  if (!files.FileExists(capture_file_name_)) {
    view_.Beep();
    view_.ShowMessageBox("FILE NOT FOUND", CaptureNotFoundText(capture_file_name_));
    return false;
  }
  if (!files.FileExists(kConfigurationFileName)) {
    view_.ShowMessageBox(kConfigMissingTitle, ConfigMissingText());
    return false;
  }
  std::string reading(kConfigurationFileName);  // the file being read, for a failure
  try {
    configuration_ = ReadConfiguration(files);
    view_.SetFileListPattern("*.DAT;" + capture_file_name_);  // a new pattern lists the files
    view_.ClearText();
    ShowIntroLines();
    reading = capture_file_name_;
    ShowFileLines(capture_file_name_, /*keep_empty_lines=*/true);
    view_.ShowTextTop();  // the intro lines tell the user what to do
  } catch (...) {
    Failure failure = CaughtFailure();
    failure.Locate({"read", reading});
    view_.ShowFailureBox(kFatalErrorTitle, FailureReport(failure, "reading " + reading), failure);
    return false;
  }
  view_.ShowActiveFile(capture_file_name_);
  const std::string short_name = ShortCaptureName(capture_file_name_);
  view_.SetConvertCaption("&Convert \"" + short_name + "\" into MET Reports");
  view_.SetActiveFileCaption(short_name);
  loaded_ = true;
  return true;
}

void EditorController::ExitClick() { view_.Unload(); }

void EditorController::ConvertClick() {
  const ConversionServices services{services_.files, services_.clock, services_.random, view_};
  last_conversion_ = ConvertCapture(services, capture_file_name_, configuration_);
}

void EditorController::FileDoubleClick() {
  const std::optional<std::string> selected = view_.SelectedFileName();
  if (!selected) return;  // a double-click beside the names selects nothing
  view_.SetStatusCaption("Reading...");
  view_.SetStatusVisible(true);
  view_.SetPointerBusy(true);
  std::optional<Failure> failure;
  try {
    view_.ClearText();
    // The list shows names as the directory holds them, while the capture's
    // name is in capitals: they are the same file when they match as DOS
    // names.
    if (SameDosName(*selected, capture_file_name_)) ShowIntroLines();
    ShowFileLines(*selected, /*keep_empty_lines=*/false);
    view_.ShowTextTop();
    view_.ShowActiveFile(*selected);
  } catch (...) {
    // The file may have gone since the list was filled: say so and go on.
    failure = CaughtFailure();
    failure->Locate({"read", *selected});
  }
  view_.SetPointerBusy(false);
  view_.SetStatusCaption("");
  if (failure) {
    view_.Beep();
    view_.ShowFailureBox("VIEW FILE ERROR", FailureReport(*failure, "reading " + *selected), *failure);
  }
}

void EditorController::PrintClick() {
  if (services_.print) services_.print();
}

void EditorController::ShowIntroLines() { view_.AppendText(IntroLines(capture_file_name_)); }

void EditorController::ShowFileLines(const std::string& name, bool keep_empty_lines) {
  auto file = services_.files.OpenForReading(name);
  const std::string rest_not_shown = DosLine("(The rest of " + name + " is not shown here.)");
  std::size_t shown = 0;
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
    if (line->empty() && !keep_empty_lines) continue;
    if (shown + line->size() + 2 > kShownFileLimit) {
      chunk += rest_not_shown;
      break;
    }
    shown += line->size() + 2;
    chunk += *line;
    chunk += kCrLf;
    if (chunk.size() >= 64 * 1024) {
      view_.AppendText(chunk);
      chunk.clear();
    }
  }
  file->Close();
  view_.AppendText(chunk);
}

}  // namespace xav
