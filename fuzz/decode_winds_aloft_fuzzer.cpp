// DecodeWindsAloft on an arbitrary line.
#include "decoders/report_kinds.h"
#include "fuzz/decoder_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return xav::fuzz::FuzzDecoder(xav::ReportKindOf("FD"), data, size);
}
