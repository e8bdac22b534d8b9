// Old identifiers: an --ident line, the table, the K and C rules, no P rule.
#include "importer/station_names.h"

#include <gtest/gtest.h>

#include <sstream>

namespace xav::import {
namespace {

TEST(StationNamesTest, GivesEachStationItsOldIdentifier) {
  // No --ident file is added, so each answer can come only from the table or from a rule.
  const StationNames names;
  const struct {
    const char* icao;
    std::optional<std::string> old_id;
    // Not compared where old_id is nullopt; the loop moves on before it gets to the source.
    OldIdentifier::Source source;
  } cases[] = {
      // Alaska, Hawaii and the Pacific had identifiers of their own.
      {"PAFA", "FAI", OldIdentifier::Source::kTable},
      {"PAJN", "JNU", OldIdentifier::Source::kTable},
      {"PABE", "BET", OldIdentifier::Source::kTable},
      {"PHOG", "OGG", OldIdentifier::Source::kTable},
      {"PHTO", "ITO", OldIdentifier::Source::kTable},
      {"PHKO", "KOA", OldIdentifier::Source::kTable},
      {"PGUA", "UAM", OldIdentifier::Source::kTable},
      {"TJSJ", "SJU", OldIdentifier::Source::kTable},
      // Pittsburgh keeps PIT; Point Hope, Alaska is not Pittsburgh.
      {"KPIT", "PIT", OldIdentifier::Source::kTable},
      {"PPIT", "16A", OldIdentifier::Source::kTable},
      {"CYYZ", "YYZ", OldIdentifier::Source::kTable},
      {"KDSM", "DSM", OldIdentifier::Source::kTable},
      // Not in the table: the K and C rules; no P rule, nothing elsewhere.
      {"KQQQ", "QQQ", OldIdentifier::Source::kRule},
      {"CQQQ", "QQQ", OldIdentifier::Source::kRule},
      {"PQQQ", std::nullopt, OldIdentifier::Source::kRule},
      {"EGLL", std::nullopt, OldIdentifier::Source::kRule},
  };
  for (const auto& c : cases) {
    const auto old_id = names.OldIdentifierOf(c.icao);
    ASSERT_EQ(old_id.has_value(), c.old_id.has_value()) << c.icao;
    if (!old_id) continue;
    EXPECT_EQ(old_id->text, *c.old_id) << c.icao;
    EXPECT_EQ(old_id->source, c.source) << c.icao;
  }
  // The table gives PIT to KPIT. The same three letters made by a rule for PPIT must not pass as
  // the table's own.
  EXPECT_TRUE(names.OldIdentifierOf("KPIT")->TableOwns("KPIT"));
  // The extra parentheses keep the comma inside the braces from splitting the macro's argument in
  // two.
  EXPECT_FALSE((OldIdentifier{"PIT", OldIdentifier::Source::kRule}.TableOwns("PPIT")));
  EXPECT_EQ(names.IcaoOf("FAI"), "PAFA");
  // Both KQQQ and CQQQ shorten to QQQ, so the way back is ambiguous; the K station is the answer.
  EXPECT_EQ(names.IcaoOf("QQQ"), "KQQQ");
}

TEST(StationNamesTest, AnIdentLineComesFirstAndSaysWhereItIsWrong) {
  StationNames names;
  // The sample mixes a CRLF ending, a blank line, a comment and a lower-case pair, and all of them
  // must be accepted.
  std::istringstream good("EGLL LHR\r\n\n# Hilo, as we call it\nphto hlo\n");
  // A result that tests false means the file was taken; otherwise it carries the message compared
  // in the cases below.
  ASSERT_FALSE(names.AddFromFile(good));
  EXPECT_EQ(names.OldIdentifierOf("EGLL")->text, "LHR");
  // The table has ITO for PHTO, so this shows that the file's line wins over the table and that
  // its letters are raised to capitals.
  EXPECT_EQ(names.OldIdentifierOf("PHTO")->text, "HLO");
  EXPECT_EQ(names.OldIdentifierOf("PHTO")->source, OldIdentifier::Source::kIdentFile);
  // The added pair must also work in the other direction.
  EXPECT_EQ(names.IcaoOf("HLO"), "PHTO");

  const struct {
    const char* file;
    const char* fault;
  } bad[] = {
      {"TJSJ\n", "line 1: expected ICAO OLD, as TJSJ SJU"},
      {"TJSJ SJU\nTJS SJU\n", "line 2: \"TJS\" is no four-letter identifier"},
      {"TJSJ SJ-U\n", "line 1: \"SJ-U\" is no three-letter identifier"},
      {"# sky words\nKAAA BKN\n", "line 2: BKN reads as sky to the converter (a cover word, or it holds CLR)"},
      {"KAAA CLR\n", "line 1: CLR reads as sky to the converter (a cover word, or it holds CLR)"},
  };
  for (const auto& c : bad) {
    // A new object for each case, so that a pair accepted before a fault, such as TJSJ SJU, cannot
    // affect the next file.
    StationNames other;
    std::istringstream file(c.file);
    EXPECT_EQ(other.AddFromFile(file), c.fault) << c.file;
  }
}

}  // namespace
}  // namespace xav::import
