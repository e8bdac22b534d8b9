// The batch converter as a user runs it: a real process in a scratch
// Skyvane directory, the clock frozen by faketime.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace xav {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// US Eastern standard time, which the XAV.CNF files here name too: nothing
// on standard error says that the UTC times are off.
const std::string kFrozenEastern = "TZ=EST5 faketime -f '2026-12-22 14:35:10' ";

test::ProgramRun Convert(const std::string& arguments) {
  return test::RunProgram(kFrozenEastern + test::ShellQuoted(test::BuiltProgram("app/xavcis-convert")) + " " +
                          arguments);
}

const std::string kCnf = "1,2,3,4,5,6,7,8,9,2,1,12,13,14\r\n";

TEST(BatchConverter, ConvertsTheBasicCaptureByteForByte) {
  test::ScratchDirectory dir;
  const fs::path fixture = test::SourcePath("tests/convert/fixtures/basic");
  fs::copy(fixture / "CAPTURE.LOG", "capture.log");  // typed and stored in lower case
  fs::copy(fixture / "XAV.CNF", "XAV.CNF");
  const test::ProgramRun run = Convert("capture.log");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, ReadFile(fixture / "expected/stdout.txt"));
  for (const char* name : {"1_XAV.DAT", "DCA-MET.DAT", "MSP-MET.DAT"}) {
    EXPECT_EQ(ReadFile(name), ReadFile(fixture / "expected" / name)) << name;
  }
}

TEST(BatchConverter, ShowsTheUsageForNoNameOrAQuestionMark) {
  for (const std::string arguments : {"", "'   '", "?", "' ?'"}) {
    test::ScratchDirectory dir;
    const test::ProgramRun run = Convert(arguments);
    EXPECT_EQ(run.exit_status, 2) << arguments;
    EXPECT_TRUE(
        run.err.starts_with("(beep)\n== Skyvane MET Converter - USAGE\n"
                            "Convert a CompuServe weather report to XAV (MET) files.\n"))
        << run.err;
    EXPECT_TRUE(run.err.ends_with("\nProvided FREE to our XAV customers by Fenwick Labs.\n==\n"));
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

TEST(BatchConverter, LoadFailuresShowTheirBoxAndEnd) {
  {
    test::ScratchDirectory dir;
    WriteFile("XAV.CNF", kCnf);
    const test::ProgramRun run = Convert("'/?'");  // not a usage request
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err,
              "(beep)\n== FILE NOT FOUND\nOOPS! Couldn't find /? capture file.\n\n"
              "Be sure the capture file is in the proper directory\n"
              "and that you have spelled the name correctly.\n==\n");
  }
  {
    test::ScratchDirectory dir;
    WriteFile("CAPTURE.LOG", "");
    const test::ProgramRun run = Convert("capture.log");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err,
              "== CONFIG FILE NOT FOUND- Fatal Error\n"
              "Couldn't find XAV.CNF - Must be in Skyvane directory.\n\n"
              "XAVCIS can only be used with XAV - Fenwick Labs.\n==\n");
    EXPECT_FALSE(fs::exists("1_XAV.DAT"));
  }
}

// The files are written as XAV.CNF says; where the system's clock places
// local time elsewhere from UTC, one line on standard error says by how
// much the UTC times written are off.
TEST(BatchConverter, SaysWhenTheSystemsTimeZoneIsNotXavCnfs) {
  const fs::path fixture = test::SourcePath("tests/convert/fixtures/basic");  // XAV.CNF: 5 hours behind UTC
  const std::string eastern = "EST5EDT,M3.2.0,M11.1.0";
  struct Case {
    std::string zone;
    const char* date;
    std::string err;
  } cases[] = {
      {eastern, "2026-12-22", ""},
      {eastern, "2026-07-22",
       "xavcis-convert: XAV.CNF's time zone puts local time 5 hours behind UTC, the system's clock puts it "
       "4 hours behind UTC: the UTC times written are 1 hour off\n"},
      {"UTC", "2026-12-22",
       "xavcis-convert: XAV.CNF's time zone puts local time 5 hours behind UTC, the system's clock puts it "
       "at UTC: the UTC times written are 5 hours off\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone + " " + c.date);
    test::ScratchDirectory dir;
    fs::copy(fixture / "CAPTURE.LOG", "CAPTURE.LOG");
    fs::copy(fixture / "XAV.CNF", "XAV.CNF");
    const test::ProgramRun run =
        test::RunProgram("TZ=" + test::ShellQuoted(c.zone) + " faketime -f '" + c.date + " 14:35:10' " +
                         test::ShellQuoted(test::BuiltProgram("app/xavcis-convert")) + " CAPTURE.LOG");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, ReadFile(fixture / "expected/stdout.txt"));
    EXPECT_NE(ReadFile("1_XAV.DAT").find("\r\nREQUESTED LOCAL TIME: 14:35:10    1935 UTC\r\n"), std::string::npos);
  }
}

// A name that sets the terminal's title, a station identifier of 8-bit
// text and one with an escape character that a failure's line names: on a
// terminal all show as the window shows them (the code page 437 glyph in a
// UTF-8 locale, else "?"), and the title stays; into a pipe every byte goes
// as it is, since scripts may rely on it.
TEST(BatchConverter, OnATerminalNoByteWorksTheTerminal) {
  const std::string title_name = "\"$(printf '\\033]2;TITLE\\007x')\"";
  const std::string program = test::ShellQuoted(test::BuiltProgram("app/xavcis-convert"));
  const auto in_directory = [] {
    WriteFile("XAV.CNF", kCnf);
    WriteFile("CAPTURE.LOG",
              "\xe9"
              "AB SA 1250 CLR 15 226/12/05/0000/029\r\n");
    WriteFile("BAD.LOG",
              "A\x1b"
              "B SA 1250 CLR 15 226/12/05/0000/029\r\n");
  };
  struct Case {
    const char* locale;
    std::string name_shown;
    std::string station_shown;
    std::string bad_station_shown;
  } cases[] = {
      {"C.UTF-8", "\u2190]2;TITLE\u2022X",
       "\u0398"
       "AB-MET.DAT",
       "A\u2190"
       "B-MET.DAT"},
      {"C", "?]2;TITLE?X", "?AB-MET.DAT", "A?B-MET.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    test::ScratchDirectory dir;
    in_directory();
    const std::string frozen = kFrozenEastern + program;
    // A terminal large enough for the three runs' boxes, the summary and the
    // failure's line, every run in the case's locale.
    test::TmuxSession terminal(
        dir.path().string(),
        program + " " + title_name + "; " + frozen + " capture.log; " + frozen + " bad.log >/dev/null", 100, 60,
        "tmux-256color", c.locale);
    ASSERT_TRUE(terminal.WaitForExit());
    const std::string screen = terminal.Screen();
    EXPECT_NE(terminal.Option("#{pane_title}"), "TITLE\n");
    EXPECT_NE(screen.find("OOPS! Couldn't find " + c.name_shown + " capture file.\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\n" + c.station_shown + "\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\nxavcis-convert: create " + c.bad_station_shown +
                          ": the station identifier makes no plain file name\n"),
              std::string::npos)
        << screen;
  }
  test::ScratchDirectory dir;
  in_directory();
  const test::ProgramRun box = Convert(title_name);
  EXPECT_EQ(box.exit_status, 1);
  EXPECT_NE(box.err.find("OOPS! Couldn't find \x1b]2;TITLE\aX capture file.\n"), std::string::npos) << box.err;
  const test::ProgramRun summary = Convert("capture.log");
  EXPECT_TRUE(
      summary.out.ends_with("\n\n\xe9"
                            "AB-MET.DAT\n"))
      << summary.out;
}

TEST(BatchConverter, ExitStatusTellsHowTheConversionEnded) {
  std::string line_limit;
  for (int i = 0; i < 4000; ++i) line_limit += "ZZZ stored line\r\n";
  std::string too_many;
  for (int i = 0; i < 101; ++i) too_many += "ABC SA 1250\r\n";
  const std::string dopar_9 =
      "==  XAVCIS ERROR - RECOVERABLE \nA PRE-DECODING error occurred.\n"
      "Reference error number = DOPAR 9\nCheck MY CAPTURE.LOG for blatant errors.\n==\n";
  struct Case {
    std::string capture;
    int exit_status;
    std::string err_start;
    std::string redirect = {};  // of standard output
  } cases[] = {
      // A summary that cannot be written is an error of its own; a failed
      // conversion keeps its status.
      {"ABC SA 1250 CLR 15 226/12/05/0000/029\r\n", 6,
       "xavcis-convert: cannot write standard output: No space left on device\n", " >/dev/full"},
      {too_many, 1,
       dopar_9 + "xavcis-convert: read MY CAPTURE.LOG line 101: more than 100 observations\n"
                 "xavcis-convert: cannot write standard output: No space left on device\n",
       " >/dev/full"},
      {"ABC SA 1250  SCT 7 150/78/65/2010/012\r\n", 4,
       "== "
       " XAVCIS ERROR - RECOVERABLE \nA DECODING error occurred.\nReference error number = DOSA 5\n"},
      {line_limit, 3, "xavcis-convert: the conversion stopped at the line limit"},
      {std::string(101 * 2, ' ')
           .replace(0, 0,
                    [] {
                      std::string text;
                      for (int i = 0; i < 101; ++i) text += "ABC SA 1250\r\n";
                      return text;
                    }()),
       1,
       "==  XAVCIS ERROR - RECOVERABLE \nA PRE-DECODING error occurred.\n"
       "Reference error number = DOPAR 9\nCheck MY CAPTURE.LOG for blatant errors.\n==\n"},
  };
  for (const auto& c : cases) {
    test::ScratchDirectory dir;
    WriteFile("MY CAPTURE.LOG", c.capture);
    WriteFile("XAV.CNF", kCnf);
    const test::ProgramRun run = Convert("my capture.log" + c.redirect);  // two arguments, one name
    EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
    EXPECT_TRUE(run.err.starts_with(c.err_start)) << run.err;
  }
}

// An observation whose "/" stands among its first characters fails in the
// decoder (DOSA 5) after its heading; the conversion goes on, and a station
// name holding "/" then stops it at its station file (DOPAR 64).
TEST(BatchConverter, ASlashNearTheStartOfAnObservationFailsItsDecoding) {
  const fs::path fixture = test::SourcePath("tests/convert/fixtures/basic");
  const std::string expected_header = [&] {
    const std::string basic = ReadFile(fixture / "expected/1_XAV.DAT");
    std::size_t end = 0;
    for (int line = 0; line < 8; ++line) end = basic.find("\r\n", end) + 2;
    return basic.substr(0, end);
  }();
  const std::string dosa_box =
      "==  XAVCIS ERROR - RECOVERABLE \nA DECODING error occurred.\n"
      "Reference error number = DOSA 5\nCheck SURFACE OBSERVATIONS in CAPTURE.LOG.\n\n"
      "The error is most probably due\nto a typo or faulty report.\n==\n";
  struct Case {
    std::string station;
    std::string line;
    int exit_status;
    std::string err;
  } cases[] = {
      {"AB/", "AB/ SA 1250 CLR 15 226/12/05/0000/029", 1,
       dosa_box + "xavcis-convert: decode CAPTURE.LOG line 1: text position below 1\n"
                  "==  XAVCIS ERROR - RECOVERABLE \nA PRE-DECODING error occurred.\n"
                  "Reference error number = DOPAR 64\nCheck CAPTURE.LOG for blatant errors.\n==\n"
                  "xavcis-convert: create AB/-MET.DAT: the station identifier makes no plain file name\n"},
      {"123", "123/SA 1250 CLR 15 226/12/05/0000/029", 4,
       dosa_box + "xavcis-convert: decode CAPTURE.LOG line 1: text position below 1\n"},
  };
  for (const auto& c : cases) {
    test::ScratchDirectory dir;
    WriteFile("capture.log", c.line + "\r\n");
    fs::copy(fixture / "XAV.CNF", "XAV.CNF");
    const test::ProgramRun run = Convert("capture.log");
    EXPECT_EQ(run.exit_status, c.exit_status) << c.line;
    EXPECT_EQ(run.err, c.err) << c.line;
    EXPECT_EQ(ReadFile("1_XAV.DAT"),
              expected_header + "\r\n\r\nSURFACE WEATHER OBSERVATIONS\r\n\r\n" + c.station + "\r\n\r\n")
        << c.line;
  }
}

// After a failure box, one line says what was being done on which file
// and why, with the program's name first; whatever a name holds, it stays
// one line.
TEST(BatchConverter, AFailureBoxIsFollowedByWhereItHappened) {
  const fs::path fixture = test::SourcePath("tests/convert/fixtures/basic");
  struct Case {
    std::string file;   // the capture file ...
    std::string typed;  // ... as typed, shell-quoted
    std::string capture;
    bool report_on_full_device;
    std::string detail;
  } cases[] = {
      {"capture.log", "capture.log", ReadFile(fixture / "CAPTURE.LOG"), true,
       "xavcis-convert: write 1_XAV.DAT: No space left on device\n"},
      {"a\nb.log", "\"$(printf 'a\\nb.log')\"", "ABC SA 1250  SCT 7 150/78/65/2010/012\r\n", false,
       "xavcis-convert: decode A?B.LOG line 1: character code of an empty text\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    test::ScratchDirectory dir;
    WriteFile(c.file, c.capture);
    fs::copy(fixture / "XAV.CNF", "XAV.CNF");
    if (c.report_on_full_device) fs::create_symlink("/dev/full", "1_XAV.DAT");
    const test::ProgramRun run = Convert(c.typed);
    EXPECT_TRUE(run.err.ends_with("\n==\n" + c.detail)) << run.err;
  }
}

}  // namespace
}  // namespace xav
