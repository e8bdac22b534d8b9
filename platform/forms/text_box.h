#pragma once
// A framed, read-only, multi-line text box with a vertical scroll bar.
// The text is 8-bit bytes; lines end with CR LF, and a line wider than the
// box is carried on to the next row. The caret stays at the end of the
// text: after each change the view follows it. The user scrolls with the
// arrows, PgUp/PgDn, Home/End and the mouse wheel.
//
// Appending is cheap at any size: the line and row starts are kept as the
// text grows, so that drawing looks up only the rows in view.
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
  long RowsOfLine(std::size_t line) const;
  long RowsOfLength(std::size_t length) const;
  std::size_t LineEnd(std::size_t line) const;
  // Line and row starts from line first on (the ones before stay).
  void IndexFrom(std::size_t first_line, std::size_t scan_from);
  void Reindex();
  void ShowCaret();

  std::string text_;
  std::vector<std::size_t> line_starts_;  // byte offset of each line
  std::vector<long> row_starts_;          // first row of each line
  long top_row_ = 0;
};

}  // namespace xav::forms
