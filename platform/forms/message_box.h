#pragma once
// The layout and the keys of a modal message box: a title bar, the text's
// lines (each ended by CR LF) and an OK button, in the middle of the
// screen. Enter, Space, Esc and a click on OK dismiss it; nothing else does.
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/forms/input_event.h"

namespace xav::forms {

struct Appearance;

class MessageBox {
 public:
  MessageBox(std::string_view title, std::string_view text);

  const std::string& title() const { return title_; }
  const std::vector<std::string>& lines() const { return lines_; }

  // Where the box stands on a screen of this size, and its OK button
  // within it.
  Rect Placement(int screen_rows, int screen_cols) const;
  Rect OkButton() const;
  void Draw(const Canvas& screen, const Appearance& appearance) const;
  bool Dismisses(const InputEvent& event, int screen_rows, int screen_cols) const;

 private:
  int rows() const;
  int cols() const;

  std::string title_;
  std::vector<std::string> lines_;
};

}  // namespace xav::forms
