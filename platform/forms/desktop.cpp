#include "platform/forms/desktop.h"

#include "platform/forms/form_window.h"
#include "platform/forms/message_box.h"

namespace xav::forms {

Desktop::Desktop(TerminalSession& session) : session_(session) {}

void Desktop::SetAppearance(const Appearance& appearance) {
  if (appearance == appearance_) return;
  appearance_ = appearance;
  Paint();
}

void Desktop::SetPointerBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  Paint();
  session_.SetPointerShape(busy);
}

void Desktop::Beep() { session_.Beep(); }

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
    if (box.Dismisses(event, session_.rows(), session_.cols())) break;
  }
  box_ = outer;
  Paint();
}

void Desktop::ClearScreen() {
  shown_ = false;
  Canvas(session_).Fill({palette::kBlack, palette::kWhite});
  session_.Update();
  paint_waiting_ = false;
  session_.LeaveBlankAtEnd();
}

void Desktop::Paint() {
  paint_waiting_ = false;
  last_paint_ = std::chrono::steady_clock::now();
  if (!shown_) return;
  const Canvas screen(session_);
  screen.Fill({appearance_.desktop_background, kDesktopForeground}, appearance_.desktop_fill);
  if (window_ != nullptr) window_->Draw(screen, appearance_, busy_);
  if (box_ != nullptr) box_->Draw(screen, appearance_);
  session_.Update();
}

void Desktop::PaintSoon() {
  if (std::chrono::steady_clock::now() - last_paint_ >= kSoonInterval) {
    Paint();
  } else {
    paint_waiting_ = true;
  }
}

InputEvent Desktop::WaitForInput() {
  if (paint_waiting_) Paint();
  return session_.WaitForInput();
}

}  // namespace xav::forms
