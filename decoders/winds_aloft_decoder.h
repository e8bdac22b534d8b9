#pragma once
#include <string>

#include "decoders/decoder_services.h"

namespace xav {

// Decodes one winds-aloft (FD) line, followed by CR LF, into its section
// of 1_XAV.DAT. Catches and reports its own failures; always returns.
void DecodeWindsAloft(DecoderServices& services, const std::string& line);

}  // namespace xav
