#include "platform/forms/curses/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/forms/curses/colour_pairs.h"
#include "platform/forms/curses/drawn_cells.h"
#include "platform/forms/curses/glyph_table.h"
#include "platform/forms/curses/terminal_signals.h"

namespace xav::forms {
namespace {

// Alt+letter arrives as Escape and the letter; this is how long a lone
// Escape waits to be told apart from it.
constexpr int kEscapeDelayMs = 25;

// Home and End as terminals send them, whatever their terminfo entry says:
// tmux sends ESC [ 1 ~ and ESC [ 4 ~ under every TERM, while xterm's entry
// expects ESC O H and ESC O F; others use ESC [ H, ESC [ F or ESC [ 7 ~, 8 ~.
constexpr std::pair<const char*, int> kHomeAndEnd[] = {
    {"\033[1~", KEY_HOME}, {"\033[H", KEY_HOME}, {"\033OH", KEY_HOME}, {"\033[7~", KEY_HOME},
    {"\033[4~", KEY_END},  {"\033[F", KEY_END},  {"\033OF", KEY_END},  {"\033[8~", KEY_END},
};

// xterm's pointer-shape request (OSC 22), with names of the X cursor font.
constexpr std::string_view kBusyPointer = "\033]22;watch\007";
constexpr std::string_view kDefaultPointer = "\033]22;xterm\007";

// The locale picks the character set that curses draws in. Numbers are
// written by the conversion with the C library, so their format must not
// follow the user's locale.
void UseLocale(const char* name) {
  if (std::setlocale(LC_ALL, name) == nullptr) std::setlocale(LC_ALL, "C");
  std::setlocale(LC_NUMERIC, "C");
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// A capability's bytes, without the delays ("$<50>") that only tputs
// understands: these bytes are written as they are, in a signal handler too.
std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string bytes = value;
  for (auto at = bytes.find("$<"); at != std::string::npos; at = bytes.find("$<", at)) {
    const auto end = bytes.find('>', at);
    if (end == std::string::npos || bytes.find_first_not_of("0123456789.*/", at + 2) != end) {
      at += 2;
      continue;
    }
    bytes.erase(at, end + 1 - at);
  }
  return bytes;
}

MouseEvent TranslateMouse(const MEVENT& event) {
  MouseEvent mouse;
  mouse.row = event.y;
  mouse.col = event.x;
  const mmask_t state = event.bstate;
  if (state & (BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED)) {
    mouse.action = MouseAction::kDoubleClick;
  } else if (state & BUTTON1_CLICKED) {
    mouse.action = MouseAction::kClick;
  } else if (state & BUTTON1_PRESSED) {
    mouse.action = MouseAction::kPress;
  } else if (state & BUTTON1_RELEASED) {
    mouse.action = MouseAction::kRelease;
  } else if (state & BUTTON4_PRESSED) {
    mouse.action = MouseAction::kWheelUp;
  } else if (state & BUTTON5_PRESSED) {
    mouse.action = MouseAction::kWheelDown;
  }
  return mouse;
}

}  // namespace

CursesTerminal::CursesTerminal() {
  UseLocale("");
  Start(nullptr, stdout, stdin, /*real=*/true);
}

CursesTerminal::CursesTerminal(const VirtualTerminal& terminal) {
  UseLocale(terminal.locale.c_str());
  std::FILE* out = std::fopen(terminal.output.c_str(), "w");
  std::FILE* in = std::fopen("/dev/null", "r");
  if (out == nullptr || in == nullptr) {
    if (out) std::fclose(out);
    if (in) std::fclose(in);
    throw std::runtime_error("cannot open the virtual terminal's files");
  }
  own_files_ = true;
  Start(terminal.term.c_str(), out, in, /*real=*/false);
  resizeterm(terminal.rows, terminal.cols);
  // resizeterm queues a resize event of its own; a fresh terminal has none.
  flushinp();
}

void CursesTerminal::Start(const char* term, std::FILE* out, std::FILE* in, bool real) {
  out_ = out;
  in_ = in;
  unicode_ = LocaleIsUtf8();
  const int in_fd = fileno(in);
  // Handlers first: curses leaves signals alone that already have one.
  signals_ = std::make_unique<TerminalSignals>(isatty(in_fd) ? in_fd : -1, fileno(out),
                                               /*catch_crashes=*/real && isatty(fileno(out)));
  SCREEN* screen = newterm(term, out, in);
  if (screen == nullptr) {
    signals_.reset();
    if (own_files_) {
      std::fclose(out);
      std::fclose(in);
    }
    throw std::runtime_error(std::string("cannot start the terminal of type ") +
                             (term ? term : (std::getenv("TERM") ? std::getenv("TERM") : "(none)")));
  }
  screen_ = screen;
  set_term(screen);
  // Until its screen has been left once and taken up again, curses hands
  // the terminal its output at every cursor move: a paint would reach the
  // terminal as dozens of small writes. Leaving and taking it up again
  // here makes every update one write (or a few, for a whole screen). It
  // comes before colours are started, so that taking the screen up neither
  // resets the terminal's palette nor clears it cell by cell with blanks of
  // a colour: the terminal's own clear does.
  endwin();
  wrefresh(stdscr);
  cbreak();  // Ctrl+C still raises SIGINT
  noecho();
  keypad(stdscr, TRUE);
  for (const auto& [sequence, key] : kHomeAndEnd) {
    if (key_defined(sequence) == 0) define_key(sequence, key);
  }
  leaveok(stdscr, TRUE);
  curs_set(0);
  set_escdelay(kEscapeDelayMs);
  typeahead(-1);  // a key pressed during long work must not hold back its captions
  if (has_colors()) start_color();
  mousemask(ALL_MOUSE_EVENTS, nullptr);
  colours_ = std::make_unique<ColourPairs>();
  glyphs_ = std::make_unique<GlyphTable>(unicode_);
  cells_ = std::make_unique<DrawnCells>(*glyphs_, *colours_, (termattrs() & A_BOLD) != 0);
  const char* type = termname();
  pointer_requests_ = type != nullptr && std::string_view(type).starts_with("xterm");
  clear_sequence_ = Capability("clear");
  leave_blank_ = Capability("rmcup").empty();
  signals_->SetResetSequence(ResetSequence());
}

CursesTerminal::~CursesTerminal() {
  if (pointer_busy_) SetPointerShape(PointerShape::kDefault);
  mousemask(0, nullptr);
  endwin();
  if (leave_blank_) {
    std::fwrite(clear_sequence_.data(), 1, clear_sequence_.size(), out_);
    std::fflush(out_);
  }
  delscreen(static_cast<SCREEN*>(screen_));
  signals_.reset();
  if (own_files_) {
    std::fclose(out_);
    std::fclose(in_);
  }
}

// What endwin would send, for a signal handler that cannot call it: cancel
// a half-written sequence, plain attributes, mouse reports off, the
// cursor back, the normal screen.
std::string CursesTerminal::ResetSequence() const {
  std::string reset = "\030";
  reset += Capability("sgr0");
  const std::string mouse = Capability("XM");
  if (!mouse.empty()) {
    if (const char* off = tiparm(mouse.c_str(), 0)) reset += off;
  } else if (!Capability("kmous").empty()) {
    reset += "\033[?1000l";
  }
  if (pointer_requests_) reset += kDefaultPointer;
  reset += Capability("rmkx");
  reset += Capability("cnorm");
  const std::string normal_screen = Capability("rmcup");
  // Without an alternate screen, the window would stay on the terminal.
  reset += normal_screen.empty() ? clear_sequence_ : normal_screen;
  return reset;
}

ScreenSize CursesTerminal::size() const { return {getmaxy(stdscr), getmaxx(stdscr)}; }

void CursesTerminal::Flush(const CellGrid& grid) {
  const bool whole = grid.rows() != shown_.rows() || grid.cols() != shown_.cols();
  if (whole) shown_.Resize(grid.rows(), grid.cols());
  const int rows = std::min(grid.rows(), getmaxy(stdscr));
  const int cols = std::min(grid.cols(), getmaxx(stdscr));
  const auto differs = [&](int row, int col) { return whole || grid.at(row, col) != shown_.at(row, col); };
  bool changed = false;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      if (!differs(row, col)) continue;
      // The run of changed cells from here goes to curses at once.
      const int first = col;
      while (col + 1 < cols && differs(row, col + 1)) ++col;
      const auto count = static_cast<std::size_t>(col + 1 - first);
      cells_->Draw(row, first, std::span(&grid.at(row, first), count));
      std::copy_n(&grid.at(row, first), count, &shown_.at(row, first));
      changed = true;
    }
  }
  if (!changed) return;  // curses has nothing new to send
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::Beep() { beep(); }

void CursesTerminal::SetPointerShape(PointerShape shape) {
  const bool busy = shape == PointerShape::kBusy;
  if (busy == pointer_busy_) return;
  pointer_busy_ = busy;
  if (!pointer_requests_) return;
  // After curses has flushed its own output, so the request is not cut
  // into one of its sequences.
  const std::string_view request = busy ? kBusyPointer : kDefaultPointer;
  std::fwrite(request.data(), 1, request.size(), out_);
  std::fflush(out_);
}

int CursesTerminal::stop_signal() const { return TerminalSignals::stop_signal(); }

int CursesTerminal::ReadKey() {
  while (true) {
    if (TerminalSignals::stop_signal() != 0) return ERR;
    errno = 0;
    const int key = wgetch(stdscr);
    if (key != ERR) return key;
    // Interrupted (a stop, or the shell's job control): look again. Any
    // other ERR is the end of input: the terminal has gone.
    if (errno != EINTR) return ERR;
  }
}

InputEvent CursesTerminal::NextEvent() {
  if (input_ended_ || stop_signal() != 0) {
    input_ended_ = true;
    return {};
  }
  const TerminalSignals::WaitingForInput waiting;
  const int key = ReadKey();
  if (key == ERR) {
    input_ended_ = true;
    return {};
  }
  return Translate(key);
}

// After ESC and introducer ('[' or 'O'), with input not waiting: reads the
// rest of a control sequence that curses did not recognise, so that its
// bytes do not arrive as typed characters. False when nothing follows the
// introducer: then it was Alt with that character.
bool CursesTerminal::SkipUnknownSequence(int introducer) {
  int key = wgetch(stdscr);
  if (key == ERR) return false;
  if (introducer == 'O') return true;  // ESC O and one character
  // ESC [, parameter and intermediate bytes, one final byte.
  while (key != ERR && !(key >= 0x40 && key <= 0x7E)) key = wgetch(stdscr);
  return true;
}

InputEvent CursesTerminal::Translate(int key) {
  InputEvent event;
  event.kind = InputEvent::Kind::kKey;
  switch (key) {
    case 27: {
      // A key already waiting behind the Escape came with it: Alt.
      nodelay(stdscr, TRUE);
      const int next = wgetch(stdscr);
      const bool sequence = (next == '[' || next == 'O') && SkipUnknownSequence(next);
      nodelay(stdscr, FALSE);
      if (sequence) {
        event.key = Key::kOther;  // a key that curses does not know, as a whole
      } else if (next == ERR) {
        event.key = Key::kEscape;
      } else {
        event.kind = InputEvent::Kind::kAltKey;
        if (next >= 0 && next < 256) {
          event.key = Key::kCharacter;
          event.character = next;
        }
      }
      return event;
    }
    case '\t': event.key = Key::kTab; return event;
    case KEY_BTAB: event.key = Key::kBackTab; return event;
    case '\n':
    case '\r':
    case KEY_ENTER: event.key = Key::kEnter; return event;
    case KEY_UP: event.key = Key::kUp; return event;
    case KEY_DOWN: event.key = Key::kDown; return event;
    case KEY_LEFT: event.key = Key::kLeft; return event;
    case KEY_RIGHT: event.key = Key::kRight; return event;
    case KEY_PPAGE: event.key = Key::kPageUp; return event;
    case KEY_NPAGE: event.key = Key::kPageDown; return event;
    case KEY_HOME: event.key = Key::kHome; return event;
    case KEY_END: event.key = Key::kEnd; return event;
    case KEY_RESIZE:
      // curses has resized its screen and kept what fits: the next flush
      // draws every cell.
      shown_ = CellGrid();
      event.kind = InputEvent::Kind::kResize;
      return event;
    case KEY_MOUSE: {
      MEVENT mouse{};
      if (getmouse(&mouse) != OK) {
        event.key = Key::kOther;
        return event;
      }
      event.kind = InputEvent::Kind::kMouse;
      event.mouse = TranslateMouse(mouse);
      return event;
    }
    default:
      if (key >= 0 && key < 256) {
        event.key = Key::kCharacter;
        event.character = key;
      }
      return event;
  }
}

}  // namespace xav::forms
