#include "platform/forms/control.h"

#include "platform/forms/form_window.h"

namespace xav::forms {

Control::~Control() {
  if (window_ != nullptr) window_->Remove(*this);
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (window_ != nullptr) window_->ControlChanged(*this, Urgency::kNow);
}

bool Control::OnKey(const InputEvent&) { return false; }

void Control::OnMouse(const MouseEvent&) {}

void Control::Changed(Urgency urgency) {
  // A hidden control shows nothing: what changed in it changes no cell.
  if (window_ != nullptr && visible_) window_->ControlChanged(*this, urgency);
}

}  // namespace xav::forms
