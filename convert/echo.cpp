/*
 * Appends echoed text, then trims: 4096 characters stay, 4097 become 2048.
 */
#include "convert/echo.h"

namespace xav {

void AppendEcho(ConversionView& view, std::string_view text) {
  view.AppendText(text);
  if (view.TextLength() > kEchoLimit) view.KeepTextTail(kEchoKeep);
}

}  // namespace xav
