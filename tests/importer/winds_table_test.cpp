// Winds rows of today's FB table in the old form: the spacing that makes the
// converter place every group on its level, and the rows it cannot place.
#include "importer/winds_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/importer/decoded.h"

namespace xav::import {
namespace {

constexpr std::string_view kHeader = "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000";

std::string RowOf(std::string_view row) {
  auto written = WindsRowLine(row, HeaderLevels(kHeader));
  if (const auto* error = std::get_if<ImportError>(&written)) return "left out: " + error->detail;
  return std::get<OldWindsRow>(written).text;
}

// The six level lines the converter writes for a row of the capture.
std::vector<std::string> LevelsShown(const std::string& row) {
  const auto decoded =
      test::DecodedAs(ReportKindOf("FD"), row.substr(0, 3) + " FD " + (row.size() > 4 ? row.substr(4) : ""));
  return std::vector<std::string>(decoded.items.end() - 6, decoded.items.end());
}

TEST(WindsRowTest, WritesOneSpaceBetweenGroupsAndBlanksOnlyForTheLowestLevels) {
  const struct {
    const char* row;
    const char* written;
    std::vector<std::string> shown;
  } cases[] = {
      {"ABR 1813 1816-01 2115-07 2617-14 2430-24 2238-37 213252 231152 222252",
       "ABR 1813 1816-01 2115-07 2617-14 2430-24 2238-37 213252 231152 222252",
       {"3000 1813", "6000 1816-01", "9000 2115-07", "12000 2617-14", "18000 2430-24", "24000 2238-37"}},
      // A group without temperature before the padding would be lost.
      {"AMA      2932    2641+01 2341-04 2566-18 2580-29 750444 751452 751856",
       "AMA      2932 2641+01 2341-04 2566-18 2580-29 750444 751452 751856",
       {"3000 ", "6000 2932", "9000 2641+01", "12000 2341-04", "18000 2566-18", "24000 2580-29"}},
      {"ALS                      2921-11 3144-23 3169-31 316845 305852 275955",
       "ALS                      2921-11 3144-23 3169-31 316845 305852 275955",
       {"3000 ", "6000 ", "9000 ", "12000 2921-11", "18000 3144-23", "24000 3169-31"}},
      // A space after the last group is dropped; a zero from the fourth
      // group on is written -00 so that no minus is put before it.
      {"ACY 2542 2746+15 2757+08 2659+00 2762-17 2658-28 287742 299952 790264 ",
       "ACY 2542 2746+15 2757+08 2659-00 2762-17 2658-28 287742 299952 790264",
       {"3000 2542", "6000 2746+15", "9000 2757+08", "12000 2659-00", "18000 2762-17", "24000 2658-28"}},
  };
  for (const auto& c : cases) {
    const std::string written = RowOf(c.row);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(LevelsShown(written), c.shown) << written;
  }
}

TEST(WindsRowTest, LeavesOutARowTheConverterWouldPlaceWrong) {
  // A missing level above the lowest, a missing top level, nothing below 24000.
  for (const char* row : {"ABC 1813 1816-01         2617-14 2430-24 2238-37 213252 231152 222252",
                          "ABC 1813 1816-01 2115-07 2617-14 2430-24 2238-37 213252 231152",
                          "ABC                                      2238-37 213252 231152 222252"}) {
    auto written = WindsRowLine(row, HeaderLevels(kHeader));
    ASSERT_TRUE(std::holds_alternative<ImportError>(written)) << row;
    EXPECT_EQ(std::get<ImportError>(written).cause, Cause::kRowLacksLevel) << row;
  }
  for (const char* row : {"ABC 54 1816-01 2115-07 2617-14 2430-24 2238-37 213252 231152 222252",
                          "ABC 1813 23924613 2115-07 2617-14 2430-24 2238-37 213252 231152 222252"}) {
    auto written = WindsRowLine(row, HeaderLevels(kHeader));
    ASSERT_TRUE(std::holds_alternative<ImportError>(written)) << row;
    EXPECT_EQ(std::get<ImportError>(written).cause, Cause::kRowGroupOfNoForm) << row;
  }
}

TEST(WindsRowTest, TakesAHandTypedRowInOrderAndNamesAPositiveTemperatureAloft) {
  auto written = WindsRowLine("ATL 2325 2226+14 2330+08 2231+02 2430-11 2639-23 264039 274050 274861",
                              HeaderLevels("FT 3000 6000 9000 12000 18000 24000 30000 34000 39000"));
  ASSERT_TRUE(std::holds_alternative<OldWindsRow>(written));
  EXPECT_EQ(std::get<OldWindsRow>(written).limits, std::vector<Cause>{Cause::kTemperatureSignAloft});
  EXPECT_EQ(LevelsShown(std::get<OldWindsRow>(written).text)[3], "12000 2231-+02");
}

TEST(WindsRowTest, ReadsTheHeadersLevelsAndWhereTheyEnd) {
  const auto levels = HeaderLevels(kHeader);
  ASSERT_EQ(levels.size(), 9u);
  EXPECT_EQ(levels[0].feet, 3000);
  EXPECT_EQ(levels[0].end, 7u);
  EXPECT_EQ(levels[8].feet, 39000);
  EXPECT_EQ(levels[8].end, 68u);
}

}  // namespace
}  // namespace xav::import
