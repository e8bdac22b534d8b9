#include "platform/forms/dos_file_pattern.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace xav::forms {
namespace {

// Bytes above 126 as \xHH, so that a case prints as plain text.
std::string Printable(std::string_view text) {
  std::string printable;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      printable += c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      printable += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return printable;
}

struct PatternCase {
  const char* patterns;
  const char* name;
  bool matches;
  friend void PrintTo(const PatternCase& c, std::ostream* out) {
    *out << Printable(c.patterns) << " / " << Printable(c.name);
  }
};

class DosFilePattern : public testing::TestWithParam<PatternCase> {};

// A case's name: the pattern, Takes or Refuses, the file name, spelled in
// letters, digits and "_" (StarDotDAT_Or_CAPTUREDotLOG_Takes_ABC_METDotDAT).
std::string Spelled(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string spelled;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) && byte < 128) {
      spelled += c;
    } else if (c == '*') {
      spelled += "Star";
    } else if (c == '?') {
      spelled += "Any";
    } else if (c == '.') {
      spelled += "Dot";
    } else if (c == ';') {
      spelled += "_Or_";
    } else if (c == '-' || c == '_') {
      spelled += '_';
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      spelled += {'x', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return spelled;
}

std::string CaseName(const testing::TestParamInfo<PatternCase>& info) {
  return Spelled(info.param.patterns) + (info.param.matches ? "_Takes_" : "_Refuses_") + Spelled(info.param.name);
}

TEST_P(DosFilePattern, MatchesAsDosWould) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(MatchesAnyDosPattern(c.patterns, c.name), c.matches) << Printable(c.patterns) << " / " << Printable(c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DosFilePattern,
    testing::Values(
        // The window's own pattern: every .DAT file and the capture.
        PatternCase{"*.DAT;CAPTURE.LOG", "ABC-MET.DAT", true}, PatternCase{"*.DAT;CAPTURE.LOG", "1_XAV.DAT", true},
        PatternCase{"*.DAT;CAPTURE.LOG", "CAPTURE.LOG", true}, PatternCase{"*.DAT;CAPTURE.LOG", "XAV.CNF", false},
        PatternCase{"*.DAT;CAPTURE", "CAPTURE", true},  // a capture without an extension
        // Letters without regard to case, other bytes exactly.
        PatternCase{"*.DAT", "abc-met.dat", true}, PatternCase{"CAPTURE.LOG", "Capture.Log", true},
        PatternCase{"\xE9T\xC9.DAT", "\xC9T\xC9.DAT", false},
        // The extension is a part of its own: no prefix, no suffix.
        PatternCase{"*.DAT", "X.DATA", false}, PatternCase{"*.DAT", "X.DA", false},
        PatternCase{"*.DAT", "X.DAT.BAK", false}, PatternCase{"*.DAT", "DAT", false},
        // "*.*" takes names with and without a dot; "*" only those without.
        PatternCase{"*.*", "README", true}, PatternCase{"*.*", "A.B.C", true}, PatternCase{"*", "README", true},
        PatternCase{"*", "A.TXT", false},
        // "?" is one character or none at the end of its part.
        PatternCase{"FILE?.DAT", "FILE1.DAT", true}, PatternCase{"FILE?.DAT", "FILE.DAT", true},
        PatternCase{"FILE?.DAT", "FILE12.DAT", false}, PatternCase{"?.DAT", "AB.DAT", false},
        // "*" ends its part: what follows it there is not looked at.
        PatternCase{"A*Z.DAT", "ABC.DAT", true}, PatternCase{"A*.D*", "AX.DOC", true},
        PatternCase{"A*.DAT", "B.DAT", false},
        // Empty patterns, and an empty entry after the last ";", match nothing.
        PatternCase{"", "A.DAT", false}, PatternCase{"*.TXT;", "A.DAT", false}, PatternCase{";*.DAT", "A.DAT", true}),
    CaseName);

}  // namespace
}  // namespace xav::forms
