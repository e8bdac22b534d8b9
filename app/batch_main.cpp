// xavcis-convert: what starting xavcis CAPTURE, pressing Convert once and
// then Exit does, without a window. Message boxes go to standard error, the
// final text of the text box to standard output.
//
// Exit status: 0 converted, no box shown; 1 the window would not have
// loaded, or the conversion failed; 2 the usage was shown; 3 the conversion
// stopped at the line limit; 4 converted, but a decoder reported a failure.
#include <iostream>

#include "app/batch_view.h"
#include "app/command_line.h"
#include "app/editor_controller.h"
#include "app/help_and_version.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"
#include "platform/random_source.h"

int main(int argc, char** argv) {
  if (const auto status = xav::AnswerHelpOrVersion(xav::kConvertFacts, argc, argv)) return *status;
  using namespace xav;
  std::ios::sync_with_stdio(false);
  BatchView view(std::cerr);
  const std::string capture = CaptureNameFromArguments(argc, argv);
  if (IsUsageRequest(capture)) {
    view.Beep();
    view.ShowMessageBox(kUsageTitle, UsageText());
    return 2;
  }

  PosixFileSystem files;
  SystemClock clock;
  SeededRandom random;
  EditorController editor(view, EditorServices{files, clock, random, {}}, capture);
  if (!editor.Load()) return 1;
  editor.ConvertClick();
  editor.ExitClick();

  std::cout << WithNewlines(view.text());
  std::cout.flush();
  const ConversionResult& result = *editor.last_conversion();
  switch (result.outcome) {
    case ConversionResult::Outcome::kFailed: return 1;
    case ConversionResult::Outcome::kLineLimit:
      std::cerr << "xavcis-convert: the conversion stopped at the line limit of 3999 stored lines\n";
      return 3;
    case ConversionResult::Outcome::kCompleted: break;
  }
  return result.decoder_failures > 0 ? 4 : 0;
}
