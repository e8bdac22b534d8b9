#include "platform/forms/control.h"

#include "platform/forms/form_window.h"

namespace xav::forms {

Control::~Control() {
  if (window_ != nullptr) window_->Remove(*this);
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

bool Control::OnKey(const InputEvent&) { return false; }

void Control::OnMouse(const MouseEvent&) {}

void Control::Changed(Urgency urgency) {
  if (window_ != nullptr) window_->ControlChanged(*this, urgency);
}

}  // namespace xav::forms
