// DecodeTerminalForecast on an arbitrary line.
#include "decoders/terminal_forecast_decoder.h"
#include "fuzz/decoder_fuzz.h"

// libFuzzer calls this once for each input; a broken promise aborts the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return xav::fuzz::FuzzDecoder(xav::DecodeTerminalForecast, "DOFT", data, size);
}
