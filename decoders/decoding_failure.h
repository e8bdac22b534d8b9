#pragma once
// The failure box that the conversion and every decoder share.
#include <string>
#include <string_view>

#include "decoders/report_kind.h"

namespace xav {

inline constexpr std::string_view kRecoverableErrorTitle = " XAVCIS ERROR - RECOVERABLE ";

// The six lines of a decoder's failure box, each ended by CR LF: the
// kind's reference code with the failure's number, and its subject in the
// capture file.
std::string DecodingFailureText(const ReportKind& kind, int number, std::string_view capture_file_name);

}  // namespace xav
