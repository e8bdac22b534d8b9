// Every file operation of a real conversion fails once in turn. For the
// failing operation, its position in the conversion (header, reading,
// decoding, reading the report back, station headers, copying) tells what
// must follow: which box with which number, whether the conversion goes on,
// and what each file holds afterwards. The expectations are built from the
// basic fixture's expected files and the decoders' calls below, never from
// another run of the conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/convert/conversion_fixture.h"
#include "tests/support/faulty_file_system.h"

namespace xav::test {
// Test names and messages show the operation by name.
inline void PrintTo(FileOp op, std::ostream* out) { *out << FileOpName(op); }
}  // namespace xav::test

namespace xav {
namespace {

namespace fs = std::filesystem;
using test::FileOp;
using test::ReadFile;
using test::WriteFile;
using Lines = std::vector<std::string>;
using Outcome = ConversionResult::Outcome;

const fs::path kFixture = test::SourcePath("tests/convert/fixtures/basic");
const std::vector<std::string> kStations = {"DCA", "MSP"};  // StationList of the fixture
const std::string kReport = "1_XAV.DAT";
const std::string kOldReport = "old report\r\n";
const std::string kUnrelated = "QQQ-MET.DAT";  // a station the capture does not name

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string JoinLines(const Lines& lines, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to && i < lines.size(); ++i) text += lines[i] + "\r\n";
  return text;
}

std::string OldStationFile(const std::string& station) { return "old " + station + "\r\n"; }

// One decoder call: the texts it hands to AppendReportLine, in order, each
// one opening, writing and closing 1_XAV.DAT.
struct Block {
  std::string code;
  std::string station;
  Lines texts;
};

Lines Levels(const std::string& lowest) {
  return {"3000 " + lowest, "6000 2114+14", "9000 2213+08", "12000 2414-03", "18000 2523-11", "24000 2534-23"};
}

std::vector<Block> FixtureBlocks() {
  const auto winds = [](const std::string& station, const std::string& lowest) {
    Lines texts = {"\r\n",
                   "WINDS ALOFT\r\n",
                   station + "\r\n",
                   "DATA BASED ON 1935Z\r\n",
                   "VALID 1935Z TEMPS NEG ABV 24000\r\n",
                   "FEET " + station + "\r\n"};
    for (const auto& level : Levels(lowest)) texts.push_back(level);
    return Block{"DOFD", station, texts};
  };
  return {
      {"DOSA",
       "DCA",
       {"\r\n", "SURFACE WEATHER OBSERVATIONS\r\n", "DCA\r\n", "VISIBILITY 7 MILES HAZE\r\n", "1250Z\r\n",
        "25000 FT SCATTERED\r\n", "8000 FT BROKEN\r\n",
        "SEA-LEVEL PRESSURE 1015.0 MILLIBARS\r\nALTIMETER SETTING 29.97 INCHES\r\n", "TEMPERATURE 78 DEG F (25) C\r\n",
        "DEW POINT 65 DEG F (18) C\r\n", "WIND FROM 200 DEGREES AT 10 KNOTS \r\n"}},
      {"DOFT",
       "DCA",
       {"\r\n", "TERMINAL FORECASTS\r\n", "DCA\r\n", "CEILING 3000 FT\r\n", "25000 FT BROKEN\r\n",
        "MEASURED CEILING 1500 FT\r\n"}},
      winds("DCA", "1707"),
      {"DOSA",
       "MSP",
       {"\r\n", "SURFACE WEATHER OBSERVATIONS\r\n", "MSP\r\n", "VISIBILITY 15 MILES \r\n", "1250Z\r\n", "CLEAR \r\n",
        "SEA-LEVEL PRESSURE 1022.6 MILLIBARS\r\nALTIMETER SETTING 30.20 INCHES\r\n", "TEMPERATURE 12 DEG F (-12) C\r\n",
        "DEW POINT 05 DEG F (-15) C\r\n", "WIND FROM 360 DEGREES AT 01 KNOTS \r\n"}},
      winds("MSP", ""),
  };
}

std::string Subject(const std::string& code) {
  if (code == "DOSA") return "SURFACE OBSERVATIONS";
  if (code == "DOFT") return "TERMINAL REPORTS";
  return "WINDS ALOFT";
}

int ClassicNumber(int error_code) {
  switch (error_code) {
    case ENOENT: return 53;
    case ENOSPC: return 61;
    case EACCES: return 70;
    case EIO: return 57;
    default: return -1;
  }
}

enum class Phase { kHeader, kReading, kDecoding, kReportReading, kStationHeaders, kCopying };

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::kHeader: return "report header";
    case Phase::kReading: return "reading the capture";
    case Phase::kDecoding: return "decoding";
    case Phase::kReportReading: return "reading the report back";
    case Phase::kStationHeaders: return "station headers";
    case Phase::kCopying: return "copying sections";
  }
  return "?";
}

// One file operation of the conversion: its kind, its phase, and where in
// the phase it stands (decoder call, station, copied line).
struct Operation {
  FileOp kind;
  Phase phase;
  std::size_t unit = 0;  // decoder call (over all blocks) or station entry
  std::size_t line = 0;  // copied line of the station
};

// The fixture's conversion as a sequence of file operations: each file is
// opened, used and closed within one step; a reader is read until it
// reports the end; every written line is one open, one write, one close.
struct FixtureModel {
  FixtureModel() {
    const Lines expected_report = SplitLines(ReadFile(kFixture / "expected" / kReport));
    report_header = JoinLines(expected_report, 0, 8);
    full_report = ReadFile(kFixture / "expected" / kReport);
    blocks = FixtureBlocks();
    for (const auto& block : blocks) total_calls += block.texts.size();
    for (const auto& station : kStations) {
      const Lines lines = SplitLines(ReadFile(kFixture / "expected" / (station + "-MET.DAT")));
      station_header.push_back(JoinLines(lines, 0, 12));
      copied.push_back(Lines(lines.begin() + 12, lines.end()));
    }
    const std::size_t capture_lines = SplitLines(ReadFile(kFixture / "CAPTURE.LOG")).size();

    const auto add = [&](FileOp kind, Phase phase, std::size_t unit = 0, std::size_t line = 0) {
      operations.push_back({kind, phase, unit, line});
    };
    const auto written = [&](FileOp open, Phase phase, std::size_t unit, std::size_t line = 0) {
      add(open, phase, unit, line);
      add(FileOp::kWrite, phase, unit, line);
      add(FileOp::kClose, phase, unit, line);
    };
    add(FileOp::kDelete, Phase::kHeader);  // an old 1_XAV.DAT is there
    written(FileOp::kOpenForWriting, Phase::kHeader, 0);
    add(FileOp::kOpenForReading, Phase::kReading);
    for (std::size_t i = 0; i <= capture_lines; ++i) add(FileOp::kReadLine, Phase::kReading);
    for (std::size_t call = 0; call < total_calls; ++call) {
      written(FileOp::kOpenForAppending, Phase::kDecoding, call);
    }
    add(FileOp::kOpenForReading, Phase::kReportReading);
    for (std::size_t i = 0; i <= expected_report.size(); ++i) add(FileOp::kReadLine, Phase::kReportReading);
    for (std::size_t s = 0; s < kStations.size(); ++s) written(FileOp::kOpenForWriting, Phase::kStationHeaders, s);
    for (std::size_t s = 0; s < kStations.size(); ++s) {
      for (std::size_t line = 0; line < copied[s].size(); ++line) {
        written(FileOp::kOpenForAppending, Phase::kCopying, s, line);
      }
    }
  }

  long Count(FileOp kind) const {
    return std::count_if(operations.begin(), operations.end(), [&](const Operation& op) { return op.kind == kind; });
  }

  const Operation& Nth(FileOp kind, long nth) const {
    for (const auto& op : operations) {
      if (op.kind == kind && --nth == 0) return op;
    }
    throw std::out_of_range("no such operation");
  }

  // 1_XAV.DAT when decoder call `failed` fails at `kind`: the calls before
  // it are written, the failing call only when its close failed (the line
  // had reached the file); the rest of that block is not written, and the
  // blocks after it are.
  std::vector<std::size_t> WrittenTexts(std::size_t failed, FileOp kind) const {
    std::vector<std::size_t> written;
    std::size_t call = 0;
    for (const auto& block : blocks) {
      const std::size_t first = call;
      call += block.texts.size();
      if (failed < first || failed >= call) {
        written.push_back(block.texts.size());
      } else {
        written.push_back(failed - first + (kind == FileOp::kClose ? 1 : 0));
      }
    }
    return written;
  }

  std::string Report(const std::vector<std::size_t>& written) const {
    std::string text = report_header;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      for (std::size_t t = 0; t < written[b]; ++t) text += blocks[b].texts[t] + "\r\n";
    }
    return text;
  }

  // A station file from a report: its header, then the non-empty lines of
  // each of its blocks that got as far as its identifier line; a block cut
  // before that line is no section of the station.
  std::string StationFile(std::size_t s, const std::vector<std::size_t>& written) const {
    std::string text = station_header[s];
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if (blocks[b].station != kStations[s] || written[b] < 3) continue;
      std::string block_text;
      for (std::size_t t = 0; t < written[b]; ++t) block_text += blocks[b].texts[t] + "\r\n";
      for (const auto& line : SplitLines(block_text)) {
        if (!line.empty()) text += line + "\r\n";
      }
    }
    return text;
  }

  std::vector<std::size_t> AllWritten() const { return WrittenTexts(total_calls, FileOp::kWrite); }

  std::string report_header;
  std::string full_report;
  std::vector<Block> blocks;
  std::size_t total_calls = 0;
  std::vector<std::string> station_header;
  std::vector<Lines> copied;
  std::vector<Operation> operations;
};

const FixtureModel& Model() {
  static const FixtureModel model;
  return model;
}

// The file that an operation works on.
std::string FileOf(const Operation& op) {
  switch (op.phase) {
    case Phase::kReading: return "CAPTURE.LOG";
    case Phase::kStationHeaders:
    case Phase::kCopying: return kStations[op.unit] + "-MET.DAT";
    default: return kReport;
  }
}

struct Expected {
  Outcome outcome = Outcome::kFailed;
  std::string box_text;
  std::optional<std::string> report;  // nothing: no 1_XAV.DAT
  std::vector<std::string> stations;
};

std::string DoparText(int number) {
  return "A PRE-DECODING error occurred.\r\nReference error number = DOPAR " + std::to_string(number) +
         "\r\nCheck CAPTURE.LOG for blatant errors.\r\n";
}

Expected ExpectedAfter(const Operation& op, int number) {
  const FixtureModel& model = Model();
  Expected expected;
  expected.box_text = DoparText(number);
  expected.report = model.full_report;
  for (std::size_t s = 0; s < kStations.size(); ++s) expected.stations.push_back(OldStationFile(kStations[s]));
  switch (op.phase) {
    case Phase::kHeader:
      if (op.kind == FileOp::kDelete) expected.report = kOldReport;
      if (op.kind == FileOp::kOpenForWriting) expected.report.reset();
      if (op.kind == FileOp::kWrite) expected.report = "";
      if (op.kind == FileOp::kClose) expected.report = model.report_header;
      break;
    case Phase::kReading: expected.report = model.report_header; break;
    case Phase::kDecoding: {
      // The decoder reports the failure itself and the conversion goes on.
      std::size_t call = op.unit;
      std::size_t b = 0;
      while (call >= model.blocks[b].texts.size()) call -= model.blocks[b++].texts.size();
      const std::string& code = model.blocks[b].code;
      expected.outcome = Outcome::kCompleted;
      expected.box_text = "A DECODING error occurred.\r\nReference error number = " + code + " " +
                          std::to_string(number) + "\r\nCheck " + Subject(code) +
                          " in CAPTURE.LOG.\r\n\r\nThe error is most probably due\r\n"
                          "to a typo or faulty report.\r\n";
      const auto written = model.WrittenTexts(op.unit, op.kind);
      expected.report = model.Report(written);
      for (std::size_t s = 0; s < kStations.size(); ++s) expected.stations[s] = model.StationFile(s, written);
      break;
    }
    case Phase::kReportReading: break;
    case Phase::kStationHeaders:
      for (std::size_t s = 0; s < op.unit; ++s) expected.stations[s] = model.station_header[s];
      if (op.kind == FileOp::kWrite) expected.stations[op.unit] = "";
      if (op.kind == FileOp::kClose) expected.stations[op.unit] = model.station_header[op.unit];
      break;
    case Phase::kCopying:
      for (std::size_t s = 0; s < kStations.size(); ++s) {
        if (s < op.unit) {
          expected.stations[s] = model.StationFile(s, model.AllWritten());
        } else if (s > op.unit) {
          expected.stations[s] = model.station_header[s];
        } else {
          const std::size_t lines = op.line + (op.kind == FileOp::kClose ? 1 : 0);
          expected.stations[s] = model.station_header[s] + JoinLines(model.copied[s], 0, lines);
        }
      }
      break;
  }
  return expected;
}

// The fixture's capture in a fresh directory, with an old report and old
// station files that the conversion replaces, and one it must leave alone.
struct FixtureRun : test::ConversionFixture {
  FixtureRun() {
    fs::copy(kFixture / "CAPTURE.LOG", "CAPTURE.LOG");
    WriteFile(kReport, kOldReport);
    for (const auto& station : kStations) WriteFile(station + "-MET.DAT", OldStationFile(station));
    WriteFile(kUnrelated, OldStationFile("QQQ"));
  }
  ConversionResult Convert() { return ConvertCapture(faulty); }  // 1935 UTC

  test::FaultyFileSystem faulty{files};
};

TEST(InjectedFaults, TheModelDescribesTheFixtureAndItsFileOperations) {
  const FixtureModel& model = Model();
  // The decoder calls and the section rule give the expected files.
  EXPECT_EQ(model.Report(model.AllWritten()), model.full_report);
  for (std::size_t s = 0; s < kStations.size(); ++s) {
    EXPECT_EQ(model.StationFile(s, model.AllWritten()), ReadFile(kFixture / "expected" / (kStations[s] + "-MET.DAT")));
  }
  // A conversion without a fault does exactly the operations of the model.
  FixtureRun run;
  run.faulty.FailOnce(FileOp::kDelete, 0, 0);  // counts only
  const ConversionResult result = run.Convert();
  EXPECT_EQ(result.outcome, Outcome::kCompleted);
  for (const FileOp kind : test::kAllFileOps) {
    EXPECT_EQ(run.faulty.Count(kind), model.Count(kind)) << test::FileOpName(kind);
  }
}

class EveryOperationFailingOnce : public ::testing::TestWithParam<std::tuple<FileOp, int>> {};

TEST_P(EveryOperationFailingOnce, GivesTheBoxAndTheFilesItsPositionCallsFor) {
  const auto [kind, error_code] = GetParam();
  const int number = ClassicNumber(error_code);
  const FixtureModel& model = Model();
  for (long nth = 1; nth <= model.Count(kind); ++nth) {
    const Operation& op = model.Nth(kind, nth);
    const Expected expected = ExpectedAfter(op, number);
    SCOPED_TRACE(std::string(test::FileOpName(kind)) + " #" + std::to_string(nth) + " (" + PhaseName(op.phase) + ")");
    FixtureRun run;
    run.faulty.FailOnce(kind, nth, error_code);
    const ConversionResult result = run.Convert();
    ASSERT_TRUE(run.faulty.Fired());

    EXPECT_EQ(result.outcome, expected.outcome);
    ASSERT_EQ(run.view.boxes.size(), 1u);
    EXPECT_EQ(run.view.boxes[0].title, " XAVCIS ERROR - RECOVERABLE ");
    EXPECT_EQ(run.view.boxes[0].text, expected.box_text);
    // The failure says what was done on which file, and why.
    EXPECT_EQ(run.view.boxes[0].detail,
              std::string(test::FileOpName(kind)) + " " + FileOf(op) + ": " + std::strerror(error_code));
    // A conversion that goes on ends with its summary (and the window lists
    // the files afresh); one that fails ends without.
    const auto summaries = std::count(run.view.log.begin(), run.view.log.end(), "summary");
    EXPECT_EQ(summaries, expected.outcome == Outcome::kCompleted ? 1 : 0);
    EXPECT_EQ(run.view.log.back(), expected.outcome == Outcome::kCompleted ? "ended completed" : "ended failed");

    EXPECT_EQ(fs::exists(kReport), expected.report.has_value());
    if (expected.report && fs::exists(kReport)) {
      EXPECT_EQ(ReadFile(kReport), *expected.report);
    }
    for (std::size_t s = 0; s < kStations.size(); ++s) {
      EXPECT_EQ(ReadFile(kStations[s] + "-MET.DAT"), expected.stations[s]) << kStations[s];
    }
    EXPECT_EQ(ReadFile(kUnrelated), OldStationFile("QQQ"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 3 + kStations.size() - (expected.report ? 0 : 1)) << "a file too many";
  }
}

std::string OperationCaseName(const ::testing::TestParamInfo<std::tuple<FileOp, int>>& info) {
  std::string name = test::FileOpName(std::get<0>(info.param));
  for (char& c : name) c = c == ' ' ? '_' : c;
  switch (std::get<1>(info.param)) {
    case ENOSPC: return name + "_ENOSPC";
    case EACCES: return name + "_EACCES";
    case EIO: return name + "_EIO";
    case ENOENT: return name + "_ENOENT";
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(InjectedFaults, EveryOperationFailingOnce,
                         ::testing::Combine(::testing::ValuesIn(test::kAllFileOps),
                                            ::testing::Values(ENOSPC, EACCES, EIO, ENOENT)),
                         OperationCaseName);

}  // namespace
}  // namespace xav
