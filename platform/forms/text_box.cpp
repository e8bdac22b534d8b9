/*
 * Keeps a text together with a table of its wrapped rows, and scrolls and draws from that table.
 * An edit changes text_ first, then calls LayOutFrom to bring rows_ back in step, then sets
 * top_row_ and reports the change. Rows are byte offsets rather than views, so they stay valid
 * when the string moves its storage. Keys and the wheel scroll through ScrollTo, which keeps
 * top_row_ in range.
 */
#include "platform/forms/text_box.h"

#include <algorithm>

#include "platform/forms/word_wrap.h"

namespace xav::forms {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr long kWheelRows = 3;

}  // namespace

TextBox::TextBox(Rect bounds, TextColours colours, std::string_view text) : Control(bounds, colours), text_(text) {
  // Even an empty text is given one row, so total_rows is at least 1.
  LayOutFrom(0, 0);
}

int TextBox::visible_rows() const { return std::max(0, bounds().rows - 2); }
// The right frame column carries the scroll bar.
int TextBox::text_width() const { return std::max(1, bounds().cols - 2); }

long TextBox::total_rows() const { return static_cast<long>(rows_.size()); }

void TextBox::LayOutFrom(std::size_t line_begin, std::size_t first_row) {
  // first_row has to be the row where line_begin starts, or rows would be lost or doubled.
  rows_.resize(first_row);
  const auto width = static_cast<std::size_t>(text_width());
  const std::string_view text = text_;
  while (true) {
    const std::size_t line_end = text.find(kLineEnd, line_begin);
    const std::size_t end = line_end == std::string_view::npos ? text.size() : line_end;
    // The line without a CR LF is where Append resumes. After a final CR LF it is an empty line
    // with a row of its own.
    if (line_end == std::string_view::npos) {
      last_line_begin_ = line_begin;
      last_line_row_ = rows_.size();
    }
    std::size_t at = line_begin;
    // The body runs once even for an empty line, which still takes up a row.
    do {
      const RowBreak row = FirstRowOf(text.substr(at, end - at), width);
      // Offsets from FirstRowOf count from at. At width 4, "one two" gives the rows 0 to 3 and 4
      // to 7; the space between belongs to neither.
      rows_.push_back({at, at + row.shown});
      at += row.next;
    } while (at < end);
    if (line_end == std::string_view::npos) return;
    line_begin = line_end + kLineEnd.size();
  }
}

void TextBox::ShowCaret() {
  const long caret_row = total_rows() - 1;
  const long rows = visible_rows();
  if (caret_row < top_row_) top_row_ = caret_row;
  // With 10 rows in view and the caret on row 24, the top becomes 15, which puts the caret on the
  // last visible row.
  if (caret_row >= top_row_ + rows) top_row_ = caret_row - rows + 1;
  top_row_ = std::max(0L, top_row_);
}

void TextBox::Clear() {
  text_.clear();
  LayOutFrom(0, 0);
  top_row_ = 0;
  Changed(Urgency::kSoon);
}

void TextBox::Append(std::string_view text) {
  if (text.empty()) return;
  text_.append(text);
  // The last line may go on, or end (a CR at its end may pair with an LF
  // at the start of the new text).
  LayOutFrom(last_line_begin_, last_line_row_);
  ShowCaret();
  Changed(Urgency::kSoon);
}

void TextBox::KeepTail(std::size_t count) {
  if (text_.size() <= count) return;
  text_.erase(0, text_.size() - count);
  // Cutting the front shifts every offset, so all rows are laid out again. The cut counts bytes
  // and may fall inside a line.
  LayOutFrom(0, 0);
  top_row_ = 0;
  ShowCaret();
  Changed(Urgency::kSoon);
}

void TextBox::ScrollTo(long row) {
  const long last_top = std::max(0L, total_rows() - visible_rows());
  // Callers may pass rows out of range: Up at the top asks for -1, and End asks for total_rows.
  const long top = std::clamp(row, 0L, last_top);
  if (top == top_row_) return;
  top_row_ = top;
  Changed();
}

void TextBox::Draw(const Canvas& canvas, bool focused) const {
  const TextColours colours = this->colours();
  canvas.Fill(colours);
  canvas.Frame(colours, focused ? FrameStyle::kFocused : FrameStyle::kSingle);
  const int width = text_width();
  const Canvas inside = canvas.Part({1, 1, visible_rows(), width});
  const long total = total_rows();
  for (int r = 0; r < visible_rows(); ++r) {
    const long row = top_row_ + r;
    if (row >= total) break;
    const Row& shown = rows_[static_cast<std::size_t>(row)];
    if (shown.begin < shown.end) {
      inside.Text(r, 0, std::string_view(text_).substr(shown.begin, shown.end - shown.begin), colours);
    }
  }
  canvas.ScrollThumb(canvas.cols() - 1, 1, canvas.rows() - 2, top_row_, visible_rows(), total, colours);
}

bool TextBox::OnKey(const InputEvent& key) {
  if (key.kind != InputEvent::Kind::kKey) return false;
  // One row of the old view stays in sight: 10 visible rows page by 9. The minimum of 1 keeps
  // paging alive in a very low box.
  const long page = std::max(1, visible_rows() - 1);
  switch (key.key) {
    case Key::kUp: ScrollTo(top_row_ - 1); return true;
    case Key::kDown: ScrollTo(top_row_ + 1); return true;
    case Key::kPageUp: ScrollTo(top_row_ - page); return true;
    case Key::kPageDown: ScrollTo(top_row_ + page); return true;
    case Key::kHome: ScrollTo(0); return true;
    case Key::kEnd: ScrollTo(total_rows()); return true;
    default: return false;
  }
}

void TextBox::OnMouse(const MouseEvent& mouse) {
  if (mouse.action == MouseAction::kWheelUp) ScrollTo(top_row_ - kWheelRows);
  if (mouse.action == MouseAction::kWheelDown) ScrollTo(top_row_ + kWheelRows);
}

}  // namespace xav::forms
