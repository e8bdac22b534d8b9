#include "platform/forms/desktop.h"

#include <time.h>

#include "platform/forms/form_window.h"
#include "platform/forms/message_box.h"

namespace xav::forms {
namespace {

// Read for every line of text appended while a conversion echoes: the
// coarse clock costs a fifth of the precise one, and its few milliseconds
// of resolution do not matter against kSoonInterval.
std::chrono::nanoseconds Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

Desktop::Desktop(Terminal& terminal) : terminal_(terminal) {}

void Desktop::SetAppearance(const Appearance& appearance) {
  if (appearance == appearance_) return;
  appearance_ = appearance;
  Paint();
}

void Desktop::SetPointerBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  Paint();
  // After the paint has reached the terminal, so the request does not
  // come in the middle of its output.
  terminal_.SetPointerShape(busy ? PointerShape::kBusy : PointerShape::kDefault);
}

void Desktop::Beep() { terminal_.Beep(); }

void Desktop::Attach(Window& window) {
  window_ = &window;
  shown_ = true;
}

void Desktop::Detach(Window& window) {
  if (window_ == &window) window_ = nullptr;
}

void Desktop::ShowMessageBox(std::string_view title, std::string_view text) {
  const MessageBox box(title, text);
  const MessageBox* outer = box_;
  box_ = &box;
  shown_ = true;
  Paint();
  while (true) {
    const InputEvent event = WaitForInput();
    if (event.kind == InputEvent::Kind::kEnd) break;
    if (event.kind == InputEvent::Kind::kResize) Paint();
    const ScreenSize size = terminal_.size();
    if (box.Dismisses(event, size.rows, size.cols)) break;
  }
  box_ = outer;
  Paint();
}

void Desktop::ClearScreen() {
  shown_ = false;
  FitGridToScreen();
  Canvas(grid_).Fill({palette::kBlack, palette::kWhite});
  terminal_.Flush(grid_);
  paint_waiting_ = false;
  terminal_.LeaveBlankAtEnd();
}

void Desktop::FitGridToScreen() {
  // Every paint draws every cell, so the grid is made anew only for a new size.
  const ScreenSize size = terminal_.size();
  if (size.rows != grid_.rows() || size.cols != grid_.cols()) grid_.Resize(size.rows, size.cols);
}

void Desktop::Paint() {
  paint_waiting_ = false;
  last_paint_ = Now();
  if (!shown_) return;
  FitGridToScreen();
  const Canvas screen(grid_);
  screen.Fill({appearance_.desktop_background, kDesktopForeground}, appearance_.desktop_fill);
  if (window_ != nullptr) window_->Draw(screen, appearance_, busy_);
  if (box_ != nullptr) box_->Draw(screen, appearance_);
  terminal_.Flush(grid_);
}

void Desktop::PaintSoon() {
  if (Now() - last_paint_ >= kSoonInterval) {
    Paint();
  } else {
    paint_waiting_ = true;
  }
}

InputEvent Desktop::WaitForInput() {
  if (paint_waiting_) Paint();
  return terminal_.NextEvent();
}

}  // namespace xav::forms
