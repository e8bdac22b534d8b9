// Captures that a modem line or a careless user can produce: odd line
// ends, control bytes, escape sequences, huge lines, too many reports,
// identifiers that are no file names, things that are no files. Each gives
// a sensible result, crashes nothing and loses nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/robustness/editor_run.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;
using Outcome = ConversionResult::Outcome;

const fs::path kFixture = test::SourcePath("tests/convert/fixtures/basic");
const std::vector<std::string> kOutputs = {"1_XAV.DAT", "DCA-MET.DAT", "MSP-MET.DAT"};

std::string Expected(const std::string& name) { return ReadFile(kFixture / "expected" / name); }
std::string BasicCapture() { return ReadFile(kFixture / "CAPTURE.LOG"); }

// Load and Convert, as the window runs them, in the current directory,
// with the fixture's XAV.CNF.
struct Conversion : test::EditorRun {
  using EditorRun::EditorRun;
  bool Load() {
    if (!fs::exists("XAV.CNF")) fs::copy(kFixture / "XAV.CNF", "XAV.CNF");
    return EditorRun::Load();
  }
  ConversionResult Convert() { return ConvertClick(); }
  ConversionResult LoadAndConvert(const std::string& capture_text) {
    WriteFile("CAPTURE.LOG", capture_text);
    EXPECT_TRUE(Load());
    return Convert();
  }
  // Every box was a decoder's own failure (number 5).
  bool OnlyDecoderBoxes() const {
    return std::all_of(view.boxes.begin(), view.boxes.end(), [](const test::ShownBox& box) {
      return box.title == " XAVCIS ERROR - RECOVERABLE " &&
             box.text.starts_with("A DECODING error occurred.\r\nReference error number = DO") &&
             box.text.find(" 5\r\nCheck ") != std::string::npos;
    });
  }
  std::string DoparNumber() const {
    const std::string marker = "Reference error number = DOPAR ";
    if (view.boxes.empty()) return "";
    const std::string& text = view.boxes.back().text;
    const auto at = text.find(marker);
    return at == std::string::npos ? "" : text.substr(at + marker.size(), text.find('\r', at) - at - marker.size());
  }
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  std::string out;
  std::size_t start = 0;
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out += text.substr(start, at - start) + to;
    start = at + from.size();
  }
  return out + text.substr(start);
}

TEST(HostileCaptures, LineEndsAndTheDosEndMarkDoNotChangeTheResult) {
  const std::string crlf = BasicCapture();
  const auto mixed = [&] {
    // CR LF, LF and CR in turn.
    std::string out;
    int n = 0;
    std::size_t start = 0;
    for (auto at = crlf.find("\r\n"); at != std::string::npos; at = crlf.find("\r\n", start)) {
      out += crlf.substr(start, at - start) + (n % 3 == 0 ? "\r\n" : n % 3 == 1 ? "\n" : "\r");
      ++n;
      start = at + 2;
    }
    return out;
  };
  struct Case {
    const char* what;
    std::string capture;
  } cases[] = {
      {"LF only", Replaced(crlf, "\r\n", "\n")},
      {"CR only", Replaced(crlf, "\r\n", "\r")},
      {"mixed line ends", mixed()},
      {"no line end after the last line", crlf.substr(0, crlf.size() - 2)},
      {"the DOS end mark", crlf + "\x1a"},
      {"a run of end marks after a last line without its end", crlf.substr(0, crlf.size() - 2) + "\x1a\x1a\x1a"},
      // A Ctrl-Z inside the file is text: the lines after it still count.
      {"Ctrl-Z inside", Replaced(crlf, "Enter choice !1\r\n", "Enter choice !1\r\n\x1a\r\n\x1a\x1a\x1a\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory dir;
    Conversion conversion;
    const ConversionResult result = conversion.LoadAndConvert(c.capture);
    EXPECT_EQ(result.outcome, Outcome::kCompleted);
    EXPECT_TRUE(conversion.view.boxes.empty());
    for (const auto& name : kOutputs) EXPECT_EQ(ReadFile(name), Expected(name)) << name;
  }
}

// All 256 byte values, escape sequences, NUL bytes, 8-bit text: as noise
// around the reports they are dropped or kept as text, and decode nothing.
// In the report lines of another station they decode as they may, and the
// fixture's stations stay exactly as they were.
TEST(HostileCaptures, HostileBytesCrashNothingAndDisturbNoOtherStation) {
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  std::string all_but_line_ends_and_hang_up;  // a line of its own, not dropped as chatter
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != '\n' && b != 4) all_but_line_ends_and_hang_up += static_cast<char>(b);
  }
  const std::string nul("\0\0\0", 3);
  const std::string noise = all_bytes + "\r\n" + "\x1b[2J\x1b[H\x1b[1;37;44m CIS \x1b[0m\r\n" +
                            "\x1b[1mDCA SA 1250\x1b[0m\r\n" + nul + "\r\n" + "\xb1\xb2\xdb\xfe\xff\r\n";
  struct Case {
    const char* what;
    std::string reports;  // lines of station ZZZ
  } cases[] = {
      {"noise alone", ""},
      {"NUL bytes", "ZZZ SA 1250 " + nul + " SCT 7 150/78/" + nul + "/2010/012\r\nZZZ FT " + nul + " BKN\r\n"},
      {"every byte but line ends", "ZZZ SA 1250 CLR 15 226/12/05/0000/029\r\nZZZ FT " + all_but_line_ends_and_hang_up +
                                       " BKN " + all_but_line_ends_and_hang_up + "\r\n"},
      {"escape sequences",
       "ZZZ SA \x1b[1m1250\x1b[0m M12 OVC \x1b[5m3RF 021/45/43/\x1b[0m/\r\n"
       "FT  3000    6000\r\nZZZ \x1b[7m1707 2114+14\x1b[0m 2213+08 \x1b[K\r\n"},
      {"8-bit text", "ZZZ SA 1250 \xb0\xb1 SCT 7\xff 150/\xfe/65/\xdb\xdb\xdb/012\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory dir;
    Conversion conversion;
    const ConversionResult result = conversion.LoadAndConvert(noise + BasicCapture() + noise + c.reports);
    EXPECT_EQ(result.outcome, Outcome::kCompleted);
    EXPECT_TRUE(conversion.OnlyDecoderBoxes());
    EXPECT_TRUE(ReadFile("1_XAV.DAT").starts_with(Expected("1_XAV.DAT")));
    EXPECT_EQ(ReadFile("DCA-MET.DAT"), Expected("DCA-MET.DAT"));
    EXPECT_EQ(ReadFile("MSP-MET.DAT"), Expected("MSP-MET.DAT"));
    if (!c.reports.empty()) {
      EXPECT_TRUE(ReadFile("ZZZ-MET.DAT").starts_with(std::string(76, '-') + "\r\nXAV/ZZZ-MET.DAT"));
    }
  }
}

TEST(HostileCaptures, TenMegabyteLinesAreReadAndDecodedLikeAnyOther) {
  const std::string filler(10 * 1024 * 1024, 'X');
  test::ScratchDirectory dir;
  Conversion conversion;
  const ConversionResult result = conversion.LoadAndConvert(BasicCapture() + filler + "\r\n" + "ZZZ SA 1250 CLR " +
                                                            filler + " 15 226/12/05/0000/029\r\n");
  EXPECT_EQ(result.outcome, Outcome::kCompleted);
  EXPECT_TRUE(conversion.view.boxes.empty());
  EXPECT_EQ(ReadFile("DCA-MET.DAT"), Expected("DCA-MET.DAT"));
  const std::string zzz = ReadFile("ZZZ-MET.DAT");
  EXPECT_NE(zzz.find("ZZZ\r\nVISIBILITY 15 MILES \r\n1250Z\r\nCLEAR \r\n"), std::string::npos);
  EXPECT_NE(zzz.find("WIND FROM 360 DEGREES AT 01 KNOTS \r\n"), std::string::npos);
}

TEST(HostileCaptures, CapacitiesEndTheConversionBeforeAnyStationFileIsTouched) {
  std::string too_many_observations;
  for (int i = 0; i < 101; ++i) too_many_observations += "ABC SA 1250 CLR 15 226/12/05/0000/029\r\n";
  // Each forecast of 18 clear words decodes to 20 non-empty report lines:
  // 210 of them make more than the 4000 that the last pass can hold.
  std::string long_report = "ABC SA 1250 CLR 15 226/12/05/0000/029\r\n";
  std::string clear_words;
  for (int i = 0; i < 18; ++i) clear_words += "CLR ";
  for (int i = 0; i < 210; ++i) long_report += "ABC FT " + clear_words + "X\r\n";
  // A forecast of nine 1.5 MiB layers, decoded once for each of six
  // observations: 81 MiB of report lines, more than the string space.
  std::string wide_report;
  for (int i = 0; i < 6; ++i) wide_report += "ABC SA 1250 CLR 15 226/12/05/0000/029\r\n";
  wide_report += "ABC FT";
  for (int i = 0; i < 9; ++i) wide_report += " " + std::string(3 << 19, '9') + " SCT";
  wide_report += " X\r\n";
  struct Case {
    const char* what;
    std::string capture;
    std::string number;
    std::string report_ending;  // the last section decoded; none: the header alone
  } cases[] = {
      {"more than 100 observations", too_many_observations, "9", ""},
      {"a decoded report beyond 4000 lines", long_report, "9",
       "ABC\r\n\r\n" + Replaced(clear_words, "CLR ", "CLEAR \r\n\r\n")},
      {"a decoded report beyond the string space", wide_report, "14", "9900 FT SCATTERED\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory dir;
    WriteFile("ABC-MET.DAT", "old\r\n");
    Conversion conversion;
    const ConversionResult result = conversion.LoadAndConvert(c.capture);
    EXPECT_EQ(result.outcome, Outcome::kFailed);
    EXPECT_EQ(conversion.DoparNumber(), c.number);
    EXPECT_EQ(ReadFile("ABC-MET.DAT"), "old\r\n");
    const std::string report = ReadFile("1_XAV.DAT");
    const auto lines = std::count(report.begin(), report.end(), '\n');
    if (!c.report_ending.empty()) {
      EXPECT_TRUE(report.ends_with(c.report_ending));
    } else {
      EXPECT_EQ(lines, 8);  // the header: the reading stopped at the 101st
    }
  }
}

// A station file is named by the identifier: one that leads out of the
// working directory, or holds a control character, makes no file name.
TEST(HostileCaptures, IdentifiersThatAreNoFileNamesWriteNothingOutside) {
  struct Case {
    std::string identifier;
    bool bad;
  } cases[] = {
      {"../", true},
      {"A/B", true},
      {"/AB", true},
      {"..\\", true},
      {"A\\B", true},
      {"\x01"
       "AB",
       true},
      {"A\x1b"
       "B",
       true},
      {"AB\t", true},
      {"\x7f"
       "AB",
       true},
      {"..A", false},
      {"...", false},
      {"\xe9"
       "AB",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.identifier));
    test::ScratchDirectory outer;
    fs::create_directory("work");
    fs::current_path("work");
    fs::create_directory("A");  // so that A/B could be written if the name were let through
    Conversion conversion;
    const ConversionResult result = conversion.LoadAndConvert(c.identifier + " SA 1250 CLR 15 226/12/05/0000/029\r\n");
    EXPECT_EQ(result.outcome, c.bad ? Outcome::kFailed : Outcome::kCompleted);
    EXPECT_EQ(conversion.DoparNumber(), c.bad ? "64" : "");
    std::vector<std::string> beside, inside, in_a;
    for (const auto& e : fs::directory_iterator(outer.path())) beside.push_back(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(".")) inside.push_back(e.path().filename().string());
    for (const auto& e : fs::directory_iterator("A")) in_a.push_back(e.path().filename().string());
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(beside, std::vector<std::string>{"work"});
    EXPECT_TRUE(in_a.empty());
    std::vector<std::string> expected = {"1_XAV.DAT", "A", "CAPTURE.LOG", "XAV.CNF"};
    if (!c.bad) expected.push_back(c.identifier + "-MET.DAT");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(inside, expected);
  }
}

// The capture's name goes into the header of 1_XAV.DAT. A name may hold
// any byte but "/" and NUL: a CR or LF of it left a bare line end in the
// report, and five lines and a heading planted a section that the last
// pass copied into DCA-MET.DAT (counted among its sections, cutting its
// real winds aloft off). Its control characters are written as "?"; the
// name itself still opens the file.
TEST(HostileCaptures, ACaptureNameWithLineEndsPlantsNoLines) {
  struct Case {
    std::string typed;  // the file's name, as given on the command line
    std::string written;
  } cases[] = {
      {"a\nb.log", "A?B.LOG"},
      {"q\r\n1\r\n2\r\n3\r\n4\r\nWINDS ALOFT\r\nDCA INJECTED LINE", "Q??1??2??3??4??WINDS ALOFT??DCA INJECTED LINE"},
      {"\x1b[2J\t\x7f.log", "?[2J??.LOG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    test::ScratchDirectory dir;
    WriteFile(c.typed, BasicCapture());
    const char* const argv[] = {"xavcis", c.typed.c_str()};
    Conversion conversion(CaptureNameFromArguments(2, argv));
    ASSERT_TRUE(conversion.Load());
    EXPECT_EQ(conversion.Convert().outcome, Outcome::kCompleted);
    EXPECT_TRUE(conversion.view.boxes.empty());
    EXPECT_EQ(ReadFile("1_XAV.DAT"),
              Replaced(Expected("1_XAV.DAT"), "report for: CAPTURE.LOG\r\n", "report for: " + c.written + "\r\n"));
    EXPECT_EQ(ReadFile("DCA-MET.DAT"), Expected("DCA-MET.DAT"));
    EXPECT_EQ(ReadFile("MSP-MET.DAT"), Expected("MSP-MET.DAT"));
  }
}

TEST(HostileCaptures, ADirectoryOrAFifoIsNoCaptureFile) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"directory", [] { fs::create_directory("CAPTURE.LOG"); }},
      {"FIFO", [] { ASSERT_EQ(mkfifo("CAPTURE.LOG", 0644), 0); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    test::ScratchDirectory dir;
    make();
    Conversion conversion;
    EXPECT_FALSE(conversion.Load());  // a FIFO without a writer must not stall it
    ASSERT_EQ(conversion.view.boxes.size(), 1u);
    EXPECT_EQ(conversion.view.boxes[0].title, "FILE NOT FOUND");
    EXPECT_TRUE(conversion.view.boxes[0].beeped);
    EXPECT_FALSE(fs::exists("1_XAV.DAT"));
  }
}

}  // namespace
}  // namespace xav
