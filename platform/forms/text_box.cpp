#include "platform/forms/text_box.h"

#include <algorithm>

namespace xav::forms {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr long kWheelRows = 3;

}  // namespace

TextBox::TextBox(Rect bounds, TextColours colours, std::string_view text)
    : Control(bounds, colours), text_(text) {
  Reindex();
}

int TextBox::visible_rows() const { return std::max(0, bounds().rows - 2); }
// The right frame column carries the scroll bar.
int TextBox::text_width() const { return std::max(1, bounds().cols - 2); }

std::size_t TextBox::LineEnd(std::size_t line) const {
  return line + 1 < line_starts_.size() ? line_starts_[line + 1] - kLineEnd.size() : text_.size();
}

long TextBox::RowsOfLine(std::size_t line) const { return RowsOfLength(LineEnd(line) - line_starts_[line]); }

long TextBox::RowsOfLength(std::size_t length) const {
  const long width = text_width();
  return std::max(1L, (static_cast<long>(length) + width - 1) / width);
}

long TextBox::total_rows() const { return row_starts_.back() + RowsOfLine(line_starts_.size() - 1); }

void TextBox::IndexFrom(std::size_t first_line, std::size_t scan_from) {
  line_starts_.resize(first_line + 1);
  row_starts_.resize(first_line + 1);
  std::size_t position = std::max(scan_from, line_starts_.back());
  while (true) {
    const std::size_t end = text_.find(kLineEnd, position);
    if (end == std::string::npos) break;
    row_starts_.push_back(row_starts_.back() + RowsOfLength(end - line_starts_.back()));
    line_starts_.push_back(end + kLineEnd.size());
    position = line_starts_.back();
  }
}

void TextBox::Reindex() {
  line_starts_.assign(1, 0);
  row_starts_.assign(1, 0);
  IndexFrom(0, 0);
}

void TextBox::ShowCaret() {
  const long caret_row = total_rows() - 1;
  const long rows = visible_rows();
  if (caret_row < top_row_) top_row_ = caret_row;
  if (caret_row >= top_row_ + rows) top_row_ = caret_row - rows + 1;
  top_row_ = std::max(0L, top_row_);
}

void TextBox::Clear() {
  text_.clear();
  Reindex();
  top_row_ = 0;
  Changed(Urgency::kSoon);
}

void TextBox::Append(std::string_view text) {
  if (text.empty()) return;
  const std::size_t old_size = text_.size();
  text_.append(text);
  // A CR at the old end may pair with an LF at the start of the new text.
  IndexFrom(line_starts_.size() - 1, old_size > 0 ? old_size - 1 : 0);
  ShowCaret();
  Changed(Urgency::kSoon);
}

void TextBox::KeepTail(std::size_t count) {
  if (text_.size() <= count) return;
  text_.erase(0, text_.size() - count);
  Reindex();
  top_row_ = 0;
  ShowCaret();
  Changed(Urgency::kSoon);
}

void TextBox::ScrollTo(long row) {
  const long last_top = std::max(0L, total_rows() - visible_rows());
  const long top = std::clamp(row, 0L, last_top);
  if (top == top_row_) return;
  top_row_ = top;
  Changed();
}

void TextBox::Draw(const Canvas& canvas, bool focused) const {
  const TextColours colours = this->colours();
  canvas.Fill(colours);
  canvas.Frame(colours, focused ? FrameStyle::kDouble : FrameStyle::kSingle);
  const int width = text_width();
  const Canvas inside = canvas.Part({1, 1, visible_rows(), width});
  const long total = total_rows();
  for (int r = 0; r < visible_rows(); ++r) {
    const long row = top_row_ + r;
    if (row >= total) break;
    const auto after = std::upper_bound(row_starts_.begin(), row_starts_.end(), row);
    const auto line = static_cast<std::size_t>(after - row_starts_.begin() - 1);
    const std::size_t start =
        line_starts_[line] + static_cast<std::size_t>(row - row_starts_[line]) * static_cast<std::size_t>(width);
    const std::size_t end = std::min(LineEnd(line), start + static_cast<std::size_t>(width));
    if (start < end) inside.Text(r, 0, std::string_view(text_).substr(start, end - start), colours);
  }
  canvas.ScrollThumb(canvas.cols() - 1, 1, canvas.rows() - 2, top_row_, visible_rows(), total, colours);
}

bool TextBox::OnKey(const InputEvent& key) {
  if (key.kind != InputEvent::Kind::kKey) return false;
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
