#pragma once
#include <string_view>

#include "decoders/decoder_services.h"

namespace xav {

// Decodes the sky condition of one terminal forecast (FT) line, followed by
// CR LF, into its section of 1_XAV.DAT. Failures are thrown (DecodeReport
// reports them).
void DecodeTerminalForecast(DecoderServices& services, const ReportKind& kind, std::string_view line);

}  // namespace xav
