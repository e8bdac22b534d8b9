#include "app/batch_view.h"

namespace xav {

std::string WithNewlines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

convert_exit::Status BatchExitStatus(const ConversionResult& result) {
  switch (result.outcome) {
    case ConversionOutcome::kFailed: return convert_exit::kNotConverted;
    case ConversionOutcome::kLineLimit: return convert_exit::kLineLimit;
    case ConversionOutcome::kBusy: return convert_exit::kBusy;
    case ConversionOutcome::kCompleted: break;
  }
  return result.decoder_failures > 0 ? convert_exit::kDecoderFailure : convert_exit::kConverted;
}

void BatchView::MessageShown(const Message& message) {
  std::string box = message.beep ? "(beep)\n== " : "== ";
  box.append(message.title).append("\n").append(WithNewlines(message.text));
  if (box.back() != '\n') box += '\n';
  box += "==\n";
  errors_(box);
  if (message.failure && show_detail_) show_detail_(message.failure->Detail());
}

void BatchView::ConvertingUnguarded(std::string_view why) {
  if (show_detail_) show_detail_(std::string(why) + "; converting without the guard against a second conversion");
}

}  // namespace xav
