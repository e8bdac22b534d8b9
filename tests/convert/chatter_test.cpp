// The pre-decoder's first look at a line against its first rules as they
// read, one after the other: the identifier message anywhere; each chatter
// word in turn; a space for the second character; the menu's title.
#include "convert/chatter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

CaptureLineKind ByTheRules(std::string_view line) {
  const auto holds = [&](std::string_view part) { return line.find(part) != std::string_view::npos; };
  if (holds("% Identifier")) return CaptureLineKind::kIdentifierMessage;
  for (const std::string_view word :
       {"ID:", "choice", "CompuServe", "One moment", "Host", "Off", "Connect", "NO CARRIER", "\x04"}) {
    if (holds(word)) return CaptureLineKind::kChatter;
  }
  if (line.size() >= 2 && line[1] == ' ') return CaptureLineKind::kChatter;
  if (holds("AVIATION WEATHER")) return CaptureLineKind::kChatter;
  return CaptureLineKind::kOther;
}

// The lines of a text cut at CR and LF, as the capture reader cuts them
// (closely enough for lines to look at).
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The look with the byte searches of each path (text/byte_search.h).
CaptureLineKind EveryPath(std::string_view line) {
  const CaptureLineKind kind = ClassifyCaptureLine<vectors::Portable>(line);
#if defined(XAV_X86_VECTORS)
  EXPECT_EQ(ClassifyCaptureLine<vectors::Sse2>(line), kind) << ::testing::PrintToString(line);
  if (Runs(VectorPath::kAvx2)) {
    EXPECT_EQ(ClassifyCaptureLine<vectors::Avx2>(line), kind) << ::testing::PrintToString(line);
  }
#endif
  return kind;
}

void ExpectAgreement(const std::vector<std::string>& lines, std::string_view where) {
  long disagreements = 0;
  for (const std::string& line : lines) {
    const CaptureLineKind kind = EveryPath(line);
    if (kind == ByTheRules(line)) continue;
    if (++disagreements <= 5) {
      ADD_FAILURE() << where << ": " << ::testing::PrintToString(line) << " is " << static_cast<int>(kind)
                    << ", by the rules " << static_cast<int>(ByTheRules(line));
    }
  }
  EXPECT_EQ(disagreements, 0) << where;
}

TEST(ClassifyCaptureLine, AgreesWithTheRulesOnLinesAtTheirEdges) {
  using K = CaptureLineKind;
  const struct {
    std::string line;
    K kind;
  } cases[] = {
      {"", K::kOther},
      {"X", K::kOther},
      {"X ", K::kChatter},
      {" X", K::kOther},
      {"ABC SA 1250 Off", K::kChatter},  // a word at the very end
      {"ABC SA 1250 Of", K::kOther},     // cut short by the line end
      {"CompuServ", K::kOther},
      {"Host", K::kChatter},
      {"host OFF choic", K::kOther},  // exact case only
      {"\x04", K::kChatter},
      {"%", K::kOther},
      {"% Identifie", K::kChatter},  // cut short, but with a blank second character
      {"x% Identifie", K::kOther},
      {"% Identifier", K::kIdentifierMessage},
      {"%% Identifier", K::kIdentifierMessage},          // a "%" that is not the message, then the message
      {"Host % Identifier ABC", K::kIdentifierMessage},  // the message wins over a word before it ...
      {"  % Identifier ABC", K::kIdentifierMessage},     // ... and over a blank second character
      {"X AVIATION WEATHER", K::kChatter},
      {"AVIATION WEATHE", K::kOther},
      {std::string(40, 'x') + "% Identifier", K::kIdentifierMessage},
      {std::string(40, 'x') + "NO CARRIER", K::kChatter},
      {std::string("AB\0CD ID:", 9), K::kChatter},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ByTheRules(c.line), c.kind) << ::testing::PrintToString(c.line);
    EXPECT_EQ(EveryPath(c.line), c.kind) << ::testing::PrintToString(c.line);
  }
}

// Lines of every length up to 100, made of pieces of the words (whole,
// cut short, next to each other), "%" and the message around them, and
// filler, so that every word and the message meet the line's start, its
// end and every position between.
TEST(ClassifyCaptureLine, AgreesWithTheRulesOnGeneratedLines) {
  const std::vector<std::string_view> pieces{
      "ID:",        "ID",           "choice",      "choic",     "CompuServe", "Compu",
      "One moment", "One ",         "Host",        "Hos",       "Off",        "Of",
      "Connect",    "Conn",         "NO CARRIER",  "NO CARRIE", "\x04",       "AVIATION WEATHER",
      "AVIATION",   "% Identifier", "% Identifie", "%",         " ",          "  ",
      "x",          "ABC",          "SA",          "\xe9"};
  std::mt19937 random(1994);
  std::vector<std::string> lines;
  for (int i = 0; i < 200000; ++i) {
    const std::size_t length = random() % 101;
    std::string line;
    while (line.size() < length) line += pieces[random() % pieces.size()];
    line.resize(length);
    lines.push_back(std::move(line));
  }
  ExpectAgreement(lines, "generated lines");
}

// The inputs the fuzzers found worth keeping: the pre-decoder's and the
// whole conversion's.
TEST(ClassifyCaptureLine, AgreesWithTheRulesOnTheFuzzCorpora) {
  std::size_t files = 0;
  for (const char* corpus : {"fuzz/corpus/pre_decode", "fuzz/corpus/conversion"}) {
    for (const auto& entry : std::filesystem::directory_iterator(test::SourcePath(corpus))) {
      ExpectAgreement(LinesOf(test::ReadFile(entry.path())), entry.path().string());
      ++files;
    }
  }
  EXPECT_GT(files, 0u) << "no corpus found";
}

}  // namespace
}  // namespace xav
