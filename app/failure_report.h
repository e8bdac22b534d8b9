#pragma once
// The text of a box that reports a failure no handler of its own covers
// (loading, viewing or printing a file): the failure by name and number,
// and what was being done.
#include <exception>
#include <string>
#include <string_view>

#include "failure/failure.h"

namespace xav {

// "Device I/O error (error 57)" CR LF "while printing CAPTURE.LOG." CR LF.
std::string FailureReport(const Failure& failure, std::string_view while_doing);

// The same for an exception caught as a std::exception: one that names no
// failure counts as a device I/O error, so that it cannot end the program
// over a view or a print.
std::string FailureReport(const std::exception& caught, std::string_view while_doing);

}  // namespace xav
