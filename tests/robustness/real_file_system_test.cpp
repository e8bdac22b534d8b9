// Failures of the real file system, each at its own phase: the capture gone
// after load (53), a station file that is a full device (61), and a report
// that an unprivileged user may neither delete nor rewrite (70).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/editor_controller.h"
#include "platform/posix_file_system.h"
#include "platform/random_source.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/recording_view.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;
using Outcome = ConversionResult::Outcome;

const fs::path kFixture = test::SourcePath("tests/convert/fixtures/basic");

std::string Dopar(int number) {
  return "A PRE-DECODING error occurred.\r\nReference error number = DOPAR " + std::to_string(number) +
         "\r\nCheck CAPTURE.LOG for blatant errors.\r\n";
}

struct Window {
  Window() : editor(view, {files, clock, random, {}}, "CAPTURE.LOG") {
    fs::copy(kFixture / "CAPTURE.LOG", "CAPTURE.LOG");
    fs::copy(kFixture / "XAV.CNF", "XAV.CNF");
  }
  PosixFileSystem files;
  test::FixedClock clock;
  SeededRandom random;
  test::RecordingView view;
  EditorController editor;
};

std::string ReportHeader() {
  const std::string report = ReadFile(kFixture / "expected/1_XAV.DAT");
  std::size_t at = 0;
  for (int line = 0; line < 8; ++line) at = report.find("\r\n", at) + 2;
  return report.substr(0, at);
}

TEST(RealFileSystemFailures, ACaptureDeletedAfterLoadIsDopar53) {
  test::ScratchDirectory dir;
  Window window;
  WriteFile("DCA-MET.DAT", "old\r\n");
  ASSERT_TRUE(window.editor.Load());
  fs::remove("CAPTURE.LOG");
  window.editor.ConvertClick();
  EXPECT_EQ(window.editor.last_conversion()->outcome, Outcome::kFailed);
  ASSERT_EQ(window.view.boxes.size(), 1u);
  EXPECT_EQ(window.view.boxes[0].text, Dopar(53));
  EXPECT_EQ(ReadFile("1_XAV.DAT"), ReportHeader());
  EXPECT_EQ(ReadFile("DCA-MET.DAT"), "old\r\n");
}

TEST(RealFileSystemFailures, AStationFileOnAFullDeviceIsDopar61) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::ScratchDirectory dir;
  Window window;
  fs::create_symlink("/dev/full", "DCA-MET.DAT");  // the first station of the list
  WriteFile("MSP-MET.DAT", "old\r\n");
  ASSERT_TRUE(window.editor.Load());
  window.editor.ConvertClick();
  EXPECT_EQ(window.editor.last_conversion()->outcome, Outcome::kFailed);
  ASSERT_EQ(window.view.boxes.size(), 1u);
  EXPECT_EQ(window.view.boxes[0].text, Dopar(61));
  // Failing at the first station header: the report is whole, the station
  // files after it are untouched, and the link still leads to the device.
  EXPECT_EQ(ReadFile("1_XAV.DAT"), ReadFile(kFixture / "expected/1_XAV.DAT"));
  EXPECT_EQ(ReadFile("MSP-MET.DAT"), "old\r\n");
  EXPECT_TRUE(fs::is_symlink("DCA-MET.DAT"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(RealFileSystemFailures, AReadOnlyReportInAReadOnlyDirectoryIsDopar70) {
  std::string program = test::BuiltProgram("app/xavcis-convert");
  // Root may delete anything: the converter then runs as nobody, from a
  // copy that nobody can reach wherever the build tree lies.
  std::string as_user;
  std::optional<test::ScratchDirectory> program_copy;
  if (geteuid() == 0) {
    as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    program_copy.emplace();
    fs::copy_file(program, program_copy->path() / "xavcis-convert");
    fs::permissions(program_copy->path(), fs::perms::owner_all | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
    program = (program_copy->path() / "xavcis-convert").string();
    ASSERT_EQ(test::RunProgram(as_user + "test -x " + test::ShellQuoted(program)).exit_status, 0)
        << "nobody cannot run " << program;
  }
  test::ScratchDirectory dir;
  fs::copy(kFixture / "CAPTURE.LOG", "CAPTURE.LOG");
  fs::copy(kFixture / "XAV.CNF", "XAV.CNF");
  WriteFile("1_XAV.DAT", "old report\r\n");
  const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const char* name : {"CAPTURE.LOG", "XAV.CNF", "1_XAV.DAT"}) fs::permissions(name, read_only);
  fs::permissions(".", read_only | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);

  const test::ProgramRun run = test::RunProgram(as_user + test::ShellQuoted(program) + " CAPTURE.LOG");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find("\nA PRE-DECODING error occurred.\nReference error number = DOPAR 70\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile("1_XAV.DAT"), "old report\r\n");
  EXPECT_FALSE(fs::exists("DCA-MET.DAT"));
}

}  // namespace
}  // namespace xav
