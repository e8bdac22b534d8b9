#include "platform/forms/message_box.h"

#include <algorithm>

#include "platform/forms/desktop.h"

namespace xav::forms {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kOkCaption = "  OK  ";
constexpr TextColours kBoxColours{palette::kWhite, palette::kBlack};
constexpr int kMargin = 2;  // frame and one blank column on either side

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find(kLineEnd);
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

}  // namespace

MessageBox::MessageBox(std::string_view title, std::string_view text) : title_(title), lines_(SplitLines(text)) {}

// Title bar, a blank row, the lines, a blank row, the button, the frame.
int MessageBox::rows() const { return static_cast<int>(lines_.size()) + 5; }

int MessageBox::cols() const {
  std::size_t widest = std::max(title_.size() + 2, kOkCaption.size() + 2);
  for (const std::string& line : lines_) widest = std::max(widest, line.size());
  return static_cast<int>(std::min<std::size_t>(widest, 1000)) + 2 * kMargin;
}

Rect MessageBox::Placement(int screen_rows, int screen_cols) const {
  return {std::max(0, (screen_rows - rows()) / 2), std::max(0, (screen_cols - cols()) / 2), rows(), cols()};
}

Rect MessageBox::OkButton() const {
  const auto width = static_cast<int>(kOkCaption.size());
  return {rows() - 2, (cols() - width) / 2, 1, width};
}

void MessageBox::Draw(const Canvas& screen, const Appearance& appearance) const {
  const Canvas box = screen.Part(Placement(screen.rows(), screen.cols()));
  box.Fill(kBoxColours);
  box.Frame(kBoxColours, FrameStyle::kSingle);

  const TextColours title{appearance.title_bar_background, palette::kBrightWhite};
  const Canvas bar = box.Part({0, 0, 1, box.cols()});
  bar.Fill(title);
  const int title_length = std::min(static_cast<int>(title_.size()), box.cols());
  bar.Text(0, (box.cols() - title_length) / 2, title_, title, title_length);

  for (std::size_t i = 0; i < lines_.size(); ++i) {
    box.Text(2 + static_cast<int>(i), kMargin, lines_[i], kBoxColours, box.cols() - 2 * kMargin);
  }
  const Rect ok = OkButton();
  box.Text(ok.row, ok.col, kOkCaption, Reversed(kBoxColours));
}

bool MessageBox::Dismisses(const InputEvent& event, int screen_rows, int screen_cols) const {
  switch (event.kind) {
    case InputEvent::Kind::kKey:
      return event.key == Key::kEnter || event.key == Key::kEscape ||
             (event.key == Key::kCharacter && event.character == ' ');
    case InputEvent::Kind::kMouse: {
      const MouseAction action = event.mouse.action;
      if (action != MouseAction::kClick && action != MouseAction::kDoubleClick && action != MouseAction::kRelease) {
        return false;
      }
      const Rect placement = Placement(screen_rows, screen_cols);
      const Rect ok = OkButton();
      return ok.Contains(event.mouse.row - placement.row, event.mouse.col - placement.col);
    }
    default:
      return false;  // Alt+letter and the rest are swallowed here
  }
}

}  // namespace xav::forms
