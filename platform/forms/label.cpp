/*
 * Draws a caption in rows as wide as the canvas, cut by bytes without regard to words.
 */
#include "platform/forms/label.h"

namespace xav::forms {

void Label::SetCaption(std::string_view caption) {
  if (caption == caption_) return;
  caption_ = std::string(caption);
  Changed();
}

void Label::Draw(const Canvas& canvas, bool) const {
  canvas.Fill(colours());
  if (canvas.cols() <= 0) return;
  const auto width = static_cast<std::size_t>(canvas.cols());
  const std::string_view caption = caption_;
  for (int row = 0; row < canvas.rows(); ++row) {
    const std::size_t start = static_cast<std::size_t>(row) * width;
    // At width 10, 25 bytes start rows at 0, 10 and 20; later rows stay blank.
    if (start >= caption.size()) break;
    canvas.Text(row, 0, caption.substr(start, width), colours());
  }
}

}  // namespace xav::forms
