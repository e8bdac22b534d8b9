#pragma once
// The whole screen: the desktop filled with its character, the window on
// it, a message box over both, and the busy mark. Each paint draws
// everything again into the desktop's cell grid and hands that to the
// terminal (which sends only the cells that changed), so a change shows
// exactly as it is; bulk text may wait up to kSoonInterval for the next
// paint, and what waits is drawn before input is read.
#include <chrono>
#include <string_view>

#include "platform/forms/appearance.h"
#include "platform/forms/canvas.h"
#include "platform/forms/cell_grid.h"
#include "platform/forms/input_event.h"
#include "platform/forms/terminal.h"
#include "platform/forms/text_colours.h"

namespace xav::forms {

class MessageBox;
class Window;

class Desktop {
 public:
  static constexpr std::chrono::milliseconds kSoonInterval{30};
  static constexpr int kDesktopForeground = palette::kWhite;

  explicit Desktop(Terminal& terminal);
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  ScreenSize screen_size() const { return terminal_.size(); }

  void SetAppearance(const Appearance& appearance);
  const Appearance& appearance() const { return appearance_; }
  void SetPointerBusy(bool busy);
  bool pointer_busy() const { return busy_; }
  void Beep();
  // Modal: returns when the box is dismissed, or when input has ended.
  void ShowMessageBox(std::string_view title, std::string_view text);
  const MessageBox* open_box() const { return box_; }
  // A blank screen, until a window or a box is shown again; a program
  // that ends after it leaves the terminal blank too.
  void ClearScreen();

  void Paint();
  // Paints now, or, when the last paint was less than kSoonInterval ago,
  // at the next paint or wait for input.
  void PaintSoon();
  // Paints what is waiting, then waits for the next event.
  InputEvent WaitForInput();

 private:
  friend class Window;
  void Attach(Window& window);
  void Detach(Window& window);
  void FitGridToScreen();

  Terminal& terminal_;
  CellGrid grid_;  // what the last paint drew
  Appearance appearance_;
  Window* window_ = nullptr;
  const MessageBox* box_ = nullptr;
  bool busy_ = false;
  bool shown_ = false;  // false before anything is shown, and once cleared
  bool paint_waiting_ = false;
  std::chrono::nanoseconds last_paint_{};  // on the monotonic clock
};

}  // namespace xav::forms
