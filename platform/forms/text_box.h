#pragma once
// A framed, read-only, multi-line text box with a vertical scroll bar.
// The text is 8-bit bytes; lines end with CR LF, and a line wider than the
// box is wrapped: it breaks after the last word that fits, inside a word
// only when the word alone is wider than the box. The caret stays at the
// end of the text: after each change the view follows it. The user scrolls
// with the arrows, PgUp/PgDn, Home/End and the mouse wheel.
//
// Appending is cheap at any size: the rows are laid out as the text grows
// (only the last line, which has no line end yet, is laid out again), so
// that drawing looks up only the rows in view.
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"

namespace xav::forms {

class TextBox final : public Control {
 public:
  TextBox(Rect bounds, TextColours colours, std::string_view text = {});

  void Clear();
  void Append(std::string_view text);
  // Cuts the text back to its last count bytes.
  void KeepTail(std::size_t count);
  const std::string& text() const { return text_; }
  std::size_t size() const { return text_.size(); }

  // Rows of text in view and in all, the first row in view.
  int visible_rows() const;
  int text_width() const;
  long total_rows() const;
  long top_row() const { return top_row_; }
  void ScrollTo(long row);

  bool focusable() const override { return true; }
  void Draw(const Canvas& canvas, bool focused) const override;
  bool OnKey(const InputEvent& key) override;
  void OnMouse(const MouseEvent& mouse) override;

 private:
  // The bytes a row shows.
  struct Row {
    std::size_t begin;
    std::size_t end;
  };
  // Lays out the rows again from the line that begins at line_begin, whose
  // first row is first_row (the rows before stay).
  void LayOutFrom(std::size_t line_begin, std::size_t first_row);
  void ShowCaret();

  std::string text_;
  std::vector<Row> rows_;
  std::size_t last_line_begin_ = 0;  // the line that has no line end yet
  std::size_t last_line_row_ = 0;    // and its first row
  long top_row_ = 0;
};

}  // namespace xav::forms
