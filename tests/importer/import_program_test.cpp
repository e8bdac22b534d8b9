// xavcis-import as a program: its options, its exit statuses, and a capture
// file that is written whole or not at all.
#include "importer/import_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"
#include "xavcis/version.h"

namespace xav::import {
namespace {

using testing::HasSubstr;

// What one run leaves behind: its exit status and both output streams, kept apart so that a test
// can tell the capture from the messages.
struct Run {
  int status;
  std::string out, err;
};

// Calls RunImport inside the test process with string streams in place of the real ones. Without
// an input argument, standard input is at its end from the start.
Run Import(const std::vector<std::string>& arguments, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunImport(arguments, in, out, err);
  return {status, out.str(), err.str()};
}

// How the expected line comes from this report: 20/05 Celsius becomes 68/41 Fahrenheit (20 x 9/5 +
// 32 = 68), 18012KT becomes 1812, and A3001 keeps its last three digits, 001. 30.01 inches is
// about 1016.3 hectopascals, written 163.
constexpr const char* kMetar = "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n";

TEST(ImportProgramTest, ReadsStandardInputAndWritesStandardOutput) {
  // No argument at all and a single "-" both mean standard input and must give the same result.
  for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"-"}}) {
    const auto run = Import(arguments, kMetar);
    EXPECT_EQ(run.status, exit_status::kWritten);
    EXPECT_EQ(run.out, "ICT SA 1753 CLR 10 163/68/41/1812/001\r\n");
    // The summary is the last line, into a pipe as on a terminal.
    EXPECT_EQ(run.err,
              "xavcis-import: 1 observation, 0 forecasts and 0 winds rows written; 0 reports replaced by a later "
              "one; 0 left out; 0 lines of no report passed over\n");
  }
}

TEST(ImportProgramTest, ShowsHelpAndVersion) {
  const auto help = Import({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("Usage: xavcis-import [-o CAPTURE]"));
  const auto version = Import({"--version"});
  EXPECT_EQ(version.status, 0);
  // Compared with kVersion itself, so a new version number needs no change here.
  EXPECT_EQ(version.out, "xavcis-import " + std::string(kVersion) + "\n");
}

TEST(ImportProgramTest, RefusesBadArgumentsWithStatusTwo) {
  test::ScratchDirectory scratch;
  test::WriteFile("bad.ident", "TJSJ\n");
  // The whole message is compared. Errors in the options themselves end with the hint to try
  // --help; a file that can't be read or is malformed gets no such hint.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"-x"}, "xavcis-import: unknown option -x\nTry 'xavcis-import --help'.\n"},
      {{"-o"}, "xavcis-import: option -o needs a file name\nTry 'xavcis-import --help'.\n"},
      {{"--output="}, "xavcis-import: option --output needs a file name\nTry 'xavcis-import --help'.\n"},
      {{"missing.txt"}, "xavcis-import: cannot read missing.txt: No such file or directory\n"},
      {{"--ident", "missing.ident"}, "xavcis-import: cannot read missing.ident: No such file or directory\n"},
      {{"--ident", "."}, "xavcis-import: cannot read .: Is a directory\n"},
      {{"."}, "xavcis-import: cannot read .: Is a directory\n"},
      {{"--ident=bad.ident"}, "xavcis-import: bad.ident: line 1: expected ICAO OLD, as TJSJ SJU\n"},
  };
  for (const auto& c : cases) {
    // A good report waits on standard input, so a run that overlooked the bad argument would write
    // a line and fail the check for empty output.
    const auto run = Import(c.arguments, kMetar);
    EXPECT_EQ(run.status, exit_status::kUsage) << c.arguments[0];
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
}

TEST(ImportProgramTest, WritesTheCaptureFileWholeAndSaysWhatWasLeftOut) {
  test::ScratchDirectory scratch;
  test::WriteFile("reports.txt", std::string(kMetar) + "EGLL 241750Z 24010KT 9999 FEW030 12/08 Q1012\n");
  // Options may follow the file name. The test and the importer both use names relative to the
  // working directory.
  const auto run = Import({"reports.txt", "-o", "CAPTURE.LOG", "--verbose"});
  // A report left out changes the status even though the capture was written, so a script can tell
  // a partial import from a full one.
  EXPECT_EQ(run.status, exit_status::kLeftOut);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(test::ReadFile("CAPTURE.LOG"), "ICT SA 1753 CLR 10 163/68/41/1812/001\r\n");
  EXPECT_EQ(run.err,
            "xavcis-import: EGLL METAR: left out: no old identifier (--ident maps it)\n"
            "xavcis-import: 1 report of stations without an old identifier left out (EGLL; --ident maps them)\n"
            "xavcis-import: 1 observation, 0 forecasts and 0 winds rows written; 0 reports replaced by a later "
            "one; 1 left out; 0 lines of no report passed over\n");
  // Nothing else is left in the directory.
  int files = 0;
  // Counts every entry: reports.txt and CAPTURE.LOG make two, and a temporary file left behind
  // would make three.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 2);
}

TEST(ImportProgramTest, LeavesTheOldCaptureAloneWhenNothingCanBeWritten) {
  test::ScratchDirectory scratch;
  test::WriteFile("CAPTURE.LOG", "old\r\n");
  test::WriteFile("junk.txt", "nothing here\n");
  // The file name is joined to -o without a space, and junk.txt holds no report at all.
  const auto run = Import({"-oCAPTURE.LOG", "junk.txt"});
  EXPECT_EQ(run.status, exit_status::kNothing);
  EXPECT_EQ(run.err, "xavcis-import: no report to write\n");
  // The old capture must outlive a run with nothing to write; opening it for writing too early
  // would have emptied it.
  EXPECT_EQ(test::ReadFile("CAPTURE.LOG"), "old\r\n");

  // The input is good here, so only the output can fail. The message shows that the temporary file
  // is made in the directory of the capture, not in a common one.
  const auto unwritable = Import({"--output=no/such/dir/CAPTURE.LOG"}, kMetar);
  EXPECT_EQ(unwritable.status, exit_status::kNothing);
  EXPECT_THAT(unwritable.err, HasSubstr("xavcis-import: cannot create a temporary file in no/such/dir"));
}

// The programs themselves: today's reports in, station files out.
TEST(ImportProgramTest, TheSampleReportsBecomeStationFiles) {
  // Runs the two built programs one after the other: the converter reads the CAPTURE.LOG that the
  // importer wrote, so the importer's status is checked first.
  test::ScratchDirectory scratch;
  std::filesystem::copy(test::SourcePath("samples/skyvane/XAV.CNF"), "XAV.CNF");
  const auto imported =
      test::RunProgram(test::BuiltProgram("importer/xavcis-import") + " " +
                       test::ShellQuoted(test::SourcePath("samples/reports/reports.txt").string()) + " -o CAPTURE.LOG");
  EXPECT_EQ(imported.exit_status, 0) << imported.err;
  const auto converted = test::RunProgram(test::BuiltProgram("app/xavcis-convert") + " CAPTURE.LOG");
  EXPECT_EQ(converted.exit_status, 0) << converted.err;
  // One station's file must hold all three products, so a kind of report lost on the way through
  // either program fails one of the three checks below.
  const std::string dsm = test::ReadFile("DSM-MET.DAT");
  EXPECT_THAT(dsm, HasSubstr("SURFACE WEATHER OBSERVATIONS\r\nDSM\r\nVISIBILITY 10 MILES \r\n2354Z\r\n"));
  EXPECT_THAT(dsm, HasSubstr("TERMINAL FORECASTS\r\nDSM\r\nMEASURED CEILING 700 FT\r\n"));
  EXPECT_THAT(dsm, HasSubstr("WINDS ALOFT\r\nDSM\r\n"));
}

}  // namespace
}  // namespace xav::import

namespace xav::import {
namespace {

// A weather service that answers at once: every METAR request with one
// report of each station it names.
class AnsweringFetcher final : public http::Fetcher {
 public:
  // Returns one result per request in the order of the requests. A request whose address lacks
  // "/metar?" also succeeds, but with an empty body, so only the METAR request brings a report.
  std::vector<http::Result> FetchAll(std::span<const http::Request> requests,
                                     const http::ProgressCallback& progress) override {
    std::vector<http::Result> results;
    std::vector<http::RequestProgress> states;
    for (const auto& request : requests) {
      http::Result result{true, 200, "", "", 1};
      if (request.url.find("/metar?") != std::string::npos) result.body = "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n";
      results.push_back(result);
    }
    // The states are made only when all results stand, and each is marked as done, so the callback
    // sees a single, final report of progress.
    for (const auto& result : results) states.push_back({result.body, 1, true});
    // The callback may be empty and is called only when there is one.
    if (progress) progress(states);
    return results;
  }
};

TEST(ImportProgramTest, ShowsTheFetchsStatusLineOnlyOnATerminalAndNotWhenQuiet) {
  AnsweringFetcher fetcher;
  // Tries all four pairings of terminal and quiet. Only a terminal without -q may show the status
  // line.
  for (const bool terminal : {true, false}) {
    for (const bool quiet : {false, true}) {
      std::istringstream in;
      std::ostringstream out, err;
      // Nothing needs to listen at this address, because the fetcher above answers without opening
      // a connection.
      std::vector<std::string> arguments{"--fetch", "--stations", "KICT", "--source", "http://127.0.0.1:9/"};
      if (quiet) arguments.emplace_back("-q");
      const int status = RunImport(arguments, in, out, err, ImportWorld{&fetcher, terminal, false});
      EXPECT_EQ(status, exit_status::kWritten) << err.str();
      // The capture must be the same in all four runs; only the messages may differ.
      EXPECT_EQ(out.str(), "ICT SA 1753 CLR 10 163/68/41/1812/001\r\n");
      // Compares two truth values, so the check fails both when the line is missing where it
      // belongs and when it shows up where it doesn't.
      EXPECT_EQ(err.str().find("METAR: 1 report") != std::string::npos, terminal && !quiet) << err.str();
      // A carriage return redraws a line in place on a terminal; in a pipe or a log file it would
      // be a stray character.
      EXPECT_EQ(err.str().find('\r') != std::string::npos, terminal && !quiet) << err.str();
      if (quiet) {
        // Quiet takes away the summary as well, not just the status line.
        EXPECT_EQ(err.str(), "");
      }
    }
  }
}

TEST(ImportProgramTest, SaysOnATerminalThatItReadsUntilCtrlD) {
  std::istringstream in(kMetar);
  std::ostringstream out, err;
  // No fetcher is needed without --fetch. The end of the string stream stands in for Ctrl-D.
  EXPECT_EQ(RunImport({}, in, out, err, ImportWorld{nullptr, true, true}), exit_status::kWritten);
  // The notice has to come first: shown after the reading, it would be no help to someone waiting
  // at a silent prompt.
  EXPECT_THAT(err.str(), testing::StartsWith("xavcis-import: reading reports from the terminal until Ctrl-D\n"));
}

}  // namespace
}  // namespace xav::import
