#pragma once
// A window of 80 x 25 cells: a caption bar on the top row, a frame around a
// client area of 23 x 78 where the controls stand. On a larger terminal it
// stands in the middle of the desktop, on a smaller one at the top left,
// cut off where the terminal ends.
//
// Input: Tab and Shift+Tab move the focus along the tab order (the order in
// which focusable controls were added), telling the control that it was
// tabbed into; Alt+letter presses the access key
// of that letter, and so does the plain letter while a control that allows
// it has the focus; other keys go to the focused control; the mouse goes to
// the control under it, which takes the focus.
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"

namespace xav::forms {

class Desktop;
struct Appearance;

class Window {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr Rect kClientArea{1, 1, 23, 78};

  Window(Desktop& desktop, std::string_view caption, TextColours colours);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& caption() const { return caption_; }
  TextColours colours() const { return colours_; }
  // Drawn in the order added, over one another where they meet.
  void Add(Control& control);
  // The control leaves the window (its destructor does this).
  void Remove(Control& control);

  // Puts the window on the desktop and draws it.
  void Show();
  bool shown() const { return shown_; }
  // Dispatches input until Close, or until input ends.
  void Run();
  // Ends Run; the window leaves the desktop.
  void Close();
  bool closed() const { return closed_; }

  void Focus(Control& control);
  Control* focused() const { return focused_; }

  // The window's cells on a screen of this size.
  static Rect Placement(int screen_rows, int screen_cols);
  void Draw(const Canvas& screen, const Appearance& appearance, bool busy) const;
  void Dispatch(const InputEvent& event);
  void ControlChanged(Control& control, Urgency urgency);

 private:
  void MoveFocus(int step);
  void FocusFirst();
  bool PressAccessKey(int character);
  void DispatchMouse(const MouseEvent& mouse);
  Control* ControlAt(int row, int col) const;
  bool CanFocus(const Control& control) const { return control.focusable() && control.visible(); }

  Desktop& desktop_;
  std::string caption_;
  TextColours colours_;
  std::vector<Control*> controls_;
  Control* focused_ = nullptr;
  Control* mouse_owner_ = nullptr;  // where the mouse button went down
  bool shown_ = false;
  bool closed_ = false;
};

}  // namespace xav::forms
