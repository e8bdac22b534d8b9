// What standard error says: one line per cause with its count and a few
// names, every name with -v, the summary.
#include "importer/messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace xav::import {
namespace {

using testing::ElementsAre;

TEST(MessagesTest, SaysEachCauseOnceWithItsCountAndAFewNames) {
  std::vector<ImportError> errors;
  // EGLL comes twice, so seven errors name six stations. The count is of reports, while the names
  // stop after five, which leaves EHAM behind the dots.
  for (const char* station : {"EGLL", "LFPG", "EDDF", "LIRF", "LEMD", "EHAM", "EGLL"}) {
    errors.push_back({Cause::kNoOldIdentifier, station, "METAR"});
  }
  // Added before the shared identifier but expected after it, so the lines don't follow the order
  // in which the errors came in.
  errors.push_back({Cause::kMissingWind, "KDMH", "METAR"});
  errors.push_back({Cause::kSharedIdentifier, "PXYZ", "TAF (XYZ is KXYZ's)"});
  EXPECT_THAT(CauseLines(errors, false),
              ElementsAre("7 reports of stations without an old identifier left out (EGLL, LFPG, EDDF, LIRF, "
                          "LEMD, ...; --ident maps them)",
                          "1 report left out: another station has the same old identifier (PXYZ; --ident maps "
                          "them to another)",
                          "1 observation without a wind: shown as WIND FROM 0 DEGREES (KDMH)"));
  const auto verbose = CauseLines(errors, true);
  // Nine errors get a line each, and the three lines by cause follow: twelve in all. Index 8 is
  // therefore the last error added, PXYZ.
  ASSERT_EQ(verbose.size(), errors.size() + 3);
  EXPECT_EQ(verbose[0], "EGLL METAR: left out: no old identifier (--ident maps it)");
  EXPECT_EQ(verbose[8], "PXYZ TAF (XYZ is KXYZ's): left out: another station has the old identifier");
}

TEST(MessagesTest, SummarisesWhatWasWrittenInTheSingularForOne) {
  // Ones and larger numbers are mixed so that both the singular and the plural forms appear in a
  // single line.
  ImportCounts counts;
  counts.observations = 1;
  counts.forecasts = 2400;
  counts.winds_rows = 1;
  counts.replaced = 1;
  counts.left_out = 3;
  counts.passed_over = 1;
  EXPECT_EQ(SummaryLine(counts),
            "1 observation, 2,400 forecasts and 1 winds row written; 1 report replaced by a later one; 3 left out; "
            "1 line of no report passed over");
  // Commas are set in threes from the right, and a number below one thousand gets none.
  EXPECT_EQ(WithThousands(1234567), "1,234,567");
  EXPECT_EQ(WithThousands(999), "999");
}

}  // namespace
}  // namespace xav::import
