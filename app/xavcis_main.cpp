// xavcis: the program users start from the Skyvane directory with the name
// of their capture file. It shows the window Editor, whose buttons convert,
// print and leave; without a name, or with "?", it explains its usage.
//
// The exit status says how it ended (app/exit_status.h).
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/editor_controller.h"
#include "app/exit_status.h"
#include "app/help_and_version.h"
#include "app/main_window.h"
#include "app/print_command.h"
#include "platform/forms/curses/curses_terminal.h"
#include "platform/forms/curses/terminal_check.h"
#include "platform/forms/desktop.h"
#include "platform/posix_file_system.h"
#include "platform/printer/system_printer.h"
#include "platform/seeded_random.h"
#include "platform/system_clock.h"

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) is a write that fails, as a full disk's
  // does: the line is taken back and the failure reported, instead of the
  // program dying in the middle of a line with the terminal in curses
  // modes. A socket closed under a write (the print scheduler's) is a
  // failing write too, as the CUPS library has it once Print loads it.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  if (const auto status = xav::AnswerHelpOrVersion(xav::kXavcisFacts, argc, argv)) return *status;
  using namespace xav;
  std::setlocale(LC_ALL, "");
  const std::string capture = CaptureNameFromArguments(argc, argv);

  // Before curses takes the terminal: without one that it can drive, say so
  // in one line and point to the converter that needs none.
  if (const auto why = forms::WhyNoWindow(STDIN_FILENO, STDOUT_FILENO, std::getenv("TERM"))) {
    std::fprintf(stderr, "xavcis: %s; xavcis-convert does the same conversion without a window\n", why->c_str());
    return window_exit::kNoTerminal;
  }
  forms::CursesTerminal terminal;
  forms::Desktop desktop(terminal);
  ApplyEditorAppearance(desktop);  // before anything is drawn
  if (IsUsageRequest(capture)) {
    ShowUsage(desktop, kUsageTitle, UsageText());
    return terminal.stop_signal() ? window_exit::kSignal + terminal.stop_signal() : window_exit::kUsage;
  }

  PosixFileSystem files;
  SystemClock clock;
  SeededRandom random;
  SystemPrinter printer;
  MainWindow window(desktop, files);
  EditorController editor(
      window, EditorServices{files, clock, random, [&] { PrintActiveFile(window, files, printer); }}, capture);
  window.Run(editor);
  if (terminal.stop_signal()) return window_exit::kSignal + terminal.stop_signal();
  return editor.loaded() ? window_exit::kExited : window_exit::kNotLoaded;
}
