#include "convert/conversion_driver.h"

#include <memory>
#include <optional>

#include "convert/echo.h"
#include "convert/station_files.h"
#include "decoders/decoding_failure.h"
#include "decoders/report_kinds.h"
#include "decoders/stored_line.h"
#include "failure/failure.h"
#include "text/dos_text.h"

namespace xav {
namespace {

// Station by station in list order, each station's lines in capture order.
void DecodeStations(ConversionContext& context) {
  for (const std::string& identifier : context.stations.identifiers()) {
    for (const LineTable::Entry& entry : context.lines.entries()) {
      const StoredLine line(entry.text);
      if (!line.IsOfStation(identifier)) continue;
      // A line of any other type is passed over.
      if (const ReportKind* kind = FindReportKind(line.type())) {
        context.report.SetDecodedLine(entry.capture_line);
        DecodeReport(context.report, *kind, entry.text);
      }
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
  for (const std::string& identifier : context.stations.identifiers()) text.Line(StationFileName(identifier));
  return std::move(text).text();
}

// From the report header to the refreshed file list; the line limit and
// every failure leave it by exception.
void Convert(ConversionContext& context) {
  ConversionView& view = context.services.view;
  context.report.WriteReportHeader();
  {
    // Gone once read: the reader of 1_XAV.DAT then takes the same memory.
    const auto capture = context.services.files.OpenForReading(context.capture_file_name);
    ReadCapture(context, *capture);
    capture->Close();
  }
  DropRepeatedWinds(context.lines);
  context.lines.Store(std::string(kCrLf));  // Text1 shows a blank line

  view.SetStatusCaption("Decoding...");
  view.ClearText();
  view.AppendText(DosText().RuleLine(32).Line("Decoding Report - Please wait... ").RuleLine(32).text());
  DecodeStations(context);

  UpdateStationFiles(context);

  view.ClearText();
  view.AppendText(Summary(context));
  view.ShowTextTop();  // the summary is read from its first line
  view.SetFileListPattern("*.DAT;" + context.capture_file_name);
  view.RefreshFileList();
}

}  // namespace

void ReadCapture(ConversionContext& context, LineReader& capture) {
  long number = 0;
  std::string kept;  // the text of a kept line; its buffer serves every line
  try {
    for (LinesAtHand at_hand = capture.NextLines(); !at_hand.lines.empty(); at_hand = capture.NextLines()) {
      const bool may_hold_identifier = MayHoldIdentifierMessage(at_hand.stretch);
      for (const std::string_view line : at_hand.lines) {
        context.lines.SetCaptureLine(++number);
        if (!context.pre_decoder.PreDecodeLine(line, kept, may_hold_identifier)) continue;
        kept += kCrLf;
        context.lines.Store(kept);
      }
    }
  } catch (Failure& failure) {
    failure.Locate({"read", context.capture_file_name, number});
    throw;
  }
  context.lines.SetCaptureLine(0);
}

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
  std::optional<Failure> failure;
  try {
    view.ClearText();
    // Each file the conversion makes is looked for by its DOS name; the
    // directory is listed for that once, not once a file.
    const std::unique_ptr<DirectoryListing> listing = services.files.ListWorkingDirectoryOnce();
    ConversionContext context(services, capture_file_name, configuration);
    try {
      Convert(context);
    } catch (const LineLimitReached&) {
      result.outcome = ConversionResult::Outcome::kLineLimit;
    }
    result.decoder_failures = context.report.decoder_failures();
  } catch (...) {
    // Whatever was thrown: the context and every file handle are gone by
    // now, and the conversion ends as every failure ends it.
    failure = CaughtFailure();
    failure->Locate({"convert", capture_file_name});
  }
  if (failure) {
    result.outcome = ConversionResult::Outcome::kFailed;
    result.failure_number = failure->number();
    view.ShowFailureBox(kRecoverableErrorTitle, PreDecodingFailureText(failure->number(), capture_file_name),
                        *failure);
  }

  view.SetStatusVisible(false);
  view.FocusExitButton();
  view.SetPointerBusy(false);
  return result;
}

}  // namespace xav
