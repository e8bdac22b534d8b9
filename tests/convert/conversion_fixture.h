#pragma once
// A conversion context over the real file system in a scratch directory,
// with a fixed clock and a recording view.
#include <memory>
#include <string>

#include "convert/configuration.h"
#include "convert/context.h"
#include "platform/posix_file_system.h"
#include "platform/random_source.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/recording_conversion_view.h"
#include "tests/support/scratch_directory.h"

namespace xav::test {

struct ConversionFixture {
  ConversionFixture() = default;

  ConversionServices services() { return {files, clock, random, view}; }
  ConversionContext& context() {
    if (!context_) {
      context_ = std::make_unique<ConversionContext>(services(), capture, configuration);
    }
    return *context_;
  }

  ScratchDirectory directory;
  PosixFileSystem files;
  FixedClock clock;  // 12-22-2026 14:35:10
  SeededRandom random;
  RecordingConversionView view;
  std::string capture = "CAPTURE.LOG";
  Configuration configuration{"2", "1"};  // five hours to UTC

 private:
  std::unique_ptr<ConversionContext> context_;
};

}  // namespace xav::test
