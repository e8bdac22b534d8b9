/*
 * Routes input events to a window's controls and draws them within an 80 by 25 frame. Run takes
 * events from the desktop and passes them to Dispatch, which moves the focus, presses access keys,
 * or hands the event to the focused control or the one the mouse concerns. Controls are held as
 * plain pointers and not owned, so the list, each control's window_, focused_ and mouse_owner_
 * have to change together. Changes of focus or of a control repaint through the desktop only while
 * shown_ is set.
 */
#include "platform/forms/form_window.h"

#include <algorithm>

#include "platform/forms/access_key.h"
#include "platform/forms/desktop.h"

namespace xav::forms {
namespace {

constexpr std::string_view kBusyMark = "[Busy]";

}  // namespace

Window::Window(Desktop& desktop, std::string_view caption, TextColours colours)
    : desktop_(desktop), caption_(caption), colours_(colours) {}

Window::~Window() {
  // Controls may outlive the window, so none may keep a pointer to it.
  for (Control* control : controls_) control->window_ = nullptr;
  desktop_.Detach(*this);
}

void Window::Add(Control& control) {
  control.window_ = this;
  controls_.push_back(&control);
}

void Window::Remove(Control& control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
  // Both pointers would dangle once the control is destroyed. The focus is not handed to another
  // control here.
  if (focused_ == &control) focused_ = nullptr;
  if (mouse_owner_ == &control) mouse_owner_ = nullptr;
  control.window_ = nullptr;
}

void Window::Show() {
  shown_ = true;
  closed_ = false;
  // Runs before Paint, so that the first picture already shows the focus. A focus set before Show
  // is kept.
  if (focused_ == nullptr) FocusFirst();
  desktop_.Attach(*this);
  desktop_.Paint();
}

void Window::Run() {
  closed_ = false;
  // The flag is read only between events: a Close made by a handler lets the current Dispatch
  // finish first.
  while (!closed_) {
    const InputEvent event = desktop_.WaitForInput();
    // Unlike Close, this leaves closed_ false and the window on the desktop, so closed() tells a
    // caller which of the two ended the loop.
    if (event.kind == InputEvent::Kind::kEnd) break;
    Dispatch(event);
  }
}

void Window::Close() {
  closed_ = true;
  shown_ = false;
  desktop_.Detach(*this);
}

void Window::Focus(Control& control) {
  if (!CanFocus(control) || focused_ == &control) return;
  focused_ = &control;
  if (shown_) desktop_.Paint();
}

void Window::FocusFirst() {
  for (Control* control : controls_) {
    if (CanFocus(*control)) {
      focused_ = control;
      return;
    }
  }
}

void Window::MoveFocus(int step) {
  // Along the order of the controls from the focused one, which may just
  // have been hidden, to the next that can take the focus.
  const auto count = static_cast<long>(controls_.size());
  const auto at = std::find(controls_.begin(), controls_.end(), focused_);
  // With no focused control the search starts just outside the list: at -1 going forward, so index
  // 0 comes first, or at count going back, so count - 1 does.
  const long from = at != controls_.end() ? at - controls_.begin() : (step > 0 ? -1 : count);
  for (long i = 1; i <= count; ++i) {
    // The remainder of a negative number is negative in C++, hence the second one: from 0 with
    // step -1 and three controls, -1 becomes 2. From a focused control, the last round comes back
    // to that control itself.
    Control* candidate = controls_[static_cast<std::size_t>(((from + step * i) % count + count) % count)];
    if (!CanFocus(*candidate)) continue;
    // The control sees the focus arrive before the window is drawn with it.
    focused_ = candidate;
    candidate->OnTabbedInto();
    if (shown_) desktop_.Paint();
    return;
  }
}

Rect Window::Placement(int screen_rows, int screen_cols) {
  // A 40 by 100 screen puts the window at row 7, column 10. On a screen of 20 rows the half
  // difference is -2, which becomes 0.
  return {std::max(0, (screen_rows - kRows) / 2), std::max(0, (screen_cols - kCols) / 2), kRows, kCols};
}

void Window::Draw(const Canvas& screen, const Appearance& appearance, bool busy) const {
  const Canvas window = screen.Part(Placement(screen.rows(), screen.cols()));
  window.Fill(colours_);
  // The caption bar is the frame's top edge.
  window.Part({0, 0, kRows, kCols}).Frame(colours_, FrameStyle::kSingle, /*with_top=*/false);

  const TextColours title{appearance.title_bar_background, palette::kBrightWhite};
  const Canvas bar = window.Part({0, 0, 1, kCols});
  bar.Fill(title);
  const int caption_length = std::min(static_cast<int>(caption_.size()), kCols - 2);
  bar.Text(0, (kCols - caption_length) / 2, caption_, title, caption_length);
  // The six-cell mark takes columns 73 to 78. It is drawn after the caption and so covers the end
  // of a long one.
  if (busy) bar.Text(0, kCols - 1 - static_cast<int>(kBusyMark.size()), kBusyMark, title);

  const Canvas client = window.Part(kClientArea);
  for (const Control* control : controls_) {
    if (control->visible()) control->Draw(client.Part(control->bounds()), control == focused_);
  }
}

void Window::ControlChanged(Control& control, Urgency urgency) {
  // MoveFocus leaves focused_ alone when nothing can take the focus, so the next line has to clear
  // it.
  if (focused_ == &control && !CanFocus(control)) MoveFocus(1);
  if (focused_ == &control && !CanFocus(control)) focused_ = nullptr;
  if (!shown_) return;
  if (urgency == Urgency::kNow) {
    desktop_.Paint();
  } else {
    desktop_.PaintSoon();
  }
}

bool Window::PressAccessKey(int character) {
  // Checked before the cast to char, which would otherwise turn 321 into 65, the letter A.
  if (character <= 0 || character >= 256) return false;
  for (Control* control : controls_) {
    const std::optional<char> key = control->access_key();
    if (!control->visible() || !key || !SameAccessKey(*key, static_cast<char>(character))) continue;
    // Focus ignores a control that cannot take it, yet OnAccessKey still runs. Among controls with
    // the same key, the first visible one added wins.
    Focus(*control);
    control->OnAccessKey();
    return true;
  }
  return false;
}

void Window::Dispatch(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kResize: desktop_.Paint(); return;
    case InputEvent::Kind::kMouse: DispatchMouse(event.mouse); return;
    case InputEvent::Kind::kAltKey:
      if (event.key == Key::kCharacter) PressAccessKey(event.character);
      return;
    case InputEvent::Kind::kKey:
      if (event.key == Key::kTab) return MoveFocus(1);
      if (event.key == Key::kBackTab) return MoveFocus(-1);
      if (focused_ != nullptr && focused_->OnKey(event)) return;
      // OnKey may have changed the focus, so focused_ is tested again. Only a character that the
      // control declined gets this far.
      if (event.key == Key::kCharacter && focused_ != nullptr && focused_->plain_letters_are_access_keys()) {
        PressAccessKey(event.character);
      }
      return;
    case InputEvent::Kind::kEnd: return;
  }
}

Control* Window::ControlAt(int row, int col) const {
  // The last drawn is on top.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->visible() && (*it)->bounds().Contains(row, col)) return *it;
  }
  return nullptr;
}

void Window::DispatchMouse(const MouseEvent& mouse) {
  const ScreenSize size = desktop_.screen_size();
  const Rect placement = Placement(size.rows, size.cols);
  // From screen cells to client cells: with the window at row 7, screen row 10 is client row 2.
  // The frame's top row gives -1.
  const int row = mouse.row - placement.row - kClientArea.row;
  const int col = mouse.col - placement.col - kClientArea.col;
  Control* target = ControlAt(row, col);
  if (mouse.action == MouseAction::kRelease) {
    // The release belongs to where the button went down, wherever it is now.
    target = mouse_owner_;
    mouse_owner_ = nullptr;
  } else if (mouse.action == MouseAction::kPress) {
    // Also stored when null, so that a press beside the controls sends its release nowhere.
    mouse_owner_ = target;
  }
  if (target == nullptr) return;
  const bool wheel = mouse.action == MouseAction::kWheelUp || mouse.action == MouseAction::kWheelDown;
  // The wheel reaches the control under it without taking the focus from another.
  if (!wheel && mouse.action != MouseAction::kRelease) Focus(*target);
  MouseEvent relative = mouse;
  // On a release these may be negative or past the control's size, as the button can go up
  // elsewhere.
  relative.row = row - target->bounds().row;
  relative.col = col - target->bounds().col;
  target->OnMouse(relative);
}

}  // namespace xav::forms
