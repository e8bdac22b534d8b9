// PLACEHOLDER until the decoder lands.
#include "decoders/winds_aloft_decoder.h"

namespace xav {

void DecodeWindsAloft(DecoderServices& services, const std::string& line) {
  services.AppendReportLine("\r\n");
  (void)line;
}

}  // namespace xav
