#pragma once
// What happens in a conversion, told in order to whatever shows it (the
// window, or the batch converter's log): the only contact between the
// conversion and a screen. The conversion says what happened and what the
// text box is to hold; each view decides which of its controls show it.
//
// A conversion tells, in this order:
//   ConversionRequested
//   another conversion holds the directory: MessageShown (XAVCIS - BUSY),
//       ConversionEnded(kBusy); nothing else
//   otherwise: ConvertingUnguarded (only where nothing could be locked),
//       ConversionStarted, LineEchoed for each stored line,
//       StepStarted(kDecoding), TextReplaced(its banner), LineEchoed for
//       each line of 1_XAV.DAT, with a decoder's MessageShown among them,
//       StepStarted(kScanning), TextReplaced(its banner),
//       ReportLineListed for each line read back,
//       StepStarted(kUpdating), TextReplaced(nothing), LineEchoed for each
//       line copied, SummaryShown, ConversionEnded(kCompleted)
//   the line limit cuts this short with ConversionEnded(kLineLimit), a
//       failure with its MessageShown and ConversionEnded(kFailed).
#include <string_view>

#include "failure/failure.h"

namespace xav {

// How a conversion ended.
enum class ConversionOutcome {
  kCompleted,  // ran to its end (decoders may have shown their boxes)
  kLineLimit,  // stopped silently when the line table was full
  kFailed,     // ended with the "DOPAR" box
  kBusy,       // another conversion held the directory: nothing touched
};

// The steps that follow the reading of the capture, as each begins.
enum class ConversionStep {
  kDecoding,  // the decoders write 1_XAV.DAT
  kScanning,  // 1_XAV.DAT is read back and listed
  kUpdating,  // the station files get their headers, then their sections
};

// A modal message box with an OK button.
struct Message {
  std::string_view title;
  std::string_view text;  // every line, the last one too, ends with CR LF
  bool beep = false;      // a beep comes first
  // The failure that the box reports, if it reports one: a view that has
  // room for more may show where it happened (its detail) beside the box.
  const Failure* failure = nullptr;
};

class ConversionView {
 public:
  virtual ~ConversionView() = default;

  // Convert was pressed. The conversion first waits for the working
  // directory, a second at most, while the pointer is busy.
  virtual void ConversionRequested() = 0;
  // The conversion goes on without the guard against a second conversion
  // in the directory, since nothing could be locked; why says what failed
  // and its reason.
  virtual void ConvertingUnguarded(std::string_view why) = 0;
  // The conversion begins by reading the capture: the capture is the
  // active file, and the text box is emptied.
  virtual void ConversionStarted(std::string_view capture_file_name) = 0;
  // A line was stored, written to 1_XAV.DAT or copied to a station file:
  // its echo at the end of the text box, which is then cut back to its
  // last 2048 characters when it holds more than 4096.
  virtual void LineEchoed(std::string_view text) = 0;
  // One of the steps after the reading begins.
  virtual void StepStarted(ConversionStep step) = 0;
  // The text box is emptied and then holds text (a step's banner, or
  // nothing).
  virtual void TextReplaced(std::string_view text) = 0;
  // A line of 1_XAV.DAT as it is read back: its first 75 characters and
  // CR LF, added at the end of the text box, which is not cut back.
  virtual void ReportLineListed(std::string_view text) = 0;
  // A message box; returns once it has been dismissed.
  virtual void MessageShown(const Message& message) = 0;
  // The summary of the station files written replaces the text of the
  // text box, which shows it from its first line.
  virtual void SummaryShown(std::string_view summary) = 0;
  // The conversion ended; after a completed one the file list shows the
  // files as they are now.
  virtual void ConversionEnded(ConversionOutcome outcome) = 0;
};

}  // namespace xav
