// --help, -h and --version: when the command line is one of them, and when
// it still names a capture; the answers of both programs as processes,
// without a terminal.
#include "app/help_and_version.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/posix_file_system.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"
#include "xavcis/version.h"

namespace xav {
namespace {

namespace fs = std::filesystem;

// The same option can give two answers: -h asks for help in an empty directory, but names a
// capture where a file called -h exists. In the rows that expect std::nullopt the line is left to
// be taken as a capture's name.
TEST(HelpAndVersion, TheWholeLineIsTheOptionAndNoCaptureHasItsName) {
  using enum InformationRequest;
  struct Case {
    std::vector<const char*> arguments;
    const char* existing;  // a file made first, or nullptr
    std::optional<InformationRequest> request;
  } cases[] = {
      {{"--help"}, nullptr, kHelp},
      {{"-h"}, nullptr, kHelp},
      {{"--version"}, nullptr, kVersion},
      {{"  --version"}, nullptr, kVersion},  // leading spaces go, as for a capture
      {{"--HELP"}, nullptr, std::nullopt},   // options are lower case
      {{"-H"}, nullptr, std::nullopt},
      {{"--help "}, nullptr, std::nullopt},
      {{"--help", "capture.log"}, nullptr, std::nullopt},
      {{"--version"}, "--VERSION", std::nullopt},  // the capture as the rule spells it
      {{"-h"}, "-h", std::nullopt},                // found without regard to case
      {{"--help"}, "other.log", kHelp},
  };
  for (const auto& c : cases) {
    // Each row gets a fresh directory. Otherwise the file --VERSION or -h made for one row would
    // still be there for the next, and turn its option into a capture's name.
    test::ScratchDirectory dir;
    if (c.existing) test::WriteFile(c.existing, "");
    std::vector<const char*> argv{"xavcis"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    PosixFileSystem files;
    EXPECT_EQ(InformationRequestOf(static_cast<int>(argv.size()), argv.data(), files), c.request)
        << c.arguments.front() << " with " << (c.existing ? c.existing : "no file");
  }
}

TEST(HelpAndVersion, BothProgramsAnswerOnStandardOutputWithoutATerminal) {
  for (const std::string program : {"xavcis", "xavcis-convert"}) {
    const std::string command = test::ShellQuoted(test::BuiltProgram("app/" + program));
    for (const std::string option : {"--help", "-h", "--version"}) {
      test::ScratchDirectory dir;  // no XAV.CNF, no capture: nothing else is looked at
      // The window refuses TERM=dumb with status 3, so status 0 from xavcis shows that the option
      // is answered before the terminal is judged.
      const test::ProgramRun run = test::RunProgram("TERM=dumb " + command + " " + option);
      EXPECT_EQ(run.exit_status, 0) << program << " " << option;
      EXPECT_EQ(run.err, "") << program << " " << option;
      if (option == "--version") {
        // The using enum in the test above ends with that test, so kVersion here is the version
        // string and not the InformationRequest of the same name.
        EXPECT_EQ(run.out, program + " " + std::string(kVersion) + "\n");
      } else {
        EXPECT_TRUE(run.out.starts_with("Usage: " + program + " CAPTURE\n")) << run.out;
        EXPECT_NE(run.out.find("See " + program + "(1)"), std::string::npos) << run.out;
      }
      // An answer leaves nothing behind in the current directory, neither a report nor any other
      // file.
      EXPECT_TRUE(fs::is_empty(dir.path())) << program << " " << option;
    }
  }
}

// On Linux a write to /dev/full fails with ENOSPC, whose text is the "No space left on device"
// expected below. Both programs word the message alike but end with their own status, 1 for xavcis
// and 6 for xavcis-convert.
TEST(HelpAndVersion, AnAnswerThatCannotBeWrittenIsAnError) {
  struct Case {
    std::string program;
    int exit_status;
  } cases[] = {{"xavcis", 1}, {"xavcis-convert", 6}};
  for (const auto& c : cases) {
    test::ScratchDirectory dir;
    // Only standard output is redirected, so the message on standard error can still be read.
    const test::ProgramRun run =
        test::RunProgram(test::ShellQuoted(test::BuiltProgram("app/" + c.program)) + " --version >/dev/full");
    EXPECT_EQ(run.exit_status, c.exit_status) << c.program;
    EXPECT_EQ(run.err, c.program + ": write error on standard output: No space left on device\n");
  }
}

// The rule from the table, seen from outside: the fixture's capture is copied to a file called
// --help, so the option gives way and the conversion runs.
TEST(HelpAndVersion, ACaptureNamedLikeAnOptionIsConverted) {
  test::ScratchDirectory dir;
  const fs::path fixture = test::SourcePath("tests/convert/fixtures/basic");
  fs::copy(fixture / "CAPTURE.LOG", "--help");
  fs::copy(fixture / "XAV.CNF", "XAV.CNF");
  // The clock is held at one moment in UTC, so that the output can be compared byte for byte with
  // the stored one.
  const test::ProgramRun run =
      test::RunProgram("TZ=UTC faketime -f '2026-12-22 14:35:10' " +
                       test::ShellQuoted(test::BuiltProgram("app/xavcis-convert")) + " --help");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, test::ReadFile(fixture / "expected/stdout.txt"));
  // The report names the capture in capitals, as --HELP, though the file on disk is --help.
  EXPECT_NE(test::ReadFile("1_XAV.DAT").find("XAV - Temporary decoded report for: --HELP\r\n"), std::string::npos);
}

}  // namespace
}  // namespace xav
