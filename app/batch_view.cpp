/*
 * Keeps the text box's contents in memory while message boxes, beeps and failure details go
 * straight out through the two sinks given at construction. The free functions prepare text for
 * printing and turn a conversion's result into an exit status.
 */
#include "app/batch_view.h"

namespace xav {

std::string WithNewlines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR stays, even at the very end:
    // "a\r\nb\r" gives "a\nb\r".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

int BatchExitStatus(const ConversionResult& result) {
  switch (result.outcome) {
    case ConversionResult::Outcome::kFailed: return 1;
    case ConversionResult::Outcome::kLineLimit: return 3;
    case ConversionResult::Outcome::kBusy: return 5;
    case ConversionResult::Outcome::kCompleted: break;
  }
  // Decoder failures count only for a completed conversion; a failed one with two of them still
  // gives 1.
  return result.decoder_failures > 0 ? 4 : 0;
}

void BatchView::KeepTextTail(std::size_t count) {
  // Without the test, a text shorter than count would make the unsigned subtraction wrap around.
  if (text_.size() > count) text_.erase(0, text_.size() - count);
}

void BatchView::Beep() { errors_("(beep)\n"); }

void BatchView::ShowMessageBox(std::string_view title, std::string_view text) {
  std::string box = "== ";
  box.append(title).append("\n").append(WithNewlines(text));
  if (box.back() != '\n') box += '\n';
  box += "==\n";
  errors_(box);
}

void BatchView::ShowFailureBox(std::string_view title, std::string_view text, const Failure& failure) {
  ShowMessageBox(title, text);
  if (show_detail_) show_detail_(failure.Detail());
}

void BatchView::ConvertingUnguarded(std::string_view why) {
  if (show_detail_) show_detail_(std::string(why) + "; converting without the guard against a second conversion");
}

}  // namespace xav
