// xavcis-gen-capture SIZE: writes a synthetic capture to standard output.
#include <cstdio>
#include <iostream>

#include "bench/capture_generator.h"

int main(int argc, char** argv) {
  const auto size = argc == 2 ? xav::bench::ParseCaptureSize(argv[1]) : std::nullopt;
  if (!size) {
    std::cerr << "usage: xavcis-gen-capture typical|full|worst|worst-complete > CAPTURE.LOG\n";
    return 2;
  }
  const std::string capture = xav::bench::GenerateCapture(*size);
  std::fwrite(capture.data(), 1, capture.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
