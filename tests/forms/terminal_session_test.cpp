/*
 * Checks a terminal session from both ends: the keys that come in as events, and the bytes that go
 * out when the session ends. For input, a test pushes key codes into a VirtualScreen and reads
 * events with WaitForInput. For output, the session writes to a temporary file, which is read only
 * after the session has been destroyed or its process killed, because the closing sequences come
 * last. The tests of a stop signal during work run in a child process, since the signal ends it.
 */
#include "platform/forms/terminal_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/forms/canvas.h"
#include "tests/forms/virtual_screen.h"

namespace xav::forms {
namespace {

struct KeyCase {
  const char* what;
  // Ints, not chars, because curses key codes such as the one for a back tab do not fit in a byte.
  std::vector<int> keys;
  InputEvent::Kind kind;
  Key key;
  // Zero for a key that is no character. A byte above 127 keeps its unsigned value, so 0xB1 is 177
  // and not negative.
  int character;
  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }
};

class TerminalKeys : public testing::TestWithParam<KeyCase> {};

// A single wait has to take in the whole sequence: Escape followed by a letter is one Alt event,
// not two keys, while an Escape with nothing after it stays the Escape key.
TEST_P(TerminalKeys, ArriveAsEvents) {
  test::VirtualScreen screen;
  const KeyCase& c = GetParam();
  screen.PushKeys(c.keys);
  const InputEvent event = screen.session().WaitForInput();
  EXPECT_EQ(event.kind, c.kind);
  EXPECT_EQ(event.key, c.key);
  EXPECT_EQ(event.character, c.character);
}

using Kind = InputEvent::Kind;
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalKeys,
    testing::Values(KeyCase{"AltLetterIsEscapeAndTheLetter", {27, 'x'}, Kind::kAltKey, Key::kCharacter, 'x'},
                    KeyCase{"LoneEscape", {27}, Kind::kKey, Key::kEscape, 0},
                    KeyCase{"Letter", {'x'}, Kind::kKey, Key::kCharacter, 'x'},
                    KeyCase{"ByteAbove127", {0xB1}, Kind::kKey, Key::kCharacter, 0xB1},
                    KeyCase{"Return", {'\r'}, Kind::kKey, Key::kEnter, 0},
                    KeyCase{"ShiftTab", {test::KeyBackTab()}, Kind::kKey, Key::kBackTab, 0},
                    KeyCase{"Resize", {test::KeyResize()}, Kind::kResize, Key::kOther, 0},
                    KeyCase{"AltBracketAlone", {27, '['}, Kind::kAltKey, Key::kCharacter, '['}),
    [](const auto& info) { return std::string(info.param.what); });

// Keys pushed back are not matched against the terminal's key sequences:
// Home and End as terminals send them are tried in tmux.
TEST(TerminalSession, AnUnknownKeySequenceIsOneKeyNotTypedCharacters) {
  test::VirtualScreen screen;
  // Twelve codes that must come out as four events. The first sequence runs from Escape to the
  // tilde and the second is Escape, O, X; each is followed by a plain letter, which shows that the
  // sequence ended where it should.
  screen.PushKeys({27, '[', '5', '7', ';', '2', '~', 'x', 27, 'O', 'X', 'y'});
  // Here -1 stands for an unknown key, expected as kOther with character 0.
  for (const int expected : {-1, int{'x'}, -1, int{'y'}}) {
    const InputEvent event = screen.session().WaitForInput();
    EXPECT_EQ(event.kind, InputEvent::Kind::kKey);
    EXPECT_EQ(event.key, expected < 0 ? Key::kOther : Key::kCharacter);
    EXPECT_EQ(event.character, expected < 0 ? 0 : expected);
  }
}

TEST(TerminalSession, AStopSignalWhileWaitingEndsInput) {
  test::VirtualScreen screen;
  // The first step raises the signal while the session waits. The second would run only if the
  // session waited once more, and the last call below must return kEnd without doing so.
  screen.Script({[] { std::raise(SIGTERM); }, [] { ADD_FAILURE() << "waited again"; }});
  screen.PushKeys({'x'});  // not read: the stop comes first
  EXPECT_EQ(screen.session().WaitForInput().kind, InputEvent::Kind::kEnd);
  EXPECT_EQ(screen.session().stop_signal(), SIGTERM);
  EXPECT_EQ(screen.session().WaitForInput().kind, InputEvent::Kind::kEnd);
}

// Opened as binary so that escape sequences and line ends arrive byte for byte. A file that cannot
// be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The process id keeps test programs that run side by side from writing to the same file.
std::filesystem::path OutputFile(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
}

TEST(TerminalSessionDeathTest, AStopSignalDuringWorkRestoresTheTerminalAndEndsTheProgram) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    const std::filesystem::path output = OutputFile("xav-stop");
    // The child must die from the signal itself, not exit with a code, so that whoever started it
    // can tell that it was stopped.
    EXPECT_EXIT(
        {
          test::VirtualScreen screen(25, 80, {.output = output.string()});
          Canvas(screen.session()).Fill({1, 15}, 177);
          screen.session().Update();
          std::raise(signal_number);  // as if during a handler: nobody waits for input
        },
        testing::KilledBySignal(signal_number), "");
    const std::string written = ReadAll(output);
    std::filesystem::remove(output);
    // 0x18 is the CAN control character, which makes a terminal drop an escape sequence left half
    // written. The work may be interrupted in the middle of one, so the reset has to begin with
    // it.
    const auto cancel = written.rfind('\x18');
    // Must be an assertion that leaves the test: substr would throw if the position were npos.
    ASSERT_NE(cancel, std::string::npos) << "signal " << signal_number;
    // Only what follows the cancel counts, as the session may have written similar sequences
    // earlier.
    const std::string reset = written.substr(cancel);
    EXPECT_NE(reset.find("1000l"), std::string::npos) << "mouse reports off";
    EXPECT_NE(reset.find("\x1b[?25h"), std::string::npos) << "cursor shown";
    EXPECT_NE(reset.find("\x1b[?1049l"), std::string::npos) << "normal screen back";
  }
}

TEST(TerminalSession, WhatTheTerminalShowsAfterwards) {
  struct Case {
    const char* term;
    bool cleared_last;  // the program cleared the screen before it ended
    std::string ending;
  } cases[] = {
      // The screen from before, again (the normal screen, then keypad mode off).
      {"xterm-256color", false, "\x1b[?1049l\x1b[23;0;0t\r\x1b[?1l\x1b>"},
      {"xterm-256color", true, "\x1b[?1049l\x1b[23;0;0t\r\x1b[?1l\x1b>\x1b[H\x1b[2J"},  // and then blank
      {"vt100", false, "\x1b[H\x1b[J"},  // no alternate screen: blank, not the window
  };
  // The inner block destroys the screen, and with it the session, before the file is read; the
  // ending is not written until then.
  for (const Case& c : cases) {
    const std::filesystem::path output = OutputFile("xav-ending");
    {
      test::VirtualScreen screen(25, 80, {.term = c.term, .output = output.string()});
      Canvas(screen.session()).Fill({1, 15}, 177);
      screen.session().Update();
      if (c.cleared_last) screen.desktop().ClearScreen();
    }
    const std::string written = ReadAll(output);
    std::filesystem::remove(output);
    EXPECT_TRUE(written.ends_with(c.ending)) << c.term << " " << c.cleared_last;
    // Terminfo marks a delay inside a capability as "$<" and a number. It has to be taken out
    // before writing, or the terminal would print it.
    EXPECT_EQ(written.find("$<"), std::string::npos) << "a delay written as text, " << c.term;
  }
}

// With no alternate screen to leave, the stop has to do what a normal end does on a vt100: cursor
// to the top left, then erase to the end of the screen.
TEST(TerminalSessionDeathTest, AStopSignalLeavesATerminalWithoutAnAlternateScreenBlank) {
  const std::filesystem::path output = OutputFile("xav-stop-vt100");
  EXPECT_EXIT(
      {
        test::VirtualScreen screen(25, 80, {.term = "vt100", .output = output.string()});
        Canvas(screen.session()).Fill({1, 15}, 177);
        screen.session().Update();
        std::raise(SIGTERM);
      },
      testing::KilledBySignal(SIGTERM), "");
  const std::string written = ReadAll(output);
  std::filesystem::remove(output);
  EXPECT_TRUE(written.ends_with("\x1b[H\x1b[J"));
  EXPECT_EQ(written.find("$<"), std::string::npos);
}

// The sequence with "watch" asks for the busy pointer and the one with "xterm" for the usual one.
// Under tmux neither may be written, though both calls are made.
TEST(TerminalSession, TheBusyPointerIsAskedOfXtermsOnly) {
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    const std::filesystem::path output = OutputFile("xav-pointer");
    {
      test::VirtualScreen screen(25, 80, {.term = term, .output = output.string()});
      screen.session().SetPointerShape(true);
      screen.session().SetPointerShape(false);
    }
    const std::string written = ReadAll(output);
    std::filesystem::remove(output);
    const bool xterm = std::string_view(term).starts_with("xterm");
    EXPECT_EQ(written.find("\x1b]22;watch\x07") != std::string::npos, xterm) << term;
    EXPECT_EQ(written.find("\x1b]22;xterm\x07") != std::string::npos, xterm) << term;
  }
}

}  // namespace
}  // namespace xav::forms
