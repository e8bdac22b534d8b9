// What every kind of report shares: a write that fails ends the decoding
// with the file's own number, keeps what was written before it, and is
// reported under the kind's code; the box names the kind's code and subject.
#include "decoders/report_kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoders/decoding_failure.h"
#include "tests/decoders/decoding_failure_box.h"
#include "tests/doubles/recording_decoder_services.h"

namespace xav {
namespace {

using Lines = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct FailingWrite {
  std::string type;
  std::string line;  // as stored, without its CR LF
  long fail_after;   // the write after this many texts fails ...
  int number;        // ... with this number
  Lines kept;        // the texts written before it
  std::string code;  // the box's reference code
  std::string subject;
};

void PrintTo(const FailingWrite& c, std::ostream* out) { *out << c.type; }

class EveryKind : public ::testing::TestWithParam<FailingWrite> {};

TEST_P(EveryKind, AFailingWriteIsShownWithItsOwnNumber) {
  const FailingWrite& c = GetParam();
  const ReportKind* kind = FindReportKind(c.type);
  ASSERT_NE(kind, nullptr);
  test::RecordingDecoderServices services;
  services.fail_after = c.fail_after;
  services.fail_number = c.number;
  DecodeReport(services, *kind, c.line + "\r\n");
  EXPECT_THAT(services.lines, ElementsAreArray(c.kept));
  EXPECT_THAT(services.failures, ElementsAre(test::ReportedFailure{c.code, c.number}));
  EXPECT_EQ(DecodingFailureText(*kind, c.number, "CAPTURE.LOG"), test::DecodingFailureBox(c.code, c.number, c.subject));
}

INSTANTIATE_TEST_SUITE_P(
    ReportKinds, EveryKind,
    ::testing::Values(FailingWrite{"SA",
                                   "DCA SA 1250 250 SCT E80 BKN 7H 150/78/65/2010/012",
                                   5,
                                   61,
                                   {"\r\n", "SURFACE WEATHER OBSERVATIONS\r\n", "DCA\r\n",
                                    "VISIBILITY 7 MILES HAZE\r\n", "1250Z\r\n"},
                                   "DOSA",
                                   "SURFACE OBSERVATIONS"},
                      FailingWrite{"FT",
                                   "ABC FT 121010 C30 BKN 250 BKN 1510.",
                                   4,
                                   57,
                                   {"\r\n", "TERMINAL FORECASTS\r\n", "ABC\r\n", "CEILING 3000 FT\r\n"},
                                   "DOFT",
                                   "TERMINAL REPORTS"},
                      FailingWrite{"FD",
                                   "ABC FD 1707 2114+14 2213+08 2414-03 2523-11 2534-23 254538 264947 265656",
                                   8,
                                   61,
                                   {"\r\n", "WINDS ALOFT\r\n", "ABC\r\n", "DATA BASED ON 1432Z\r\n",
                                    "VALID 1432Z TEMPS NEG ABV 24000\r\n", "FEET ABC\r\n", "3000 1707", "6000 2114+14"},
                                   "DOFD",
                                   "WINDS ALOFT"}),
    [](const ::testing::TestParamInfo<FailingWrite>& info) { return info.param.type; });

TEST(ReportKinds, OnlyTheTableTypesAreDecoded) {
  for (const char* type : {"SA", "FT", "FD"}) EXPECT_NE(FindReportKind(type), nullptr) << type;
  // A special observation is rewritten to SA before it is stored; nothing
  // else names a decoder.
  for (const char* type : {"RS", "XX", "sa", "S", ""}) EXPECT_EQ(FindReportKind(type), nullptr) << type;
}

}  // namespace
}  // namespace xav
