#include "platform/printer/job_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace xav {
namespace {

using namespace std::string_literals;

TEST(TextDocumentOf, TheDeviceJobAsUtf8TextWithoutItsClosingEject) {
  struct Case {
    std::string device_job;
    std::string text;
  } cases[] = {
      {"ABC SA 1250 CLR 15\r\n\r\nEND\r\n\f\r\n", "ABC SA 1250 CLR 15\r\n\r\nEND\r\n"},
      {"\f\r\n", "\r\n"},  // an empty file: one blank page
      {"NO EJECT\r\n", "NO EJECT\r\n"},
      // 8-bit characters as the glyphs the window shows: degree, box, shades, accents.
      {"15\xF8"
       "F \xC9\xCD\xBB \xB0\xB1\xB2 \x82\x9C\xE3\r\n\f\r\n",
       "15°F ╔═╗ ░▒▓ é£π\r\n"},
      // Control bytes as their pictures; NUL and 255 as spaces.
      {"\x01\x07\x08\x09\x0B\x1A\x1B[2J\x7F|\0|\xFF|\r\n\f\r\n"s, "☺•◘○♂→←[2J⌂| | |\r\n"},
      // A form feed of the file stays a page break, at a line's start or inside it.
      {"ONE\r\n\f\r\nTWO\r\nTH\fREE\r\n\f\r\n", "ONE\r\n\f\r\nTWO\r\nTH\fREE\r\n"},
      // Only the closing eject goes: a form feed line at the file's end stays.
      {"LAST\r\n\f\r\n\f\r\n", "LAST\r\n\f\r\n"},
  };
  for (const auto& c : cases) {
    const PrintDocument document = TextDocumentOf(c.device_job);
    EXPECT_EQ(document.format, "text/plain") << ::testing::PrintToString(c.device_job);
    EXPECT_EQ(document.data, c.text) << ::testing::PrintToString(c.device_job);
  }
}

// Whatever the file holds, the filter sees one character for each byte and
// no control character but the line ends and the form feed.
TEST(TextDocumentOf, EveryByteBecomesOnePrintableCharacter) {
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  const std::string text = TextDocumentOf(every_byte).data;

  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) ++characters;  // not a continuation byte
    const bool kept = byte == '\r' || byte == '\n' || byte == '\f';
    EXPECT_TRUE(kept || (byte >= 0x20 && byte != 0x7F)) << "byte " << int{byte} << " at " << i;
    // U+0080 to U+009F, the 8-bit controls, are C2 80 to C2 9F.
    if (byte == 0xC2 && i + 1 < text.size()) {
      EXPECT_GE(static_cast<unsigned char>(text[i + 1]), 0xA0) << "an 8-bit control at " << i;
    }
  }
  EXPECT_EQ(characters, 256u);
}

TEST(ForcedJobForm, RawOrTextInAnyCaseElseTheQueueDecides) {
  struct Case {
    const char* value;
    std::optional<JobForm> form;
  } cases[] = {
      {nullptr, std::nullopt}, {"", std::nullopt},       {"auto", std::nullopt},   {"raw", JobForm::kRaw},
      {"RAW", JobForm::kRaw},  {"text", JobForm::kText}, {"Text", JobForm::kText}, {"pdf", std::nullopt},
      {"raw ", std::nullopt},  {"tex", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ForcedJobForm(c.value), c.form) << (c.value ? c.value : "(unset)");
  }
}

}  // namespace
}  // namespace xav
