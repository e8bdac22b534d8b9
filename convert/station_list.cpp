/*
 * Keeps identifiers in the order they come, repeats included, and throws before a 101st would be
 * stored.
 */
#include "convert/station_list.h"

#include "failure/failure.h"

namespace xav {

void StationList::Add(std::string_view identifier) {
  if (static_cast<long>(identifiers_.size()) >= kStationListCapacity) {
    throw Failure(failure_number::kSubscriptOutOfRange, "more than 100 observations");
  }
  identifiers_.emplace_back(identifier);
}

}  // namespace xav
