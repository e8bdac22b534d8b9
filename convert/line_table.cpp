#include "convert/line_table.h"

#include <utility>

#include "convert/echo.h"

namespace xav {

LineLimitReached::LineLimitReached()
    : Failure(failure_number::kSubscriptOutOfRange, "the line table holds 3999 lines") {}

LineTable::LineTable(ConversionView& view) : view_(view) {}

void LineTable::Store(std::string text) {
  if (static_cast<long>(entries_.size()) + 1 > kLineTableCapacity) throw LineLimitReached();
  if (text.size() > kStringSpace - stored_text_) {
    throw Failure(failure_number::kOutOfStringSpace, "stored lines beyond 64 MiB");
  }
  stored_text_ += text.size();
  entries_.push_back({std::move(text), capture_line_});
  if (!entries_.back().text.empty()) AppendEcho(view_, entries_.back().text);
}

}  // namespace xav
