#include "convert/pre_decoder.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "convert/conversion_driver.h"
#include "failure/failure.h"
#include "platform/seeded_random.h"
#include "tests/convert/conversion_fixture.h"

namespace xav {
namespace {

using Lines = std::vector<std::string>;

struct Stored {
  Lines table;             // LineTable without the CR LF of each entry
  Lines stations;          // StationList
  std::vector<long> from;  // the capture line of each entry
};

Stored StoredBy(const ConversionContext& context) {
  Stored stored{{}, context.stations.identifiers(), {}};
  for (const LineTable::Entry& entry : context.lines.entries()) {
    EXPECT_TRUE(entry.text.ends_with("\r\n")) << entry.text;
    stored.table.push_back(entry.text.substr(0, entry.text.size() - 2));
    stored.from.push_back(entry.capture_line);
  }
  return stored;
}

// The capture's lines read by the driver's reading step, from lines in
// memory and from a file, whose reader lets the reading step find the
// lines itself, with the byte searches of each path this processor runs:
// all must store the same.
Stored PreDecode(const Lines& capture) {
  test::ConversionFixture fixture;
  ConversionContext& context = fixture.context();
  LinesInMemory lines(capture);
  ReadCapture(context, lines);
  const Stored stored = StoredBy(context);

  std::string text;
  for (const std::string& line : capture) text += line + "\r\n";
  for (const VectorPath path : {VectorPath::kPortable, VectorPath::kSse2, VectorPath::kAvx2}) {
    if (!Runs(path)) continue;
    test::ConversionFixture from_file;
    test::WriteFile("CAPTURE.LOG", text);
    ReadCapture(from_file.context(), *from_file.files.OpenForReading("CAPTURE.LOG"), path);
    const Stored stored_from_file = StoredBy(from_file.context());
    EXPECT_EQ(stored_from_file.table, stored.table) << static_cast<int>(path);
    EXPECT_EQ(stored_from_file.stations, stored.stations) << static_cast<int>(path);
    EXPECT_EQ(stored_from_file.from, stored.from) << static_cast<int>(path);
  }
  return stored;
}

TEST(PreDecodeLine, KeepsReportsDropsChatterAndStoresHeadingsOnce) {
  const Stored stored = PreDecode({
      "CONNECT 2400",    // no rule touches it: kept
      "Host Name: CIS",  // chatter words, in any position
      "Enter choice !", "Off at 14:03", "NO CARRIER", "CompuServe", std::string("X\x04Y"),
      "1 Surface Observations",  // second character a space
      "  16Z 30 SCT C50 BKN.",   // indented continuation
      "AVIATION WEATHER MENU", "DFW SA 1250 25 SCT",
      "DFW RS 1310 20 SCT",  // special observation becomes an observation
      "ABC FT 121010 C30 BKN", "BOS SA 1150 M12 OVC", "XYZ FT 121010 CLR",
      "KDFW SA 1250",     // four-letter identifier: no observation
      "ABC(SA 1250",      // "(" before the type: no observation
      "offline and OFF",  // exact case: no chatter word here
  });
  EXPECT_EQ(stored.table,
            (Lines{"CONNECT 2400", "SURFACE WEATHER OBSERVATIONS", "DFW SA 1250 25 SCT", "DFW SA 1310 20 SCT",
                   "TERMINAL FORECASTS", "ABC FT 121010 C30 BKN", "BOS SA 1150 M12 OVC", "XYZ FT 121010 CLR",
                   "KDFW SA 1250", "ABC(SA 1250", "offline and OFF"}));
  EXPECT_EQ(stored.stations, (Lines{"DFW", "DFW", "BOS"}));
  // A heading comes from the line that made it.
  EXPECT_EQ(stored.from, (std::vector<long>{1, 11, 11, 12, 13, 13, 14, 15, 16, 17, 18}));
}

TEST(PreDecodeLine, WindsTableRowsBecomeStationLinesUntilTheModeEnds) {
  const Stored stored = PreDecode({
      "FT  3000    6000    9000",  // the header is replaced by the heading
      "BOS 3127 3238+04",
      "MSP      2715+01",
      "ABC(SA 1250",  // rewritten too while the table runs
      "AB",           // short rows keep what they have
      "ABCD",
      "DFW SA 1250 25 SCT",  // an observation ends the table ...
      "ORD 2912 2920+03",    // ... so this row stays as it is
      "FT  3000    6000",
      "SFO 2706 2812+09",
      "One moment please",  // chatter ends it as well
      "DEN 3120-05",
      "FT  3000",
      "LAX SA 1250 CLR",
  });
  EXPECT_EQ(stored.table,
            (Lines{"WINDS ALOFT", "BOS FD 3127 3238+04", "MSP FD      2715+01", "ABC FD SA 1250", "AB FD ", "ABC FD ",
                   "SURFACE WEATHER OBSERVATIONS", "DFW SA 1250 25 SCT", "ORD 2912 2920+03", "WINDS ALOFT",
                   "SFO FD 2706 2812+09", "DEN 3120-05", "WINDS ALOFT", "LAX SA 1250 CLR"}));
  EXPECT_EQ(stored.stations, (Lines{"DFW", "LAX"}));
}

TEST(PreDecodeLine, IdentifierMessageGivesASubstituteRow) {
  const Stored stored = PreDecode({
      "% Identifier XYZ not found Host",  // the message wins over a chatter word
      "QRS 1707 2114+14",                 // and the table goes on after it
      "% Identifier AB",                  // short: fewer than three characters
  });
  ASSERT_EQ(stored.table.size(), 5u);
  EXPECT_EQ(stored.table[0], "WINDS ALOFT");
  const std::regex row(
      R"((XYZ) FD ((\d{4}) (\d{4}\+02) (\d{4}-16) (\d{4}-24) (\d{4}-32) (\d{4}-40) (\d{4}-48) (\d{4}-56) ))");
  EXPECT_TRUE(std::regex_match(stored.table[1], row)) << stored.table[1];
  EXPECT_EQ(stored.table[2], "QRS FD 1707 2114+14");
  EXPECT_EQ(stored.table[3], "WINDS ALOFT");
  EXPECT_TRUE(stored.table[4].starts_with("AB FD ")) << stored.table[4];
  // The same second of the clock gives the same substitute row.
  EXPECT_EQ(stored.table[1].substr(7), stored.table[4].substr(6));
}

TEST(MakeSubstituteWinds, DirectionsAndSpeedsStayInTheirRanges) {
  test::FixedClock clock;
  SeededRandom random;
  for (int second = 0; second < 300; ++second) {
    clock.Set({2026, 12, 22, 10, second / 60, second % 60});
    const std::string row = MakeSubstituteWinds(clock, random);
    ASSERT_EQ(row.size(), 61u) << row;
    for (std::size_t at = 0; at < row.size();) {
      const int direction = std::stoi(row.substr(at, 2));
      const int speed = std::stoi(row.substr(at + 2, 2));
      EXPECT_GE(direction, 10);
      EXPECT_LE(direction, 36);
      EXPECT_GE(speed, 1);
      EXPECT_LE(speed, 41);
      at = row.find(' ', at) + 1;
    }
  }
}

TEST(DropRepeatedWinds, KeepsTheFirstOfARunOfOneStation) {
  test::ConversionFixture fixture;
  LineTable& lines = fixture.context().lines;
  for (const char* entry :
       {"ABC FD 1\r\n", "DFW SA 1250\r\n", "ABC FD 2\r\n", "XYZ FD 3\r\n", "ABC FD 4\r\n", "ABC FD 5\r\n"}) {
    lines.Store(entry);
  }
  DropRepeatedWinds(lines);
  Lines left;
  for (const LineTable::Entry& entry : lines.entries()) left.push_back(entry.text);
  EXPECT_EQ(left, (Lines{"ABC FD 1\r\n", "DFW SA 1250\r\n", "", "XYZ FD 3\r\n", "ABC FD 4\r\n", ""}));
}

TEST(PreDecodeLine, MoreThanOneHundredObservationsAreSubscriptOutOfRangeAtTheirLine) {
  test::ConversionFixture fixture;
  ConversionContext& context = fixture.context();
  Lines capture(100, "ABC SA 1250");
  capture.push_back("ABC RS 1250");
  LinesInMemory lines(capture);
  try {
    ReadCapture(context, lines);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 9);
    EXPECT_EQ(failure.Detail(), "read CAPTURE.LOG line 101: more than 100 observations");
  }
  EXPECT_EQ(context.stations.identifiers().size(), 100u);
}

}  // namespace
}  // namespace xav
