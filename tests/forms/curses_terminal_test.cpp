// The curses back end on a virtual terminal: a flushed grid reads back from
// curses as its glyphs, colours and attributes; curses' keys and mouse
// events arrive as InputEvents; the terminal is put back as it was.
#include "platform/forms/curses/curses_terminal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/forms/canvas.h"
#include "platform/forms/curses/terminal_signals.h"
#include "platform/forms/desktop.h"
#include "tests/forms/curses_screen.h"

namespace xav::forms {
namespace {

CellGrid Filled(int rows, int cols, unsigned char byte, TextColours colours) {
  CellGrid grid(rows, cols);
  Canvas(grid).Fill(colours, byte);
  return grid;
}

// --- Drawing -----------------------------------------------------------

TEST(CursesDrawing, EveryByteTakesOneCellWithAPrintableGlyph) {
  test::CursesScreen screen;
  CellGrid grid = Filled(25, 80, ' ', {7, 0});
  for (int b = 0; b < 256; ++b) grid.at(b / 32, b % 32) = Cell{static_cast<unsigned char>(b), {1, 15}};
  screen.terminal().Flush(grid);
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 32; ++col) {
      const test::CursesCell cell = screen.At(row, col);
      EXPECT_TRUE(cell.glyph >= 32 && cell.glyph != 127 && !(cell.glyph >= 0x80 && cell.glyph < 0xA0))
          << "byte " << row * 32 + col << " drew U+" << std::hex << static_cast<unsigned>(cell.glyph);
      EXPECT_EQ(cell.colours, (TextColours{1, 15}));
    }
    EXPECT_EQ(screen.At(row, 32).glyph, U' ') << "nothing spills past the 32 cells of row " << row;
  }
}

TEST(CursesDrawing, ControlBytesShowTheirPcGlyphs) {
  test::CursesScreen screen;
  CellGrid grid = Filled(25, 80, ' ', {7, 0});
  // Backspace, tab, LF, CR, ESC [ 2 J, DEL, the medium shade and a box corner.
  Canvas(grid).Text(3, 5, "A\bB\tC\nD\rE\x1b[2J\x7f\xb1\xda\x82", {7, 0});
  screen.terminal().Flush(grid);
  EXPECT_EQ(screen.Text(3, 5, 17), "A◘B○C◙D♪E←[2J⌂▒┌é");
  EXPECT_EQ(screen.Text(3, 22, 2), "  ");
}

TEST(CursesDrawing, WithoutUnicodeLineDrawingAndAsciiStandIns) {
  test::CursesScreen screen({.locale = "C"});
  ASSERT_FALSE(screen.terminal().unicode());
  CellGrid grid = Filled(25, 80, ' ', {7, 0});
  Canvas(grid).Text(0, 0, "\xb1\xc4\xda\x01\x82!", {7, 0});
  screen.terminal().Flush(grid);
  // The shade and the lines come from the terminal's alternate set.
  for (int col = 0; col < 3; ++col) EXPECT_TRUE(screen.At(0, col).alternate_charset) << col;
  EXPECT_EQ(screen.Text(0, 0, 3), "aql");
  EXPECT_FALSE(screen.At(0, 4).alternate_charset);
  EXPECT_EQ(screen.Text(0, 3, 3), "oe!");
}

// Line drawing has no double lines: there the focused control's frame is
// bold in its own colours, or drawn with marker characters ("=" along it,
// "#" at its sides) where the terminal has no bold or bold already makes
// its foreground bright; a Unicode locale draws the double lines.
TEST(CursesDrawing, TheFocusedFrameIsBoldOrMarkedWhereLinesAreSingle) {
  struct Drawn {
    char32_t glyph;
    bool alternate_charset, bold;
  };
  struct Case {
    const char* term;
    const char* locale;
    TextColours colours;
    Drawn horizontal, vertical;
  } cases[] = {
      {"tmux-256color", "C", {7, 0}, {U'q', true, true}, {U'x', true, true}},
      {"vt100", "C", {7, 0}, {U'q', true, true}, {U'x', true, true}},  // no colours
      {"xterm", "C", {7, 0}, {U'q', true, true}, {U'x', true, true}},
      {"xterm", "C", {1, 15}, {U'=', false, true}, {U'#', false, true}},  // bright white is bold already
      {"vt52", "C", {7, 0}, {U'=', false, false}, {U'#', false, false}},  // no bold
      {"tmux-256color", "C.UTF-8", {7, 0}, {U'\u2550', false, false}, {U'\u2551', false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.locale + " " + std::to_string(c.colours.foreground));
    test::CursesScreen screen({.term = c.term, .locale = c.locale});
    CellGrid grid = Filled(25, 80, ' ', {7, 0});
    grid.at(0, 0) = Cell{.byte = 0xCD, .colours = c.colours, .underline = false, .focus = true};
    grid.at(0, 1) = Cell{.byte = 0xBA, .colours = c.colours, .underline = false, .focus = true};
    grid.at(1, 0) = Cell{0xC4, c.colours};  // a frame without the focus
    screen.terminal().Flush(grid);
    const Drawn* expected[] = {&c.horizontal, &c.vertical};
    for (int col = 0; col < 2; ++col) {
      const test::CursesCell cell = screen.At(0, col);
      EXPECT_EQ(cell.glyph, expected[col]->glyph) << col;
      EXPECT_EQ(cell.alternate_charset, expected[col]->alternate_charset) << col;
      EXPECT_EQ(cell.bold, expected[col]->bold) << col;
      EXPECT_EQ(cell.colours, screen.At(1, 0).colours) << "the frame's own colours";
      EXPECT_EQ(cell.reverse, screen.At(1, 0).reverse) << "reversed only as any frame of its colours";
    }
    const test::CursesCell plain = screen.At(1, 0);
    EXPECT_TRUE(plain.glyph != c.horizontal.glyph || plain.bold != c.horizontal.bold) << "the focus shows";
  }
}

TEST(CursesDrawing, ColoursAndTheUnderlineAsEachTerminalTypeCanShowThem) {
  struct Shown {
    std::optional<TextColours> colours;
    bool bold, reverse;
  };
  struct Case {
    const char* term;
    Shown title_bar, text_box, list, selection;  // 1/15, 15/0, 1/15 on 8 colours, 15/1
  } cases[] = {
      {"xterm-256color",
       {TextColours{1, 15}, false, false},
       {TextColours{15, 0}, false, false},
       {TextColours{1, 15}, false, false},
       {TextColours{15, 1}, false, false}},
      // Eight colours: a bright foreground is bold on its dull colour, a
      // bright background turns dull.
      {"xterm",
       {TextColours{1, 7}, true, false},
       {TextColours{7, 0}, false, false},
       {TextColours{1, 7}, true, false},
       {TextColours{7, 1}, false, false}},
      // No colours: light backgrounds in reverse video, the rest plain.
      {"vt100",
       {std::nullopt, false, false},
       {std::nullopt, false, true},
       {std::nullopt, false, false},
       {std::nullopt, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    test::CursesScreen screen({.term = c.term});
    CellGrid grid(25, 80);
    grid.at(0, 0) = Cell{'T', {1, 15}};
    grid.at(1, 0) = Cell{'t', {15, 0}, /*underline=*/true};
    grid.at(2, 0) = Cell{'l', {1, 15}};
    grid.at(3, 0) = Cell{'s', {15, 1}};
    screen.terminal().Flush(grid);
    const Shown* expected[] = {&c.title_bar, &c.text_box, &c.list, &c.selection};
    for (int row = 0; row < 4; ++row) {
      const test::CursesCell cell = screen.At(row, 0);
      EXPECT_EQ(cell.colours, expected[row]->colours) << row;
      EXPECT_EQ(cell.bold, expected[row]->bold) << row;
      EXPECT_EQ(cell.reverse, expected[row]->reverse) << row;
      EXPECT_EQ(cell.underline, row == 1) << row;
    }
  }
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::filesystem::path OutputFile(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
}

TEST(CursesDrawing, AFlushSendsOnlyWhatChanged) {
  const std::filesystem::path output = OutputFile("xav-flush");
  {
    test::CursesScreen screen({.output = output.string()});
    CellGrid grid = Filled(25, 80, 177, {1, 7});
    screen.terminal().Flush(grid);
    const auto first = std::filesystem::file_size(output);
    screen.terminal().Flush(grid);
    EXPECT_EQ(std::filesystem::file_size(output), first) << "the same grid again sends nothing";
    Canvas(grid).Text(12, 30, "Reading...", {7, 4});
    screen.terminal().Flush(grid);
    const auto sent = std::filesystem::file_size(output) - first;
    EXPECT_GT(sent, 10u);
    EXPECT_LT(sent, 60u) << "ten cells and a move, not a screen";
    EXPECT_EQ(screen.Text(12, 29, 12), "▒Reading...▒");
    EXPECT_EQ(screen.At(12, 30).colours, (TextColours{7, 4}));
  }
  std::filesystem::remove(output);
}

TEST(CursesDrawing, AfterANewSizeEveryCellIsDrawnAgain) {
  test::CursesScreen screen;
  const CellGrid shade = Filled(25, 80, 177, {1, 7});
  screen.terminal().Flush(shade);
  // Smaller and back before anything is drawn: curses has lost the cells
  // beyond 40 x 12 although the grid is the same.
  screen.Resize(12, 40);
  screen.Resize(25, 80);
  int resizes = 0;
  for (InputEvent event = screen.terminal().NextEvent(); event.kind != InputEvent::Kind::kEnd;
       event = screen.terminal().NextEvent()) {
    resizes += event.kind == InputEvent::Kind::kResize;
  }
  ASSERT_GT(resizes, 0);
  EXPECT_EQ(screen.terminal().size(), (ScreenSize{25, 80}));
  screen.terminal().Flush(shade);
  EXPECT_EQ(screen.Text(24, 76, 4), "▒▒▒▒");
  EXPECT_EQ(screen.At(20, 70).colours, (TextColours{1, 7}));
  // A grid of another size is drawn whole as well.
  screen.Resize(12, 40);
  screen.terminal().Flush(Filled(12, 40, 'x', {1, 7}));
  EXPECT_EQ(screen.Text(11, 0, 40), std::string(40, 'x'));
}

// --- Input -------------------------------------------------------------

struct KeyCase {
  const char* what;
  std::vector<int> keys;
  InputEvent::Kind kind;
  Key key;
  int character;
  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }
};

class CursesKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(CursesKeys, ArriveAsEvents) {
  test::CursesScreen screen;
  const KeyCase& c = GetParam();
  screen.PushKeys(c.keys);
  const InputEvent event = screen.terminal().NextEvent();
  EXPECT_EQ(event.kind, c.kind);
  EXPECT_EQ(event.key, c.key);
  EXPECT_EQ(event.character, c.character);
}

using Kind = InputEvent::Kind;
INSTANTIATE_TEST_SUITE_P(
    Keys, CursesKeys,
    testing::Values(KeyCase{"AltLetterIsEscapeAndTheLetter", {27, 'x'}, Kind::kAltKey, Key::kCharacter, 'x'},
                    KeyCase{"LoneEscape", {27}, Kind::kKey, Key::kEscape, 0},
                    KeyCase{"Letter", {'x'}, Kind::kKey, Key::kCharacter, 'x'},
                    KeyCase{"ByteAbove127", {0xB1}, Kind::kKey, Key::kCharacter, 0xB1},
                    KeyCase{"Return", {'\r'}, Kind::kKey, Key::kEnter, 0},
                    KeyCase{"Tab", {'\t'}, Kind::kKey, Key::kTab, 0},
                    KeyCase{"ShiftTab", {test::KeyBackTab()}, Kind::kKey, Key::kBackTab, 0},
                    KeyCase{"Home", {test::KeyHome()}, Kind::kKey, Key::kHome, 0},
                    KeyCase{"End", {test::KeyEnd()}, Kind::kKey, Key::kEnd, 0},
                    KeyCase{"PageDown", {test::KeyNpage()}, Kind::kKey, Key::kPageDown, 0},
                    KeyCase{"Resize", {test::KeyResize()}, Kind::kResize, Key::kOther, 0},
                    KeyCase{"AltBracketAlone", {27, '['}, Kind::kAltKey, Key::kCharacter, '['}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CursesInput, MouseReportsArriveAsActionsAtTheirCell) {
  struct Case {
    unsigned long buttons;
    MouseAction action;
  } cases[] = {
      {test::MouseClick(), MouseAction::kClick}, {test::MouseDoubleClick(), MouseAction::kDoubleClick},
      {test::MousePress(), MouseAction::kPress}, {test::MouseRelease(), MouseAction::kRelease},
      {test::WheelUp(), MouseAction::kWheelUp},  {test::WheelDown(), MouseAction::kWheelDown},
  };
  test::CursesScreen screen;
  for (const Case& c : cases) {
    screen.PushMouse(9, 64, c.buttons);
    const InputEvent event = screen.terminal().NextEvent();
    EXPECT_EQ(event.kind, InputEvent::Kind::kMouse);
    EXPECT_EQ(event.mouse.action, c.action) << c.buttons;
    EXPECT_EQ(event.mouse.row, 9);
    EXPECT_EQ(event.mouse.col, 64);
  }
}

TEST(CursesInput, AnUnknownKeySequenceIsOneKeyNotTypedCharacters) {
  test::CursesScreen screen;
  screen.PushKeys({27, '[', '5', '7', ';', '2', '~', 'x', 27, 'O', 'X', 'y'});
  for (const int expected : {-1, int{'x'}, -1, int{'y'}}) {
    const InputEvent event = screen.terminal().NextEvent();
    EXPECT_EQ(event.kind, InputEvent::Kind::kKey);
    EXPECT_EQ(event.key, expected < 0 ? Key::kOther : Key::kCharacter);
    EXPECT_EQ(event.character, expected < 0 ? 0 : expected);
  }
}

TEST(CursesInput, AStopSignalWhileWaitingEndsInput) {
  test::CursesScreen screen;
  screen.PushKeys({'x'});  // not read: the stop comes first
  {
    const TerminalSignals::WaitingForInput waiting;
    std::raise(SIGTERM);  // as while the read blocks
  }
  EXPECT_EQ(screen.terminal().NextEvent().kind, InputEvent::Kind::kEnd);
  EXPECT_EQ(screen.terminal().stop_signal(), SIGTERM);
  EXPECT_EQ(screen.terminal().NextEvent().kind, InputEvent::Kind::kEnd);
}

// --- The terminal afterwards -------------------------------------------

// A stop signal during work, and any other signal that would end the
// program whenever it comes (a real-time one among them).
TEST(CursesTerminalDeathTest, ASignalDuringWorkRestoresTheTerminalAndEndsTheProgram) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGRTMAX}) {
    const std::filesystem::path output = OutputFile("xav-stop");
    EXPECT_EXIT(
        {
          test::CursesScreen screen({.output = output.string()});
          screen.terminal().Flush(Filled(25, 80, 177, {1, 15}));
          std::raise(signal_number);  // as if during a handler: nobody waits for input
        },
        testing::KilledBySignal(signal_number), "");
    const std::string written = ReadAll(output);
    std::filesystem::remove(output);
    const auto cancel = written.rfind('\x18');
    ASSERT_NE(cancel, std::string::npos) << "signal " << signal_number;
    const std::string reset = written.substr(cancel);
    EXPECT_NE(reset.find("1000l"), std::string::npos) << "mouse reports off";
    EXPECT_NE(reset.find("\x1b[?25h"), std::string::npos) << "cursor shown";
    EXPECT_NE(reset.find("\x1b[?1049l"), std::string::npos) << "normal screen back";
  }
}

// A signal the program was started with ignored (as nohup and some shells
// do) would not have ended it: the terminal leaves it ignored, and puts
// back what it changed when it ends.
TEST(CursesTerminal, ASignalIgnoredAtTheStartStaysIgnored) {
  const auto disposition = [](int signal_number) {
    struct sigaction action {};
    sigaction(signal_number, nullptr, &action);
    return action.sa_handler;
  };
  std::signal(SIGUSR2, SIG_IGN);
  {
    test::CursesScreen screen;
    EXPECT_EQ(disposition(SIGUSR2), SIG_IGN);
    EXPECT_NE(disposition(SIGUSR1), SIG_DFL) << "the terminal's own handler";
    std::raise(SIGUSR2);
    EXPECT_EQ(screen.terminal().stop_signal(), 0);
  }
  EXPECT_EQ(disposition(SIGUSR2), SIG_IGN);
  EXPECT_EQ(disposition(SIGUSR1), SIG_DFL);
  std::signal(SIGUSR2, SIG_DFL);
}

TEST(CursesTerminal, WhatTheTerminalShowsAfterwards) {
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
  for (const Case& c : cases) {
    const std::filesystem::path output = OutputFile("xav-ending");
    {
      test::CursesScreen screen({.term = c.term, .output = output.string()});
      screen.terminal().Flush(Filled(25, 80, 177, {1, 15}));
      if (c.cleared_last) Desktop(screen.terminal()).ClearScreen();
    }
    const std::string written = ReadAll(output);
    std::filesystem::remove(output);
    EXPECT_TRUE(written.ends_with(c.ending)) << c.term << " " << c.cleared_last;
    EXPECT_EQ(written.find("$<"), std::string::npos) << "a delay written as text, " << c.term;
    // The user's colours stay as they were set (xterm's "oc", reset every colour).
    EXPECT_EQ(written.find("\x1b]104"), std::string::npos) << "the palette reset, " << c.term;
  }
}

TEST(CursesTerminalDeathTest, AStopSignalLeavesATerminalWithoutAnAlternateScreenBlank) {
  const std::filesystem::path output = OutputFile("xav-stop-vt100");
  EXPECT_EXIT(
      {
        test::CursesScreen screen({.term = "vt100", .output = output.string()});
        screen.terminal().Flush(Filled(25, 80, 177, {1, 15}));
        std::raise(SIGTERM);
      },
      testing::KilledBySignal(SIGTERM), "");
  const std::string written = ReadAll(output);
  std::filesystem::remove(output);
  EXPECT_TRUE(written.ends_with("\x1b[H\x1b[J"));
  EXPECT_EQ(written.find("$<"), std::string::npos);
}

TEST(CursesTerminal, TheBusyPointerIsAskedOfXtermsOnly) {
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    const std::filesystem::path output = OutputFile("xav-pointer");
    {
      test::CursesScreen screen({.term = term, .output = output.string()});
      screen.terminal().SetPointerShape(PointerShape::kBusy);
      screen.terminal().SetPointerShape(PointerShape::kDefault);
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
