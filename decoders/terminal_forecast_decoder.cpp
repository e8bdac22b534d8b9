// PLACEHOLDER until the decoder lands.
#include "decoders/terminal_forecast_decoder.h"

namespace xav {

void DecodeTerminalForecast(DecoderServices& services, const std::string& line) {
  services.AppendReportLine("\r\n");
  (void)line;
}

}  // namespace xav
