#pragma once
// A label: its caption on its colours, carried on to the next row where it
// is longer than the label is wide; a hidden label leaves the window's own
// colours.
#include <string>
#include <string_view>

#include "platform/forms/control.h"

namespace xav::forms {

class Label final : public Control {
 public:
  Label(Rect bounds, TextColours colours, std::string_view caption, bool visible = true)
      : Control(bounds, colours, visible), caption_(caption) {}

  void SetCaption(std::string_view caption);
  const std::string& caption() const { return caption_; }

  void Draw(const Canvas& canvas, bool focused) const override;

 private:
  std::string caption_;
};

}  // namespace xav::forms
