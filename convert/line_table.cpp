/*
 * Fills the table under two limits, both checked before anything changes.
 */
#include "convert/line_table.h"

#include <utility>

namespace xav {

LineLimitReached::LineLimitReached()
    : Failure(failure_number::kSubscriptOutOfRange, "the line table holds 3999 lines") {}

void LineTable::Store(std::string text) {
  if (static_cast<long>(entries_.size()) + 1 > kLineTableCapacity) throw LineLimitReached();
  // stored_text_ never exceeds kStringSpace, so this subtraction cannot wrap.
  if (text.size() > kStringSpace - stored_text_) {
    throw Failure(failure_number::kOutOfStringSpace, "stored lines beyond 64 MiB");
  }
  // Counted first, since the move below may empty text.
  stored_text_ += text.size();
  entries_.push_back({std::move(text), capture_line_});
}

}  // namespace xav
