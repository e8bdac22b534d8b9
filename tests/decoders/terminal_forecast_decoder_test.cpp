/*
 * Feeds FT forecast lines to DecodeReport and checks the texts and failures that the recording
 * services collect. Decoded runs one forecast on its own recorder, and WithHeading builds the
 * expected output from the sky layers alone. Words that belong to no layer, such as the time
 * group, wind or visibility, leave no trace in the output, so an empty layer list means that just
 * the heading is written.
 */
#include "decoders/report_kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/doubles/recording_decoder_services.h"

namespace xav {
namespace {

using test::RecordingDecoderServices;
using Lines = std::vector<std::string>;
using test::ReportedFailure;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const Lines kHeading = {"\r\n", "TERMINAL FORECASTS\r\n", "ABC\r\n"};

RecordingDecoderServices Decoded(const std::string& forecast) {
  RecordingDecoderServices services;
  DecodeReport(services, ReportKindOf("FT"), forecast + "\r\n");
  return services;
}

// Adds the CR LF to each layer, so the tables below list bare text; the heading texts already
// carry theirs.
Lines WithHeading(const Lines& layers) {
  Lines lines = kHeading;
  for (const auto& layer : layers) lines.push_back(layer + "\r\n");
  return lines;
}

// A C before the height makes a ceiling of BKN and a measured ceiling of OVC; 250 BKN has no C and
// stays a plain broken layer. The expected spelling OCCASSIONAL is the decoder's exact output.
TEST(TerminalForecastDecoder, WorkedExamples) {
  struct Case {
    std::string forecast;
    Lines layers;
  } cases[] = {
      {"ABC FT 121010 C30 BKN 250 BKN 3312G22 CHC C15 OVC 3R-.",
       {"CEILING 3000 FT", "25000 FT BROKEN", "MEASURED CEILING 1500 FT"}},
      {"ABC FT 121010 30 SCT OCNL C25 BKN 1512.", {"3000 FT SCATTERED", "OCCASSIONAL CEILING 2500 FT"}},
      {"ABC FT 121010 CLR 1510.", {"CLEAR "}},
  };
  for (const auto& c : cases) {
    const auto services = Decoded(c.forecast);
    EXPECT_THAT(services.lines, ElementsAreArray(WithHeading(c.layers))) << c.forecast;
    EXPECT_THAT(services.failures, IsEmpty()) << c.forecast;
  }
}

// SCT must match the whole word, so -SCT and SCT. give nothing, whereas CLR counts at the end of a
// longer word such as SCTCLR. Heights are text with 00 added: C2500 keeps 250 and becomes 25000,
// and a small c is not a designator, so it stays in c2500.
TEST(TerminalForecastDecoder, SkyConditionWords) {
  std::string fillers;  // words 4 to 19
  for (int filler = 4; filler <= 19; ++filler) fillers += " X";
  const auto many_words = "ABC FT 121010" + fillers + " X CLR 1510.";  // CLR is word 21
  // Leading spaces are trimmed and take no place in the table: CLR is word 20.
  const auto indented = "  ABC FT 121010" + fillers + " CLR 1510.";

  struct Case {
    std::string forecast;
    Lines layers;
  } cases[] = {
      // The text after the last space is not a word.
      {"ABC FT 121010 25 OVC", {}},
      {"ABC FT 121010 CLR", {}},
      {"ABCFT", {}},
      {"ABC FT 121010 25 OVC ", {"2500 FT OVERCAST"}},
      // OCNL qualifies only BKN, and only two words before it.
      {"ABC FT 121010 OCNL C8 OVC 1510.", {"MEASURED CEILING 800 FT"}},
      {"ABC FT 121010 OCNL 30 SCT 1510.", {"3000 FT SCATTERED"}},
      {"ABC FT 121010 OCNL BKN 1510.", {"OCNL00 FT BROKEN"}},
      {"ABC FT 121010 OCNL 30 BKN 1510.", {"OCCASSIONAL 3000 FT BROKEN"}},
      {"ABC FT 121010 -SCT sct SCT. 1510.", {}},
      // A designator keeps at most three characters after it.
      {"ABC FT 121010 C2500 BKN E120 SCT C BKN M8 SCT 1510.",
       {"CEILING 25000 FT", "12000 FT SCATTERED", "CEILING 00 FT", "800 FT SCATTERED"}},
      {"ABC FT 121010 X OVC c25 BKN -5 SCT 1510.", {"X00 FT OVERCAST", "c2500 FT BROKEN", "-500 FT SCATTERED"}},
      {"ABC FT 121010 30 SCT SCTCLR 1510.", {"3000 FT SCATTERED", "CLEAR "}},
      {"ABC FT 121010 30 SCT BKN 1510.", {"3000 FT SCATTERED", "SCT00 FT BROKEN"}},
      {many_words, {}},
      {indented, {"CLEAR "}},
  };
  for (const auto& c : cases) {
    auto expected = WithHeading(c.layers);
    // The station is cut from the untrimmed line, so the indented forecast is headed by two spaces
    // and an A, not by ABC.
    expected[2] = c.forecast.substr(0, 3) + "\r\n";
    const auto services = Decoded(c.forecast);
    EXPECT_THAT(services.lines, ElementsAreArray(expected)) << c.forecast;
    EXPECT_THAT(services.failures, IsEmpty()) << c.forecast;
  }
}

// BKN as word 1 has no word before it, and the second space after BKN puts an empty word before
// OVC. The failure ends the decoding, so the sound layer 25 SCT after it is not written either.
TEST(TerminalForecastDecoder, AnEmptyHeightWordFailsWithFiveAndKeepsWhatWasWritten) {
  struct Case {
    std::string forecast;
    Lines kept;
  } cases[] = {
      {"BKN FT 121010 C30 BKN 1510.", {"\r\n", "TERMINAL FORECASTS\r\n", "BKN\r\n"}},
      {"ABC FT 121010 C30 BKN  OVC 25 SCT 1510.", WithHeading({"CEILING 3000 FT"})},
  };
  for (const auto& c : cases) {
    const auto services = Decoded(c.forecast);
    EXPECT_THAT(services.lines, ElementsAreArray(c.kept)) << c.forecast;
    EXPECT_THAT(services.failures, ElementsAre(ReportedFailure{"DOFT", 5})) << c.forecast;
  }
}

}  // namespace
}  // namespace xav
