// xavcis in a real terminal: tmux runs it at 80 x 25 in a scratch Skyvane
// directory, keys and mouse reports go in through send-keys, the screen
// comes back through capture-pane.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace xav {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

const char* const kCaption = "SKYVANE - CompuServe Aviation Weather Conversion";

std::string Xavcis(const std::string& arguments) {
  return "TZ=UTC faketime -f '2026-12-22 14:35:10' " + test::ShellQuoted(test::BuiltProgram("app/xavcis")) + " " +
         arguments;
}

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

// The 1-based column and row where text first stands on the screen.
std::pair<int, int> Where(const std::string& screen, const std::string& text) {
  const auto rows = Rows(screen);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Box-drawing characters take several bytes; count columns by characters.
    const auto at = rows[r].find(text);
    if (at == std::string::npos) continue;
    int column = 0;
    for (std::size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(rows[r][i]) & 0xC0) != 0x80;
    return {column + 1, static_cast<int>(r) + 1};
  }
  return {0, 0};
}

// A left click as the X10 mouse report that ncurses asks tmux for.
std::string Click(int column, int row) {
  const auto code = [](int value) { return std::string(1, static_cast<char>(32 + value)); };
  return "\x1b[M" + code(0) + code(column) + code(row) + "\x1b[M" + code(3) + code(column) + code(row);
}

struct SkyvaneDirectory : test::ScratchDirectory {
  SkyvaneDirectory() {
    const fs::path fixture = test::SourcePath("tests/convert/fixtures/basic");
    fs::copy(fixture / "CAPTURE.LOG", "capture.log");
    fs::copy(fixture / "XAV.CNF", "XAV.CNF");
  }
};

TEST(WindowInTerminal, ConvertViewAndLeaveWithKeysAndMouse) {
  SkyvaneDirectory dir;
  const fs::path expected = test::SourcePath("tests/convert/fixtures/basic/expected");
  test::TmuxSession tmux(dir.path(), Xavcis("capture.log"));
  ASSERT_TRUE(tmux.WaitFor(kCaption)) << tmux.Screen();
  // Text1 shows the top of the capture, the intro lines first; End its end.
  ASSERT_TRUE(tmux.WaitFor("This should be your original CIS CAPTURE data file.")) << tmux.Screen();
  tmux.SendKeys("End");
  ASSERT_TRUE(tmux.WaitFor("NO CARRIER")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("Convert \"CAPTURE.LOG\" into MET Reports"));

  tmux.SendKeys("M-c");
  ASSERT_TRUE(tmux.WaitFor("The following XAV weather files were updated.")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("MSP-MET.DAT")) << tmux.Screen();
  for (const char* name : {"1_XAV.DAT", "DCA-MET.DAT", "MSP-MET.DAT"}) {
    EXPECT_EQ(ReadFile(name), ReadFile(expected / name)) << name;
  }

  // The focus is on Exit now; Tab reaches the file list, whose names are
  // 1_XAV.DAT, DCA-MET.DAT, MSP-MET.DAT and capture.log, in byte order, and
  // selects the first, which Enter shows.
  tmux.SendKeys("Tab");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("XAV - Temporary decoded report for: CAPTURE.LOG")) << tmux.Screen();
  tmux.SendKeys("Down");
  tmux.SendKeys("Enter");
  // The file's top is shown, and Label1 names it.
  ASSERT_TRUE(tmux.WaitFor("AIRPORT: DCA")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("DCA-MET.DAT      "));

  // A double click on a name views it.
  const auto [column, row] = Where(tmux.Screen(), "1_XAV.DAT ");
  ASSERT_GT(row, 0) << tmux.Screen();
  tmux.SendKeys(Click(column + 1, row) + Click(column + 1, row), /*literal=*/true);
  ASSERT_TRUE(tmux.WaitFor("XAV - Temporary decoded report for: CAPTURE.LOG")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("1_XAV.DAT        "));

  // The capture, listed in lower case, is still the capture: intro lines
  // stand above its text.
  for (int i = 0; i < 3; ++i) tmux.SendKeys("Down");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("This should be your original CIS CAPTURE data file.")) << tmux.Screen();

  tmux.SendKeys("M-x");
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);
  EXPECT_EQ(tmux.Option("#{alternate_on}"), "0\n");  // the terminal is back as it was
}

// The screen with its colours and attributes once it differs from before
// and has settled; before itself if it does not change within the time.
std::string ScreenChangedFrom(test::TmuxSession& tmux, const std::string& before) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string screen = tmux.Screen(/*with_colours=*/true);
  while (screen == before && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    screen = tmux.Screen(true);
  }
  for (std::string again;; screen = again) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    again = tmux.Screen(true);
    if (again == screen) return screen;
  }
}

// Without UTF-8 every frame is the terminal's single line: the focus shows
// all the same, so each Tab changes what the terminal holds.
TEST(WindowInTerminal, WithoutUtf8TheFocusShowsAtEveryTab) {
  for (const char* term : {"vt100", "tmux-256color"}) {
    SCOPED_TRACE(term);
    SkyvaneDirectory dir;
    test::TmuxSession tmux(dir.path(), "LC_ALL= LC_CTYPE= LANG=C " + Xavcis("capture.log"), 80, 25, term);
    ASSERT_TRUE(tmux.WaitFor("This should be your original CIS CAPTURE data file.")) << tmux.Screen();
    std::set<std::string> screens;
    std::string screen = ScreenChangedFrom(tmux, "");
    for (int tab = 0; tab < 5; ++tab) {  // Text1, Convert, Exit, the file list, Print
      screens.insert(screen);
      tmux.SendKeys("Tab");
      screen = ScreenChangedFrom(tmux, screen);
    }
    EXPECT_EQ(screens.size(), 5u);
    tmux.SendKeys("M-x");
    ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
  }
}

TEST(WindowInTerminal, StartUpBoxesEndTheProgram) {
  struct Case {
    std::string arguments;
    bool with_capture;
    bool with_configuration;
    std::string title;
    std::string line;
    int exit_status;
  } cases[] = {
      {"", true, true, "Skyvane MET Converter - USAGE", "Provided FREE to our XAV customers by Fenwick Labs.", 2},
      {"missing.log", true, true, "FILE NOT FOUND", "OOPS! Couldn't find MISSING.LOG capture file.", 1},
      {"capture.log", true, false, "CONFIG FILE NOT FOUND- Fatal Error",
       "Couldn't find XAV.CNF - Must be in Skyvane directory.", 1},
      // Wider than the screen: the box takes the full width, its right
      // border drawn, and the line goes on in the next row.
      {"/home/pilot/skyvane/captures/session-2026-12-22.log", true, true, "FILE NOT FOUND",
       "SESSION-2026-12-22.LOG      │\n│ capture file.", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    SkyvaneDirectory dir;
    if (!c.with_configuration) fs::remove("XAV.CNF");
    test::TmuxSession tmux(dir.path(), Xavcis(c.arguments));
    ASSERT_TRUE(tmux.WaitFor(c.title)) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor(c.line)) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find(kCaption), std::string::npos);  // the window is never shown
    tmux.SendKeys("M-c");                                        // keys other than the closing ones do nothing
    EXPECT_TRUE(tmux.Running());
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
    EXPECT_EQ(tmux.ExitStatus(), c.exit_status) << c.title;
    EXPECT_FALSE(fs::exists("1_XAV.DAT"));
  }
}

// What the terminal shows once the program has ended, read while the shell
// waits for a line after it: a pane that has died may have scrolled.
std::string AfterTheProgram(const std::string& command) { return command + "; status=$?; read line; (exit $status)"; }

TEST(WindowInTerminal, TheUsageEndsOnAClearedScreen) {
  SkyvaneDirectory dir;
  // Something on the screen before the program starts, which it must not bring back.
  test::TmuxSession tmux(dir.path(), "echo WRITTEN BEFORE; read line; " + AfterTheProgram(Xavcis("")));
  ASSERT_TRUE(tmux.WaitFor("WRITTEN BEFORE")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Skyvane MET Converter - USAGE")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForGone("USAGE")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("WRITTEN BEFORE"), std::string::npos) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 2);
}

// xavcis started by a shell in the terminal, as a user starts it, with
// what the shell sees around it: the terminal's modes before and after
// (stty -g), and the program's pid for a signal. The shell waits for a
// line after the program, so that the terminal can be read as the program
// left it; the pane's status is then the program's.
class ShellAroundTheWindow {
 public:
  // prefix runs the program (prlimit, say); no core file is left behind.
  explicit ShellAroundTheWindow(const fs::path& directory, const std::string& prefix = "")
      : tmux_(directory, "ulimit -c 0; stty -g > before.stty; sh -c 'echo $$ > xavcis.pid; exec " + prefix +
                             test::ShellQuoted(test::BuiltProgram("app/xavcis")) +
                             " capture.log'; status=$?; stty -g > after.stty; read line; (exit $status)") {}

  test::TmuxSession& tmux() { return tmux_; }
  pid_t pid() const { return std::stoi(ReadFile("xavcis.pid")); }

  // Waits until the program has ended, then says what it left on the
  // terminal that differs from what was there before it; then lets the
  // shell end with the program's status.
  std::vector<std::string> LeftOnTheTerminal(int& exit_status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto written = [] { return fs::exists("after.stty") && ReadFile("after.stty").ends_with("\n"); };
    while (!written() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<std::string> left;
    if (ReadFile("after.stty") != ReadFile("before.stty")) left.push_back("terminal modes");
    for (const auto& [flag, value] :
         {std::pair{"alternate_on", "0"}, {"cursor_flag", "1"}, {"keypad_flag", "0"}, {"mouse_any_flag", "0"}}) {
      if (tmux_.Option(std::string("#{") + flag + "}") != std::string(value) + "\n") left.push_back(flag);
    }
    tmux_.SendKeys("C-j");  // a line end, even to a terminal left without CR mapped to LF
    exit_status = tmux_.WaitForExit() ? tmux_.ExitStatus() : -1;
    return left;
  }

 private:
  test::TmuxSession tmux_;
};

// Every signal whose default action ends a program (KILL and STOP cannot
// be caught): a stop signal ends the event loop, any other puts the
// terminal back in its handler and ends the program by its default action.
// Either way the shell gets its modes, its screen, the cursor and the keys
// back, and the status 128 + n. XFSZ and PIPE are ignored (below).
TEST(WindowInTerminal, EverySignalThatEndsTheWindowPutsTheTerminalBack) {
  const int signals[] = {
      SIGINT,  SIGTERM, SIGHUP,    SIGQUIT,                                                 // stop signals
      SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,   SIGABRT,                                       // crashes
      SIGUSR1, SIGUSR2, SIGALRM,   SIGXCPU,  SIGVTALRM,    SIGPROF,      SIGTRAP,  SIGSYS,  // the others
      SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX - 1, SIGRTMAX,
  };
  for (const int signal_number : signals) {
    SCOPED_TRACE(std::to_string(signal_number) + " " + strsignal(signal_number));
    SkyvaneDirectory dir;
    ShellAroundTheWindow shell(dir.path());
    ASSERT_TRUE(shell.tmux().WaitFor(kCaption)) << shell.tmux().Screen();
    ASSERT_EQ(::kill(shell.pid(), signal_number), 0);
    int exit_status = -1;
    EXPECT_EQ(shell.LeftOnTheTerminal(exit_status), std::vector<std::string>{});
    EXPECT_EQ(exit_status, 128 + signal_number);
  }
}

// A file-size limit and a closed socket are failing writes, not signals
// that end the window. Under a limit that not even the report's header
// fits in, Convert shows DOPAR 61 as on a full disk, and the window goes
// on; as found, SIGXFSZ ended it in the alternate screen, cursor hidden.
TEST(WindowInTerminal, AFileSizeLimitIsADiskFullBoxAndPipeIsIgnored) {
  SkyvaneDirectory dir;
  ShellAroundTheWindow shell(dir.path(), "prlimit --fsize=100 ");
  ASSERT_TRUE(shell.tmux().WaitFor(kCaption)) << shell.tmux().Screen();
  ASSERT_EQ(::kill(shell.pid(), SIGPIPE), 0);
  shell.tmux().SendKeys("M-c");
  ASSERT_TRUE(shell.tmux().WaitFor("Reference error number = DOPAR 61")) << shell.tmux().Screen();
  shell.tmux().SendKeys("Enter");
  ASSERT_TRUE(shell.tmux().WaitForGone("DOPAR 61")) << shell.tmux().Screen();
  EXPECT_EQ(ReadFile("1_XAV.DAT"), "");  // the header taken back whole
  shell.tmux().SendKeys("M-x");
  int exit_status = -1;
  EXPECT_EQ(shell.LeftOnTheTerminal(exit_status), std::vector<std::string>{});
  EXPECT_EQ(exit_status, 0);
}

TEST(WindowInTerminal, ATerminalWithoutAnAlternateScreenIsLeftBlank) {
  SkyvaneDirectory dir;
  test::TmuxSession tmux(dir.path(), AfterTheProgram(Xavcis("capture.log")), 80, 25, "vt100");
  ASSERT_TRUE(tmux.WaitFor(kCaption)) << tmux.Screen();
  tmux.SendKeys("M-x");
  ASSERT_TRUE(tmux.WaitForGone(kCaption)) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("CAPTURE"), std::string::npos) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

TEST(WindowInTerminal, HomeAndEndOnTheFileListUnderAnXtermType) {
  SkyvaneDirectory dir;
  test::WriteFile("A.DAT", "FIRST OF THE LIST\r\n");
  // tmux sends Home and End as ESC [ 1 ~ and ESC [ 4 ~, which the xterm
  // entry does not list.
  test::TmuxSession tmux(dir.path(), Xavcis("capture.log"), 80, 25, "xterm-256color");
  ASSERT_TRUE(tmux.WaitFor(kCaption)) << tmux.Screen();
  for (const char* key : {"Tab", "Tab", "Tab", "End", "Enter"}) tmux.SendKeys(key);
  // Label1, right of Text1's frame, names the file shown.
  ASSERT_TRUE(tmux.WaitFor("┐ capture.log ")) << tmux.Screen();
  for (const char* key : {"Home", "Enter"}) tmux.SendKeys(key);
  ASSERT_TRUE(tmux.WaitFor("┐ A.DAT ")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("FIRST OF THE LIST")) << tmux.Screen();
  tmux.SendKeys("M-x");
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

TEST(WindowInTerminal, TerminalsItCannotDriveGetOneLineAndStatus3) {
  const std::string advice = "; xavcis-convert does the same conversion without a window\n";
  SkyvaneDirectory dir;
  // No terminal at all: standard input from /dev/null, output to a pipe.
  for (const std::string arguments : {"capture.log", ""}) {
    const test::ProgramRun run = test::RunProgram("TERM=xterm-256color " + Xavcis(arguments));
    EXPECT_EQ(run.exit_status, 3) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_EQ(run.err, "xavcis: standard input is not a terminal (TERM=xterm-256color)" + advice) << arguments;
  }
  // In a terminal, but one it cannot use, or with the output going to a file.
  struct Case {
    std::string term;
    std::string redirect;
    std::string reason;
  } cases[] = {
      {"unknownterm", "", "xavcis: terminfo has no usable entry for TERM=unknownterm"},
      {"dumb", "", "xavcis: TERM=dumb has no cursor addressing"},
      {"tmux-256color", " > screen.txt", "xavcis: standard output is not a terminal (TERM=tmux-256color)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    test::TmuxSession tmux(dir.path(), Xavcis("capture.log") + " 2> message.txt" + c.redirect, 80, 25, c.term);
    ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
    EXPECT_EQ(tmux.ExitStatus(), 3);
    EXPECT_EQ(ReadFile("message.txt"), c.reason + advice);
    if (!c.redirect.empty()) {
      EXPECT_EQ(ReadFile("screen.txt"), "");  // not one escape code
    }
  }
  EXPECT_FALSE(fs::exists("1_XAV.DAT"));
}

}  // namespace
}  // namespace xav
