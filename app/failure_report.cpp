#include "app/failure_report.h"

#include "failure/failure.h"

namespace xav {
std::string FailureReport(const std::exception& caught, std::string_view while_doing) {
  const int number = FailureOf(caught).number();
  std::string text(FailureName(number));
  text += " (error " + std::to_string(number) + ")\r\n";
  text += "while ";
  text += while_doing;
  text += ".\r\n";
  return text;
}

}  // namespace xav
