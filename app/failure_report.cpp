#include "app/failure_report.h"

#include "text/failure.h"

namespace xav {
namespace {

int NumberOf(const std::exception& caught) {
  try {
    return FailureNumberOf(caught);
  } catch (...) {
    return failure_number::kDeviceIoError;
  }
}

}  // namespace

std::string FailureReport(const std::exception& caught, std::string_view while_doing) {
  const int number = NumberOf(caught);
  std::string text(FailureName(number));
  text += " (error " + std::to_string(number) + ")\r\n";
  text += "while ";
  text += while_doing;
  text += ".\r\n";
  return text;
}

}  // namespace xav
