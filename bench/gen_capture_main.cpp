// xavcis-gen-capture SIZE: writes a synthetic capture to standard output.
#include <cstdio>
#include <iostream>

#include "bench/capture_generator.h"

// Parses the single argument into a capture size and streams the generated pieces to standard
// output, exiting with 2 on bad usage.
int main(int argc, char** argv) {
  const auto size = argc == 2 ? xav::bench::ParseCaptureSize(argv[1]) : std::nullopt;
  if (!size) {
    std::cerr << "usage: xavcis-gen-capture one|typical|full|worst|worst-complete|chatter|chatter-1g"
                 " > CAPTURE.LOG\n";
    return 2;
  }
  bool written = true;
  xav::bench::WriteCapture(*size, [&](std::string_view piece) {
    // Once a write falls short, written stays false and later pieces are skipped.
    written = written && std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
  });
  // Buffered output can still fail here, so the flush decides the status too.
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}
