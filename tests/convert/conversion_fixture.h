#pragma once
// What a conversion meets in a test: the real file system, a fixed clock
// (12-22-2026 14:35:10), a seeded generator, a recording view, the
// capture's name and a configuration five hours from UTC.
#include <memory>
#include <string>

#include "convert/configuration.h"
#include "convert/context.h"
#include "convert/conversion_driver.h"
#include "platform/posix_file_system.h"
#include "platform/seeded_random.h"
#include "tests/doubles/fixed_clock.h"
#include "tests/doubles/recording_view.h"
#include "tests/support/scratch_directory.h"

namespace xav::test {

// The set-up in the working directory as it stands; the view records what
// the conversion shows, and what the window's handlers show (the
// robustness tests' Load and Convert).
struct ConversionSetUp {
  ConversionServices services() { return services(files); }
  // The same world seen through another file system (a faulty one over files).
  ConversionServices services(FileSystem& through) { return {through, clock, random, view}; }

  // A whole conversion, as the Convert button runs it.
  ConversionResult ConvertCapture() { return ConvertCapture(files); }
  ConversionResult ConvertCapture(FileSystem& through) {
    return xav::ConvertCapture(services(through), capture, configuration);
  }

  // A conversion's context, for running its parts one by one.
  ConversionContext& context() {
    if (!context_) context_ = std::make_unique<ConversionContext>(services(), capture, configuration);
    return *context_;
  }

  PosixFileSystem files;
  FixedClock clock;  // 12-22-2026 14:35:10
  SeededRandom random;
  RecordingView view;
  std::string capture = "CAPTURE.LOG";
  Configuration configuration{"2", "1"};  // five hours to UTC

 private:
  std::unique_ptr<ConversionContext> context_;
};

// The set-up in a fresh scratch directory of its own.
struct ConversionFixture : ConversionSetUp {
  ScratchDirectory directory;
};

}  // namespace xav::test
