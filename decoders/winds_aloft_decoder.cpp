// A winds-aloft line is not translated: its groups are assigned to the six
// levels from 3000 to 24000 ft by how many there are, a minus sign is put
// before the temperature of the fourth and higher groups, and each level's
// group is written after its height. Groups are found only by the spaces
// between them, never by column.
#include "decoders/winds_aloft_decoder.h"

#include <array>
#include <vector>

#include "decoders/pieces.h"
#include "decoders/report_section.h"
#include "decoders/stored_line.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
namespace {

constexpr long kWordCapacity = 200;
constexpr long kGroupCapacity = 20;
constexpr std::size_t kLevelCount = 6;
constexpr std::array<std::string_view, kLevelCount> kLevelHeights{"3000 ",  "6000 ",  "9000 ",
                                                                  "12000 ", "18000 ", "24000 "};

// From the fourth group on every temperature is below zero: a group whose
// fifth character is not "-" gets one there (2414 becomes 2414-, 254538
// becomes 2545-38, and 2414+03 becomes 2414-+03). A group of fewer than
// four characters has no place for it and fails.
std::string WithMinusSign(const std::string& group) {
  if (CharIs(group, 5, '-')) return group;
  const long rest = static_cast<long>(group.size()) - 4;
  return Join({Left(group, 4), "-", Mid(group, 5, rest)});
}

// The groups of words 3 on (words 1 and 2 are the identifier and "FD");
// empty words are gaps, not groups.
std::vector<std::string> WindGroups(const PieceTable& words) {
  std::vector<std::string> groups;
  for (long k = 3; k <= words.Count(); ++k) {
    const auto word = words.At(k);
    if (word.empty()) continue;
    if (static_cast<long>(groups.size()) == kGroupCapacity) break;
    // A group of 8 or more characters is no group of the table: it keeps its
    // place, empty.
    std::string group = word.size() >= 8 ? std::string() : std::string(word);
    if (groups.size() + 1 >= 4) group = WithMinusSign(group);
    groups.push_back(std::move(group));
  }
  return groups;
}

// Levels without a forecast are left blank at the start of a row, so a
// short row lacks its lowest levels; two to four groups are the two top
// levels only.
std::array<std::string, kLevelCount> LevelGroups(const std::vector<std::string>& groups) {
  const auto count = groups.size();
  std::size_t first_level = 0;
  if (count >= 2 && count <= 4) first_level = 4;
  if (count >= 5 && count <= 7) first_level = 8 - count;
  std::array<std::string, kLevelCount> levels;
  for (std::size_t level = first_level, g = 0; level < kLevelCount && g < count; ++level, ++g) {
    levels[level] = groups[g];
  }
  return levels;
}

}  // namespace

void DecodeWindsAloft(DecoderServices& services, const ReportKind& kind, std::string_view line) {
  const auto report_time = services.FormatUtcTime() + "Z";
  const auto station = StoredLine(line).station();
  AppendSectionHeading(services, kind, line);
  services.AppendReportLine(Join({"DATA BASED ON ", report_time, kCrLf}));
  services.AppendReportLine(Join({"VALID ", report_time, " TEMPS NEG ABV 24000", kCrLf}));
  services.AppendReportLine(Join({"FEET ", station, kCrLf}));

  const auto levels = LevelGroups(WindGroups(SplitWindWords(line, kWordCapacity)));
  // The level lines carry no CR LF of their own: they stand on consecutive
  // lines of the report.
  for (std::size_t level = 0; level < kLevelCount; ++level) {
    services.AppendReportLine(Join({kLevelHeights[level], levels[level]}));
  }
}

}  // namespace xav
