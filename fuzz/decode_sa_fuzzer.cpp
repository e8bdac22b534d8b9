// DecodeSA on an arbitrary line.
#include "decoders/surface_observation_decoder.h"
#include "fuzz/decoder_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return xav::fuzz::FuzzDecoder(xav::DecodeSA, "DOSA", data, size);
}
