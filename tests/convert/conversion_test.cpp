/*
 * Runs whole conversions in a scratch directory and checks what each one leaves behind: the
 * report, the station files, the outcome, and the text, boxes and log kept by the recording view.
 * The capture must be on disk before a run starts; the run stores its lines, decodes them for the
 * listed stations and then copies the report's sections into station files. A failure while
 * reading, or a full line table, ends the run before any station file is touched. A failure inside
 * a decoder is shown in a box, and the run carries on.
 */
#include "convert/conversion_driver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "tests/convert/conversion_fixture.h"
#include "tests/support/faulty_file_system.h"

namespace xav {
namespace {

namespace fs = std::filesystem;
using Outcome = ConversionResult::Outcome;
using test::ReadFile;
using test::WriteFile;

// Items ten and eleven are 2 and 1, the same codes the set-up holds by default. A run takes its
// codes from the set-up's configuration member, so changing this text alone does not move the UTC
// times.
const std::string kCnf = "1,2,3,4,5,6,7,8,9,2,1,12,13,14\r\n";  // five hours to UTC

// The base is built first, so its scratch directory is in place when the constructor body writes
// the two files by their bare names.
struct Converter : test::ConversionFixture {
  explicit Converter(const std::string& capture_text) {
    WriteFile("CAPTURE.LOG", capture_text);
    WriteFile("XAV.CNF", kCnf);
  }
};

TEST(ConvertCapture, TheBasicCaptureGivesTheExpectedFilesByteForByte) {
  test::ConversionFixture conversion;
  const fs::path fixture = test::SourcePath("tests/convert/fixtures/basic");
  fs::copy(fixture / "CAPTURE.LOG", "CAPTURE.LOG");
  fs::copy(fixture / "XAV.CNF", "XAV.CNF");
  // Replaces the default codes with those of the fixture's own file, so reading the configuration
  // is part of the comparison too.
  conversion.configuration = ReadConfiguration(conversion.files);
  const test::RecordingView& view = conversion.view;

  EXPECT_EQ(conversion.ConvertCapture().outcome, Outcome::kCompleted);
  for (const char* name : {"1_XAV.DAT", "DCA-MET.DAT", "MSP-MET.DAT"}) {
    EXPECT_EQ(ReadFile(name), ReadFile(fixture / "expected" / name)) << name;
  }
  // The expected text is kept with LF line ends, while the view receives CR LF. Each LF is widened
  // before comparing; the data files above are compared as they are.
  std::string summary = ReadFile(fixture / "expected/stdout.txt");
  std::string expected_text;
  for (const char c : summary) expected_text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(view.text, expected_text);
  // The whole log is compared, so a stage that is missing, repeated or out of order fails here.
  // The summary comes after the station files are updated and before the end is announced.
  EXPECT_EQ(view.log, (std::vector<std::string>{"requested", "started CAPTURE.LOG", "decoding", "scanning", "updating",
                                                "summary", "ended completed"}));
  EXPECT_EQ(view.ActiveFileName(), "CAPTURE.LOG");
  EXPECT_TRUE(view.boxes.empty());
}

// Forecast and winds lines add no station to the list; only observations do. With an empty list
// nothing is decoded, so the report keeps just its header of eight lines, the last one blank, and
// the summary ends after its rule with no file names.
TEST(ConvertCapture, WithoutObservationsOnlyTheHeaderIsWritten) {
  Converter converter("ABC FT 121010 C30 BKN 250 BKN\r\nFT  3000\r\nABC 1707 2114+14\r\n");
  EXPECT_EQ(converter.ConvertCapture().outcome, Outcome::kCompleted);
  const std::string report = ReadFile("1_XAV.DAT");
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 8);
  EXPECT_FALSE(fs::exists("ABC-MET.DAT"));
  EXPECT_TRUE(converter.view.text.ends_with(std::string(49, '-') + "\r\n\r\n"));
}

// Both the SA and the RS line put ABC in the station list, and each entry decodes all observations
// of that station. Two entries times two lines give each time twice, and the summary names the
// file once per entry. XYZ never enters the list, so its forecast is left out.
TEST(ConvertCapture, AStationWithASpecialObservationIsDecodedAndListedTwice) {
  Converter converter(
      "ABC SA 1250 CLR 15 226/12/05/0000/029\r\n"
      "ABC RS 1310 CLR 12 226/12/05/0000/029\r\n"
      "ABC XX 1250 not a report type\r\n"
      "XYZ FT 121010 CLR 3010.\r\n");  // a forecast of a station without observation
  EXPECT_EQ(converter.ConvertCapture().outcome, Outcome::kCompleted);
  const std::string report = ReadFile("1_XAV.DAT");
  const auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (auto at = report.find(what); at != std::string::npos; at = report.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\r\n1250Z\r\n"), 2u);
  EXPECT_EQ(count("\r\n1310Z\r\n"), 2u);
  EXPECT_EQ(count("XYZ"), 0u);
  EXPECT_TRUE(converter.view.text.ends_with("\r\n\r\nABC-MET.DAT\r\nABC-MET.DAT\r\n"));
}

// A station file in another case is the station's file; the report, which
// is deleted and made again, is made as spelled.
TEST(ConvertCapture, FilesAreFoundByTheirDosNames) {
  Converter converter("ABC SA 1250 CLR 15 226/12/05/0000/029\r\n");
  WriteFile("abc-met.dat", "old\r\n");
  WriteFile("1_xav.dat", "old\r\n");
  EXPECT_EQ(converter.ConvertCapture().outcome, Outcome::kCompleted);
  // The new header under the old spelling shows that the existing file was overwritten, not joined
  // by a second one in capitals.
  EXPECT_TRUE(ReadFile("abc-met.dat").starts_with(std::string(76, '-') + "\r\nXAV/ABC-MET.DAT - "));
  EXPECT_TRUE(ReadFile("1_XAV.DAT").find("\r\n1250Z\r\n") != std::string::npos);
  // Exactly four names remain: the lower-case report is gone and no ABC-MET.DAT appeared beside
  // abc-met.dat.
  EXPECT_EQ(converter.files.ListFiles(),
            (std::vector<std::string>{"1_XAV.DAT", "CAPTURE.LOG", "XAV.CNF", "abc-met.dat"}));
}

// The 4000th entry is the one that stops a run. With 3998, the observation and its heading make 2
// entries, the loop adds 3996, and the closing blank makes 3999, which still fits. With 3999 the
// blank becomes entry 4000, and the run ends with its own outcome, no box and no decoding.
TEST(ConvertCapture, StopsSilentlyWhenTheLineTableIsFull) {
  // Lines that no rule touches are all stored; the blank entry at the end
  // of reading is one more.
  for (const int lines : {3998, 3999}) {
    std::string capture = "ABC SA 1250 CLR 15 226/12/05/0000/029\r\n";  // plus its heading: 2 entries
    // Counting starts at 2 because the first capture line already fills two entries.
    for (int i = 2; i < lines; ++i) capture += "ZZZ line\r\n";
    Converter converter(capture);
    WriteFile("ABC-MET.DAT", "old\r\n");
    const ConversionResult result = converter.ConvertCapture();
    if (lines == 3998) {
      EXPECT_EQ(result.outcome, Outcome::kCompleted);
      EXPECT_NE(ReadFile("ABC-MET.DAT"), "old\r\n");
      continue;
    }
    EXPECT_EQ(result.outcome, Outcome::kLineLimit);
    const std::string report = ReadFile("1_XAV.DAT");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 8);  // the header alone
    // Stopping comes before the station files are updated, so the old content survives.
    EXPECT_EQ(ReadFile("ABC-MET.DAT"), "old\r\n");
    EXPECT_TRUE(converter.view.boxes.empty());
    // No summary, and Text1 ends with the last line stored.
    EXPECT_EQ(converter.view.log,
              (std::vector<std::string>{"requested", "started CAPTURE.LOG", "ended at the line limit"}));
    EXPECT_TRUE(converter.view.text.ends_with("ZZZ line\r\n"));
  }
}

// Failures outside the decoders share one box, whose text gives the number and names the capture;
// the detail adds the operation and, for the first case, the line. Both cases arise while the
// capture is opened or read, so an existing station file must keep its old content.
TEST(ConvertCapture, FailuresEndTheConversionWithTheDoparBox) {
  struct Case {
    const char* what;
    std::string capture;
    bool delete_capture;
    int number;
    std::string detail;
  } cases[] = {
      {"more than 100 observations",
       [] {
         std::string text;
         for (int i = 0; i < 101; ++i) text += "ABC SA 1250 CLR 15 226/12/05/0000/029\r\n";
         return text;
       }(),
       false, 9, "read CAPTURE.LOG line 101: more than 100 observations"},
      {"capture deleted after load", "ABC SA 1250\r\n", true, 53, "open CAPTURE.LOG: No such file or directory"},
  };
  for (const auto& c : cases) {
    Converter converter(c.capture);
    WriteFile("ABC-MET.DAT", "old\r\n");
    // Removed only after Converter has written it, as if the file vanished between loading and
    // converting.
    if (c.delete_capture) fs::remove("CAPTURE.LOG");
    const ConversionResult result = converter.ConvertCapture();
    EXPECT_EQ(result.outcome, Outcome::kFailed) << c.what;
    EXPECT_EQ(result.failure_number, c.number) << c.what;
    // A fatal check, because the lines below index the first box.
    ASSERT_EQ(converter.view.boxes.size(), 1u) << c.what;
    EXPECT_EQ(converter.view.boxes[0].title, " XAVCIS ERROR - RECOVERABLE ");
    EXPECT_EQ(converter.view.boxes[0].text, "A PRE-DECODING error occurred.\r\nReference error number = DOPAR " +
                                                std::to_string(c.number) +
                                                "\r\nCheck CAPTURE.LOG for blatant errors.\r\n");
    EXPECT_FALSE(converter.view.boxes[0].beeped);
    EXPECT_EQ(converter.view.boxes[0].detail, c.detail);
    EXPECT_EQ(ReadFile("ABC-MET.DAT"), "old\r\n") << c.what;
    // After the box: the end of a failed conversion, without a summary.
    const auto& log = converter.view.log;
    // Only the last two entries are compared, since the cases differ in how far they got before
    // the box.
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"box  XAVCIS ERROR - RECOVERABLE ", "ended failed"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "summary"), 0);
  }
}

// A decoder failure counts in decoder_failures but leaves the outcome completed. The next station
// is still decoded, and the station files are still made from whatever reached the report, so ABC
// keeps the visibility and time written before the bad cover word.
TEST(ConvertCapture, ADecoderFailureIsReportedAndTheConversionGoesOn) {
  Converter converter(
      "ABC SA 1250  SCT 7 150/78/65/2010/012\r\n"  // a cover word after two spaces
      "XYZ SA 1250 CLR 15 226/12/05/0000/029\r\n");
  const ConversionResult result = converter.ConvertCapture();
  EXPECT_EQ(result.outcome, Outcome::kCompleted);
  EXPECT_EQ(result.decoder_failures, 1);
  ASSERT_EQ(converter.view.boxes.size(), 1u);
  EXPECT_NE(converter.view.boxes[0].text.find("DOSA 5"), std::string::npos);
  // The failure names the capture line that was being decoded.
  EXPECT_EQ(converter.view.boxes[0].detail, "decode CAPTURE.LOG line 1: character code of an empty text");
  EXPECT_NE(ReadFile("XYZ-MET.DAT").find("CLEAR "), std::string::npos);
  // The items written before the failure stay in the report and the station file.
  EXPECT_NE(ReadFile("ABC-MET.DAT").find("VISIBILITY 7 MILES \r\n1250Z\r\n"), std::string::npos);
}

// Where a file error strikes decides who reports it. In the driver's own work it ends the run; in
// a decoder it costs only that decoder's output. FailOnce fails a single chosen operation on the
// named file, so later writes to the report succeed.
TEST(ConvertCapture, FileFailuresReachTheRightHandler) {
  const std::string capture = "ABC SA 1250 CLR 15 226/12/05/0000/029\r\nABC FT 121010 CLR 3010.\r\n";
  {  // The report header cannot be written: the conversion ends there.
    Converter converter(capture);
    test::FaultyFileSystem faulty(converter.files);
    // The first write to the report is its header. A full disk there gives number 61, and no
    // station file is made.
    faulty.FailOnce(test::FileOp::kWrite, 1, ENOSPC, "1_XAV.DAT");
    const ConversionResult result = converter.ConvertCapture(faulty);
    EXPECT_EQ(result.outcome, Outcome::kFailed);
    EXPECT_EQ(result.failure_number, 61);
    EXPECT_FALSE(fs::exists("ABC-MET.DAT"));
  }
  {  // A decoder's line cannot be appended: that decoder reports it, the next one runs.
    Converter converter(capture);
    test::FaultyFileSystem faulty(converter.files);
    // By the second opening for appending, the observation decoder is at work, as the DOSA box
    // shows. The refused access becomes number 70.
    faulty.FailOnce(test::FileOp::kOpenForAppending, 2, EACCES, "1_XAV.DAT");
    const ConversionResult result = converter.ConvertCapture(faulty);
    EXPECT_EQ(result.outcome, Outcome::kCompleted);
    ASSERT_EQ(converter.view.boxes.size(), 1u);
    EXPECT_NE(converter.view.boxes[0].text.find("DOSA 70"), std::string::npos);
    // The forecast decoder ran after the failed one, and its section reached the station file.
    EXPECT_NE(ReadFile("ABC-MET.DAT").find("TERMINAL FORECASTS\r\nABC\r\nCLEAR \r\n"), std::string::npos);
  }
}

// An exception that is no failure of the input (a fault of the program)
// ends the operation the way a failure does, and the window is reset.
TEST(ConvertCapture, AnExceptionThatIsNoFailureEndsLikeOne) {
  // One observation and one forecast, so that a second decoder is left to run when the first one
  // fails.
  const std::string capture = "ABC SA 1250 CLR 15 226/12/05/0000/029\r\nABC FT 121010 CLR 3010.\r\n";
  {  // In the driver's own work: the DOPAR box, number 57.
    Converter converter(capture);
    test::FaultyFileSystem faulty(converter.files);
    // kNoFailure makes the file system throw something other than a Failure. Both handlers must
    // catch that as well and report it as 57.
    faulty.FailOnce(test::FileOp::kOpenForReading, 1, test::FaultyFileSystem::kNoFailure, "CAPTURE.LOG");
    const ConversionResult result = converter.ConvertCapture(faulty);
    EXPECT_EQ(result.outcome, Outcome::kFailed);
    EXPECT_EQ(result.failure_number, 57);
    ASSERT_EQ(converter.view.boxes.size(), 1u);
    EXPECT_NE(converter.view.boxes[0].text.find("DOPAR 57"), std::string::npos);
    // With no Failure to supply a detail, the text names the whole operation and adds the
    // exception's own message.
    EXPECT_EQ(converter.view.boxes[0].detail, "convert CAPTURE.LOG: unexpected exception: a fault of the program");
    const auto& log = converter.view.log;
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"box  XAVCIS ERROR - RECOVERABLE ", "ended failed"}));
  }
  {  // In a decoder: that decoder's box, and the conversion goes on.
    Converter converter(capture);
    test::FaultyFileSystem faulty(converter.files);
    // The same spot as the refused append in the test above, but with a foreign exception: the box
    // is DOSA 57 and the forecast still follows.
    faulty.FailOnce(test::FileOp::kOpenForAppending, 2, test::FaultyFileSystem::kNoFailure, "1_XAV.DAT");
    const ConversionResult result = converter.ConvertCapture(faulty);
    EXPECT_EQ(result.outcome, Outcome::kCompleted);
    ASSERT_EQ(converter.view.boxes.size(), 1u);
    EXPECT_NE(converter.view.boxes[0].text.find("DOSA 57"), std::string::npos);
    EXPECT_NE(ReadFile("ABC-MET.DAT").find("TERMINAL FORECASTS\r\nABC\r\nCLEAR \r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace xav
