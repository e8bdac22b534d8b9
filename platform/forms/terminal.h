#pragma once
// The one door between the forms and a terminal. The forms draw the whole
// screen into a CellGrid and hand it over; keys, the mouse and new sizes
// come back as InputEvents. The program's back end is ncursesw
// (platform/forms/curses); the tests have one that keeps the last grid.
#include "platform/forms/cell_grid.h"
#include "platform/forms/input_event.h"

namespace xav::forms {

struct ScreenSize {
  int rows = 0;
  int cols = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

enum class PointerShape { kDefault, kBusy };

class Terminal {
 public:
  virtual ~Terminal() = default;

  // As of the last event read: a new size arrives as a resize event.
  virtual ScreenSize size() const = 0;
  // Shows the grid (of that size) at once.
  virtual void Flush(const CellGrid& grid) = 0;
  // Blocks until there is an event; once input has ended, every call
  // gives the end again.
  virtual InputEvent NextEvent() = 0;
  virtual void Beep() = 0;
  // The mouse pointer's shape, where the terminal takes a request for it.
  virtual void SetPointerShape(PointerShape shape) = 0;
  // When the program ends, the terminal is left blank instead of showing
  // what it showed before, as after a program that clears the screen last.
  virtual void LeaveBlankAtEnd() = 0;
};

}  // namespace xav::forms
