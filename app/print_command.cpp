#include "app/print_command.h"

#include <optional>
#include <string>

#include "app/failure_report.h"
#include "failure/failure.h"
#include "text/dos_text.h"

namespace xav {
namespace {

bool AnyPrinterReady(Printer& printer) {
  return printer.PrinterReady(1) == Readiness::kReady || printer.PrinterReady(2) == Readiness::kReady;
}

// The whole job is gathered before anything is sent, so a file that cannot
// be read to its end prints nothing rather than a part. A file too large
// for memory is reported as such, like any other failure.
std::string JobFor(FileSystem& files, const std::string& name) {
  std::string job;
  const auto file = files.OpenForReading(name);
  while (auto line = file->ReadLine()) {
    job += *line;
    job += kCrLf;
  }
  file->Close();
  job += kPageEject;
  return job;
}

}  // namespace

void PrintActiveFile(EditorView& view, FileSystem& files, Printer& printer) {
  if (!AnyPrinterReady(printer)) {
    view.MessageShown({.title = kPrinterNotReadyTitle, .text = kPrinterNotReadyText, .beep = true});
    return;
  }
  view.PrintStarted();

  const std::string name = view.ActiveFileName();
  std::string doing = "reading " + name;
  std::optional<std::string> failure;
  try {
    const std::string job = JobFor(files, name);
    doing = "printing " + name;
    // Always to port 1, the standard printer device, even when only port 2
    // answered the probe.
    printer.PrintJob(name, job);
  } catch (...) {
    failure = FailureReport(CaughtFailure(), doing);
  }

  view.PrintEnded();
  if (failure) view.MessageShown({.title = kPrintFailureTitle, .text = *failure, .beep = true});
}

}  // namespace xav
