#pragma once
// The one place where operating-system error codes become the classic
// failure numbers that the message boxes show.
#include <string_view>

namespace xav {

int FailureNumberFromErrno(int error_code);

// Throws the Failure for error_code: the system's words for it as the
// reason, what was attempted on which file as its place.
[[noreturn]] void ThrowErrnoFailure(int error_code, std::string_view action, std::string_view name);

}  // namespace xav
