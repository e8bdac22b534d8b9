#pragma once
// The failure box that the conversion and every decoder share.
#include <functional>
#include <string>
#include <string_view>

#include "decoders/decoder_services.h"

namespace xav {

inline constexpr std::string_view kRecoverableErrorTitle = " XAVCIS ERROR - RECOVERABLE ";

// The six lines of a decoder's failure box, each ended by CR LF; code is
// "DOSA", "DOFT" or "DOFD", subject what the user should check
// ("SURFACE OBSERVATIONS").
std::string DecodingFailureText(std::string_view code, int number, std::string_view subject,
                                std::string_view capture_file_name);

// Runs one decoding. A failure inside it ends that decoding at once: the
// lines already written stay, the failure box is shown, and the caller goes
// on as after a normal end.
void RunDecoding(DecoderServices& services, std::string_view code, std::string_view subject,
                 const std::function<void()>& decode);

}  // namespace xav
