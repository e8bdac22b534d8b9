#include "convert/conversion_driver.h"

#include <memory>
#include <optional>
#include <span>

#include "convert/station_files.h"
#include "decoders/decoding_failure.h"
#include "decoders/report_kinds.h"
#include "decoders/stored_line.h"
#include "failure/failure.h"
#include "text/dos_text.h"
#include "text/line_sweep.h"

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

// Steps 2 to 6 of a conversion (README, "the road of a capture"), from the
// report's header to the summary; the line limit and every failure leave
// it by exception.
void Convert(ConversionContext& context) {
  ConversionView& view = context.services.view;
  context.report.WriteReportHeader();

  // 3. Reading.
  {
    // Gone once read: the reader of 1_XAV.DAT then takes the same memory.
    const auto capture = context.services.files.OpenForReading(context.capture_file_name);
    ReadCapture(context, *capture);
    capture->Close();
  }
  DropRepeatedWinds(context.lines);
  context.StoreLine(std::string(kCrLf));  // the text box shows a blank line

  // 4. Decoding.
  view.StepStarted(ConversionStep::kDecoding);
  view.TextReplaced(DosText().RuleLine(32).Line("Decoding Report - Please wait... ").RuleLine(32).text());
  DecodeStations(context);

  // 5. The station files.
  UpdateStationFiles(context);

  // 6. The summary.
  view.SummaryShown(Summary(context));
}

}  // namespace

namespace {

// What the reading keeps from line to line.
class CaptureLines {
 public:
  explicit CaptureLines(ConversionContext& context) : context_(context) {}

  // The lines of the common blocks of [begin, end), looked at as they are
  // found with the searches of Path; where the line after them begins. Each
  // path has a function of its own, compiled for its instruction set, into
  // which this is put whole.
  template <class Path>
  [[gnu::always_inline]] const char* SweepWith(const char* begin, const char* end, bool may) {
    // A loop each, so that the loop of the common text without a "%" does
    // not look for the message at all.
    return may ? SweepWith<Path, true>(begin, end) : SweepWith<Path, false>(begin, end);
  }

  template <class Path, bool may>
  [[gnu::always_inline]] const char* SweepWith(const char* begin, const char* end) {
    // Kept in registers through the loop, which runs for every line.
    long number = number_;
    bool after_chatter = after_chatter_;
    const char* block = begin;
    const char* line = begin;
    SweepCommonBlocks<Path>(block, line, end, end, [&](std::string_view found) {
      ++number;
      if (PreDecoder::IsChatter(found, may)) {
        after_chatter = true;
        return;
      }
      number_ = number;
      if (after_chatter) context_.pre_decoder.ChatterDropped();
      after_chatter = false;
      PreDecode(found, may);
    });
    number_ = number;
    after_chatter_ = after_chatter;
    return line;
  }

  const char* SweepPortable(const char* begin, const char* end, bool may) {
    return SweepWith<vectors::Portable>(begin, end, may);
  }
#if defined(XAV_X86_VECTORS)
  const char* SweepSse2(const char* begin, const char* end, bool may) {
    return SweepWith<vectors::Sse2>(begin, end, may);
  }
  [[gnu::target("avx2")]] const char* SweepAvx2(const char* begin, const char* end, bool may) {
    return SweepWith<vectors::Avx2>(begin, end, may);
  }
#endif

  // Lines the reader found.
  void LookAt(std::span<const std::string_view> lines, bool may) {
    for (const std::string_view line : lines) {
      ++number_;
      if (PreDecoder::IsChatter(line, may)) {
        after_chatter_ = true;
        continue;
      }
      if (after_chatter_) context_.pre_decoder.ChatterDropped();
      after_chatter_ = false;
      PreDecode(line, may);
    }
  }

  long number() const { return number_; }  // the capture line looked at last

 private:
  // A line that is no chatter.
  [[gnu::noinline]] void PreDecode(std::string_view line, bool may) {
    context_.lines.SetCaptureLine(number_);
    if (!context_.pre_decoder.PreDecodeOther(line, kept_, may)) return;
    kept_ += kCrLf;
    context_.StoreLine(kept_);
  }

  ConversionContext& context_;
  long number_ = 0;
  bool after_chatter_ = false;  // chatter was dropped since the last line handed over
  std::string kept_;            // the text of a kept line; its buffer serves every line
};

using Sweep = const char* (CaptureLines::*)(const char*, const char*, bool);

Sweep SweepOf(VectorPath path) {
#if defined(XAV_X86_VECTORS)
  if (path == VectorPath::kAvx2) return &CaptureLines::SweepAvx2;
  if (path == VectorPath::kSse2) return &CaptureLines::SweepSse2;
#endif
  (void)path;
  return &CaptureLines::SweepPortable;
}

}  // namespace

void ReadCapture(ConversionContext& context, LineReader& capture, VectorPath path) {
  CaptureLines lines(context);
  const Sweep sweep = SweepOf(path);
  try {
    while (true) {
      // The lines of the common blocks are looked at as they are found, in
      // the reader's buffer; the reader takes the rest apart.
      const std::string_view text = capture.TextAtHand();
      if (!text.empty()) {
        const char* next = (lines.*sweep)(text.data(), text.data() + text.size(), MayHoldIdentifierMessage(text));
        capture.Skip(static_cast<std::size_t>(next - text.data()));
      }
      const LinesAtHand at_hand = capture.NextLines();
      if (at_hand.lines.empty()) break;
      lines.LookAt(at_hand.lines, MayHoldIdentifierMessage(at_hand.stretch));
    }
  } catch (Failure& failure) {
    failure.Locate({"read", context.capture_file_name, lines.number()});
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

ConversionResult ConvertCapture(const ConversionServices& services, const std::string& capture_file_name,
                                const Configuration& configuration) {
  ConversionView& view = services.view;
  // 2. The directory and the context.
  view.ConversionRequested();
  // Two conversions in one directory would write the same files at once.
  // The second waits a moment for the first, then leaves everything as it
  // is, the window included. They meet at the directory and at XAV.CNF,
  // which a process that may not open the directory can still open.
  const std::unique_ptr<DirectoryLock> lock = services.files.LockWorkingDirectory(kConfigurationFileName);
  if (!lock) {
    const std::string text = BusyText();
    view.MessageShown({.title = kBusyTitle, .text = text, .beep = true});
    view.ConversionEnded(ConversionOutcome::kBusy);
    return ConversionResult{.outcome = ConversionOutcome::kBusy};
  }
  if (const std::string why = lock->WhyUnguarded(); !why.empty()) view.ConvertingUnguarded(why);
  view.ConversionStarted(capture_file_name);

  ConversionResult result;
  std::optional<Failure> failure;
  try {
    // Each file the conversion makes is looked for by its DOS name; the
    // directory is listed for that once, not once a file.
    const std::unique_ptr<DirectoryListing> listing = services.files.ListWorkingDirectoryOnce();
    ConversionContext context(services, capture_file_name, configuration);
    try {
      Convert(context);
    } catch (const LineLimitReached&) {
      result.outcome = ConversionOutcome::kLineLimit;
    }
    result.decoder_failures = context.report.decoder_failures();
  } catch (...) {
    // Whatever was thrown: the context and every file handle are gone by
    // now, and the conversion ends as every failure ends it.
    failure = CaughtFailure();
    failure->Locate({"convert", capture_file_name});
  }
  if (failure) {
    result.outcome = ConversionOutcome::kFailed;
    result.failure_number = failure->number();
    const std::string text = PreDecodingFailureText(failure->number(), capture_file_name);
    view.MessageShown({.title = kRecoverableErrorTitle, .text = text, .failure = &*failure});
  }
  view.ConversionEnded(result.outcome);
  return result;
}

}  // namespace xav
