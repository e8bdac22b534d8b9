#pragma once
// The command line: the capture file's name, or a request for the usage.
#include <string>
#include <string_view>

namespace xav {

inline constexpr std::string_view kUsageTitle = "Skyvane MET Converter - USAGE";

// The rest of the command line after the program name (the arguments joined
// by single spaces, as a DOS command line carries them), leading spaces
// skipped, a to z capitalised, everything else as typed.
std::string CaptureNameFromArguments(int argc, const char* const* argv);

// An empty name or a lone "?" asks for the usage.
bool IsUsageRequest(std::string_view name);

std::string UsageText();

}  // namespace xav
