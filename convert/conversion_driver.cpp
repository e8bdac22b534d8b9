#include "convert/conversion_driver.h"

#include <exception>
#include <memory>
#include <optional>

#include "convert/pre_decoder.h"
#include "convert/report_file.h"
#include "convert/station_files.h"
#include "decoders/decoding_failure.h"
#include "decoders/report_kinds.h"
#include "decoders/stored_line.h"
#include "failure/failure.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
namespace {

void ReadCapture(ConversionContext& context) {
  auto capture = context.files().OpenForReading(context.CaptureFileName());
  while (auto line = capture->ReadLine()) {
    PreDecodeLine(context, *line);
    if (line->empty()) continue;
    context.current_line = std::move(*line);
    context.current_line += kCrLf;
    context.StoreLine();
  }
  capture->Close();
}

void DecodeStations(ConversionContext& context) {
  // Station by station in list order, each station's lines in capture order.
  for (std::size_t s = 0; s < context.station_list.size(); ++s) {
    const std::string& identifier = context.station_list[s];
    for (const std::string& entry : context.line_table) {
      const StoredLine line(entry);
      if (line.station() != identifier) continue;
      // A line of any other type is passed over.
      if (const ReportKind* kind = FindReportKind(line.type())) DecodeReport(context, *kind, entry);
    }
  }
}

std::string Summary(const ConversionContext& context) {
  DosText text;
  text.Line("The following XAV weather files were updated.")
      .RuleLine(49)
      .Line("You can VIEW or PRINT them by double-clicking")
      .Line("the name in the \"View Files\" list. You can")
      .Line("also use BRIEFING while in Skyvane.")
      .Line("Select 1_XAV.DAT to view the raw, decoded report.")
      .RuleLine(49)
      .Line();
  for (const std::string& identifier : context.station_list) text.Line(StationFileName(identifier));
  return std::move(text).text();
}

}  // namespace

std::string BusyText() { return DosLine("Another conversion is running in this directory."); }

std::string PreDecodingFailureText(int number, std::string_view capture_file_name) {
  return DosText()
      .Line("A PRE-DECODING error occurred.")
      .Line({"Reference error number = ", kPreDecodingErrorCode, " ", std::to_string(number)})
      .Line({"Check ", capture_file_name, " for blatant errors."})
      .text();
}

ConversionResult ConvertCapture(const ConversionServices& services,
                                const std::string& capture_file_name,
                                const Configuration& configuration) {
  ConversionView& view = services.view;
  view.SetPointerBusy(true);
  // Two conversions in one directory would write the same files at once.
  // The second waits a moment for the first, then leaves everything as it
  // is, the window included.
  const std::unique_ptr<DirectoryLock> lock = services.files.LockWorkingDirectory();
  if (!lock) {
    view.Beep();
    view.ShowMessageBox(kBusyTitle, BusyText());
    view.SetPointerBusy(false);
    return ConversionResult{.outcome = ConversionResult::Outcome::kBusy};
  }
  view.ShowActiveFile(capture_file_name);
  view.SetStatusCaption("Reading...");
  view.SetStatusVisible(true);

  ConversionResult result;
  try {
    view.ClearText();
    ConversionContext context(services, capture_file_name, configuration);
    try {
      WriteReportHeader(context);
      ReadCapture(context);
      DropRepeatedWinds(context);
      context.current_line = std::string(kCrLf);
      context.StoreLine();

      view.SetStatusCaption("Decoding...");
      view.ClearText();
      view.AppendText(DosText().RuleLine(32).Line("Decoding Report - Please wait... ").RuleLine(32).text());
      DecodeStations(context);

      UpdateStationFiles(context);

      view.ClearText();
      view.AppendText(Summary(context));
      view.ShowTextTop();  // the summary is read from its first line
      view.SetFileListPattern("*.DAT;" + capture_file_name);
      view.RefreshFileList();
    } catch (const LineLimitReached&) {
      result.outcome = ConversionResult::Outcome::kLineLimit;
    }
    result.decoder_failures = context.decoder_failures();
  } catch (...) {
    // The context and every file handle are gone by now.
    result.outcome = ConversionResult::Outcome::kFailed;
    result.failure_number = CaughtFailure().number();
  }
  if (result.outcome == ConversionResult::Outcome::kFailed) {
    view.ShowMessageBox(kRecoverableErrorTitle,
                        PreDecodingFailureText(result.failure_number, capture_file_name));
  }

  view.SetStatusVisible(false);
  view.FocusExitButton();
  view.SetPointerBusy(false);
  return result;
}

}  // namespace xav
