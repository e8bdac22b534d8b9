// ReadConfiguration over an arbitrary XAV.CNF, read through the real file
// system. A file that ends inside a group of 14 items is "Input past end of
// file" (62); nothing else may go wrong, and the offset stays 4 to 8 hours.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "convert/configuration.h"
#include "failure/failure.h"
#include "fuzz/fuzz_support.h"
#include "platform/posix_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace xav;
  fuzz::EnterWorkDirectory();
  {
    std::ofstream out("XAV.CNF", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzz::Require(static_cast<bool>(out), "cannot write XAV.CNF");
  }
  PosixFileSystem files;
  try {
    const Configuration configuration = ReadConfiguration(files);
    const int hours = UtcOffsetHours(configuration);
    fuzz::Require(hours >= 4 && hours <= 8, "an offset outside 4 to 8 hours");
  } catch (const Failure& failure) {
    fuzz::Require(failure.number() == failure_number::kInputPastEndOfFile,
                  std::string("unexpected failure: ") + failure.what());
  }
  return 0;
}
