#pragma once
// The layout and the keys of a modal message box: a title bar, the text's
// lines (each ended by CR LF) and an OK button, in the middle of the
// screen. The box is as wide as its widest line; when that is wider than
// the screen, the box takes the screen's whole width and a line too wide
// for it is wrapped after the last word that fits (inside a word only when
// the word alone is too wide), so no text is cut off. Enter, Space, Esc and
// a click on OK dismiss it; nothing else does.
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

  // The box on a screen of this size: where it stands, its title and lines
  // as rows that fit it, and its OK button within it.
  struct Layout {
    Rect placement;
    std::vector<std::string_view> title_rows;
    std::vector<std::string_view> text_rows;
    Rect ok;
  };
  Layout LayOut(int screen_rows, int screen_cols) const;
  void Draw(const Canvas& screen, const Appearance& appearance) const;
  bool Dismisses(const InputEvent& event, int screen_rows, int screen_cols) const;

 private:
  std::string title_;
  std::vector<std::string> lines_;
};

}  // namespace xav::forms
