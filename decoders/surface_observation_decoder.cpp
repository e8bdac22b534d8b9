// PLACEHOLDER until the decoder lands.
#include "decoders/surface_observation_decoder.h"

namespace xav {

void DecodeSA(DecoderServices& services, const std::string& line) {
  services.AppendReportLine("\r\n");
  (void)line;
}

}  // namespace xav
