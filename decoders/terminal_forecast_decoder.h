#pragma once
#include <string>

#include "decoders/decoder_services.h"

namespace xav {

// Decodes one terminal forecast (FT) line, followed by CR LF, into its section
// of 1_XAV.DAT. Catches and reports its own failures; always returns.
void DecodeTerminalForecast(DecoderServices& services, const std::string& line);

}  // namespace xav
