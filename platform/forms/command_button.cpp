/*
 * Draws a centred caption and turns keys and mouse events into calls of one stored callback. The
 * caption as set and its parsed form change together, so the text drawn and the access key agree.
 * Keyboard and mouse paths both end in Click.
 */
#include "platform/forms/command_button.h"

#include <algorithm>

namespace xav::forms {

CommandButton::CommandButton(Rect bounds, TextColours colours, std::string_view caption)
    : Control(bounds, colours), caption_(caption), parsed_(ParseAccessCaption(caption)) {}

void CommandButton::SetCaption(std::string_view caption) {
  caption_ = std::string(caption);
  parsed_ = ParseAccessCaption(caption);
  // Comes last, because the window may draw the button at once from parsed_.
  Changed();
}

void CommandButton::Click() {
  pressed_ = false;
  if (on_click_) on_click_();
}

void CommandButton::Draw(const Canvas& canvas, bool focused) const {
  const TextColours colours = this->colours();
  canvas.Fill(colours);
  int row = 0;
  int inner_col = 0;
  int inner_width = canvas.cols();
  if (canvas.rows() >= 3) {
    canvas.Frame(colours, focused ? FrameStyle::kFocused : FrameStyle::kSingle);
    row = canvas.rows() / 2;
    inner_col = 1;
    inner_width = canvas.cols() - 2;
  }
  // A frameless (one-row) button shows its focus as reversed colours.
  const TextColours face = canvas.rows() < 3 && focused ? Reversed(colours) : colours;
  // Only the first row takes the face colours; the second row of a two-row button stays plain.
  if (canvas.rows() < 3) canvas.Part({0, 0, 1, canvas.cols()}).Fill(face);
  const std::string& shown = parsed_.shown;
  const int length = std::min(static_cast<int>(shown.size()), std::max(0, inner_width));
  // In 12 framed columns, a caption of 5 starts at 1 + (10 - 5) / 2 = 3; the odd spare column goes
  // to the right. A caption that is too long loses its end.
  const int start = inner_col + (inner_width - length) / 2;
  for (int i = 0; i < length; ++i) {
    const auto index = static_cast<std::size_t>(i);
    canvas.Put(row, start + i, static_cast<unsigned char>(shown[index]), face,
               parsed_.key_index && *parsed_.key_index == index);
  }
}

bool CommandButton::OnKey(const InputEvent& key) {
  if (key.kind != InputEvent::Kind::kKey) return false;
  if (key.key == Key::kEnter || (key.key == Key::kCharacter && key.character == ' ')) {
    Click();
    return true;
  }
  return false;
}

void CommandButton::OnMouse(const MouseEvent& mouse) {
  const bool inside = mouse.row >= 0 && mouse.col >= 0 && mouse.row < bounds().rows && mouse.col < bounds().cols;
  switch (mouse.action) {
    case MouseAction::kClick:
    case MouseAction::kDoubleClick:
      if (inside) Click();
      break;
    case MouseAction::kPress: pressed_ = inside; break;
    case MouseAction::kRelease:
      // Press and release count as a click only when both fall on the button, so dragging off
      // before letting go cancels it.
      if (pressed_ && inside) Click();
      pressed_ = false;
      break;
    default: break;
  }
}

}  // namespace xav::forms
