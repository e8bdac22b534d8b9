// xavcis-convert: what starting xavcis CAPTURE, pressing Convert once and
// then Exit does, without a window. Message boxes go to standard error, the
// final text of the text box to standard output.
//
// A message box that reports a failure is followed by one line naming the
// program, what was being done on which file, and why:
//   xavcis-convert: open 1_XAV.DAT: No space left on device
//
// When XAV.CNF places local time elsewhere from UTC than the system's
// clock does, one line on standard error says so and by how much the UTC
// times written are off; the files are written as XAV.CNF says.
//
// The exit status says how the conversion ended (app/exit_status.h); after
// a busy directory nothing goes to standard output.
//
// A stream that is a terminal shows what the window would show for each
// byte, so that a capture's bytes or a name cannot work the terminal; into
// a pipe or a file every byte goes as it is, but for the control
// characters of a failure's line, which are "?" there, so that it stays
// one line.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <string>

#include "app/batch_view.h"
#include "app/command_line.h"
#include "app/editor_controller.h"
#include "app/help_and_version.h"
#include "app/time_zone_check.h"
#include "platform/posix_file_system.h"
#include "platform/seeded_random.h"
#include "platform/standard_streams.h"
#include "platform/system_clock.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {
constexpr std::string_view kProgramName = "xavcis-convert";
}

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) is a write that fails, as a full disk's
  // does: the line is taken back and the failure reported, instead of the
  // program dying in the middle of a line.
  std::signal(SIGXFSZ, SIG_IGN);
  if (const auto status = xav::AnswerHelpOrVersion(xav::kConvertFacts, argc, argv)) return *status;
  using namespace xav;
  const bool errors_on_terminal = IsTerminal(STDERR_FILENO);
  const bool output_on_terminal = IsTerminal(STDOUT_FILENO);
  // Only a terminal needs the locale (to know whether it takes UTF-8).
  if (errors_on_terminal || output_on_terminal) std::setlocale(LC_CTYPE, "");
  const bool utf8 = (errors_on_terminal || output_on_terminal) && LocaleIsUtf8();
  // Standard error gets each text at once, unbuffered; on a terminal every
  // byte as the window would show it. (No C++ streams: setting them up was
  // a tenth of the start of the program.)
  const auto errors = [&](std::string_view text) {
    if (errors_on_terminal) {
      WriteAll(STDERR_FILENO, ShownOnTerminal(text, utf8));
    } else {
      WriteAll(STDERR_FILENO, text);
    }
  };

  // After each failure box, one line: what was being done on which file,
  // and why. Whatever bytes a name or a line brings, it stays one line; on
  // a terminal it is shown as the window would show it, so it goes out as
  // it is.
  BatchView view(errors, [&](std::string_view detail) {
    const std::string shown = errors_on_terminal ? ShownOnOneLine(detail, utf8) : ControlsAsQuestionMarks(detail);
    WriteAll(STDERR_FILENO, std::string(kProgramName) + ": " + shown + "\n");
  });
  const std::string capture = CaptureNameFromArguments(argc, argv);
  if (IsUsageRequest(capture)) {
    const std::string usage = UsageText();
    view.MessageShown({.title = kUsageTitle, .text = usage, .beep = true});
    return convert_exit::kUsage;
  }

  PosixFileSystem files;
  SystemClock system_clock;
  FirstReadingClock clock(system_clock);
  SeededRandom random;
  EditorController editor(view, EditorServices{files, clock, random, {}}, capture);
  if (!editor.Load()) return convert_exit::kNotConverted;
  editor.ConvertClick();
  editor.ExitClick();
  // The times were computed from XAV.CNF, as they must be; a system whose
  // local time stands elsewhere from UTC gets told that they are off.
  if (clock.first_reading()) {
    if (const auto mismatch = TimeZoneMismatch(editor.configuration(), *clock.first_reading())) {
      errors(std::string(kProgramName) + ": " + *mismatch + "\n");
    }
  }

  const ConversionResult& result = *editor.last_conversion();
  convert_exit::Status status = BatchExitStatus(result);
  // A conversion that found the directory busy did nothing: the text box
  // still holds the capture as loaded, which is no outcome to print.
  if (result.outcome == ConversionResult::Outcome::kBusy) return status;
  std::string out = WithNewlines(view.text());
  if (output_on_terminal) out = ShownOnTerminal(out, utf8);
  if (const int error = WriteAll(STDOUT_FILENO, out)) {
    errors(std::string(kProgramName) + ": cannot write standard output: " + std::strerror(error) + "\n");
    if (status == convert_exit::kConverted || status == convert_exit::kDecoderFailure) {
      status = convert_exit::kOutputFailed;
    }
  }
  if (result.outcome == ConversionResult::Outcome::kLineLimit) {
    errors(std::string(kProgramName) + ": the conversion stopped at the line limit of 3999 stored lines\n");
  }
  return status;
}
