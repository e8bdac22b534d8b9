#pragma once
// A command button: a framed caption whose "&" marks the access key (shown
// underlined). A click, Enter or Space while it has the focus, or its
// access key, runs its Click.
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/access_key.h"
#include "platform/forms/control.h"

namespace xav::forms {

class CommandButton final : public Control {
 public:
  CommandButton(Rect bounds, TextColours colours, std::string_view caption);

  void SetCaption(std::string_view caption);
  // As set, with its "&".
  const std::string& caption() const { return caption_; }
  const std::string& shown_caption() const { return parsed_.shown; }
  void SetOnClick(std::function<void()> on_click) { on_click_ = std::move(on_click); }
  void Click();

  bool focusable() const override { return true; }
  bool plain_letters_are_access_keys() const override { return true; }
  std::optional<char> access_key() const override { return AccessKeyOf(parsed_); }
  void OnAccessKey() override { Click(); }
  void Draw(const Canvas& canvas, bool focused) const override;
  bool OnKey(const InputEvent& key) override;
  void OnMouse(const MouseEvent& mouse) override;

 private:
  std::string caption_;
  AccessCaption parsed_;
  std::function<void()> on_click_;
  bool pressed_ = false;  // the mouse button went down on it
};

}  // namespace xav::forms
