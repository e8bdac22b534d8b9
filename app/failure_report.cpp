/*
 * Builds the two-line text of a failure box from the failure's number and the action under way; a
 * general exception is first turned into a Failure and then takes the same path.
 */
#include "app/failure_report.h"

#include "text/dos_text.h"

namespace xav {

std::string FailureReport(const Failure& failure, std::string_view while_doing) {
  const int number = failure.number();
  return DosText()
      .Line({FailureName(number), " (error ", std::to_string(number), ")"})
      .Line({"while ", while_doing, "."})
      .text();
}

std::string FailureReport(const std::exception& caught, std::string_view while_doing) {
  return FailureReport(FailureOf(caught), while_doing);
}

}  // namespace xav
