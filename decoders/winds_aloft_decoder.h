#pragma once
#include <string_view>

#include "decoders/decoder_services.h"

namespace xav {

// Decodes one winds-aloft (FD) line, followed by CR LF, into its section of
// 1_XAV.DAT. Failures are thrown (DecodeReport reports them).
void DecodeWindsAloft(DecoderServices& services, const ReportKind& kind, std::string_view line);

}  // namespace xav
