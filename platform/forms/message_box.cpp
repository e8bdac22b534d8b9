/*
 * Sizes, draws and dismisses a message box centred on the screen. The constructor splits the text
 * into lines once, while LayOut works out the placement and the wrapped rows anew for each screen
 * size. Draw and Dismisses both go through LayOut, so a click is tested against the button as
 * drawn, provided both get the same size. A Layout's rows are views into title_ and lines_ and
 * must not outlive the box.
 */
#include "platform/forms/message_box.h"

#include <algorithm>

#include "platform/forms/appearance.h"
#include "platform/forms/word_wrap.h"

namespace xav::forms {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kOkCaption = "  OK  ";
constexpr TextColours kBoxColours{palette::kWhite, palette::kBlack};
constexpr int kMargin = 2;       // frame and one blank column on either side of the text
constexpr int kTitleMargin = 1;  // the title keeps one blank cell from either edge
constexpr std::size_t kWidestText = 1000;

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find(kLineEnd);
    lines.emplace_back(text.substr(0, end));
    // The loop ends on empty text, so a final CR LF adds no empty line, whereas two in a row
    // within the text do give one.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

void AppendRows(std::vector<std::string_view>& rows, std::string_view line, int width) {
  for (const std::string_view row : WrapLine(line, static_cast<std::size_t>(std::max(1, width)))) {
    rows.push_back(row);
  }
}

}  // namespace

MessageBox::MessageBox(std::string_view title, std::string_view text) : title_(title), lines_(SplitLines(text)) {}

MessageBox::Layout MessageBox::LayOut(int screen_rows, int screen_cols) const {
  std::size_t widest = std::max(title_.size() + 2, kOkCaption.size() + 2);
  for (const std::string& line : lines_) widest = std::max(widest, line.size());
  // The cap comes before the cast, which keeps the sum within int: at most 1004 columns. The lower
  // limit of 1 covers a screen without columns. The button alone asks for 6 + 2 + 4 = 12.
  const int cols = std::max(1, std::min(static_cast<int>(std::min(widest, kWidestText)) + 2 * kMargin, screen_cols));

  Layout layout;
  AppendRows(layout.title_rows, title_, cols - 2 * kTitleMargin);
  for (const std::string& line : lines_) AppendRows(layout.text_rows, line, cols - 2 * kMargin);
  // The title bar, a blank row, the text, a blank row, the button, the frame.
  const int rows = static_cast<int>(layout.title_rows.size() + layout.text_rows.size()) + 4;
  layout.placement = {std::max(0, (screen_rows - rows) / 2), std::max(0, (screen_cols - cols) / 2), rows, cols};
  const auto ok_width = static_cast<int>(kOkCaption.size());
  // Relative to the box, not the screen. One title row and two text rows make 7 rows: text on 2
  // and 3, the button on 5, the bottom edge on 6.
  layout.ok = {rows - 2, (cols - ok_width) / 2, 1, ok_width};
  return layout;
}

void MessageBox::Draw(const Canvas& screen, const Appearance& appearance) const {
  const Layout layout = LayOut(screen.rows(), screen.cols());
  const Canvas box = screen.Part(layout.placement);
  box.Fill(kBoxColours);
  box.Frame(kBoxColours, FrameStyle::kSingle);

  const TextColours title{appearance.title_bar_background, palette::kBrightWhite};
  const auto title_rows = static_cast<int>(layout.title_rows.size());
  // Filled after the frame, so the title covers the top edge, and the sides too when it wraps to
  // several rows.
  box.Part({0, 0, title_rows, box.cols()}).Fill(title);
  for (int i = 0; i < title_rows; ++i) {
    const std::string_view row = layout.title_rows[static_cast<std::size_t>(i)];
    box.Text(i, (box.cols() - static_cast<int>(row.size())) / 2, row, title);
  }

  const int first_text_row = title_rows + 1;
  for (std::size_t i = 0; i < layout.text_rows.size(); ++i) {
    box.Text(first_text_row + static_cast<int>(i), kMargin, layout.text_rows[i], kBoxColours, box.cols() - 2 * kMargin);
  }
  box.Text(layout.ok.row, layout.ok.col, kOkCaption, Reversed(kBoxColours));
}

bool MessageBox::Dismisses(const InputEvent& event, int screen_rows, int screen_cols) const {
  switch (event.kind) {
    case InputEvent::Kind::kKey:
      return event.key == Key::kEnter || event.key == Key::kEscape ||
             (event.key == Key::kCharacter && event.character == ' ');
    case InputEvent::Kind::kMouse: {
      const MouseAction action = event.mouse.action;
      // A press alone does not dismiss the box; the release or click that follows does.
      if (action != MouseAction::kClick && action != MouseAction::kDoubleClick && action != MouseAction::kRelease) {
        return false;
      }
      const Layout layout = LayOut(screen_rows, screen_cols);
      // The mouse comes in screen cells, so the box's corner is subtracted to match layout.ok.
      return layout.ok.Contains(event.mouse.row - layout.placement.row, event.mouse.col - layout.placement.col);
    }
    default: return false;  // Alt+letter and the rest are swallowed here
  }
}

}  // namespace xav::forms
