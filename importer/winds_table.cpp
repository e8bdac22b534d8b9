#include "importer/winds_table.h"

#include <array>

#include "importer/groups.h"
#include "oldform/winds_table.h"

namespace xav::import {
namespace {

struct RowGroup {
  std::string_view text;
  std::size_t start = 0, end = 0;  // columns of its first and last character
};

// The words of a line from a column on, with the columns they stand in.
std::vector<RowGroup> WordsWithColumns(std::string_view line, std::size_t from) {
  std::vector<RowGroup> words;
  for (std::size_t i = from; i < line.size();) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    words.push_back(RowGroup{line.substr(start, i - start), start, i - 1});
  }
  return words;
}

// A row's groups: its words after the identifier.
std::vector<RowGroup> GroupsOf(std::string_view row) { return WordsWithColumns(row, 3); }

// ddss (no temperature), ddss+tt or ddss-tt, or ddsstt above 24000 ft.
bool IsWindsForm(std::string_view group) {
  if (group.size() == 4 || group.size() == 6) return IsDigits(group);
  return group.size() == 7 && IsDigits(group.substr(0, 4)) && (group[4] == '+' || group[4] == '-') &&
         IsDigits(group.substr(5));
}

// Which level of the header each group stands under: a group lies within
// the columns after the previous level's label up to its own label's end.
std::optional<std::vector<int>> LevelsByColumn(const std::vector<RowGroup>& groups,
                                               const std::vector<TableLevel>& levels) {
  std::vector<int> placed;
  for (const auto& group : groups) {
    std::optional<int> level;
    for (std::size_t k = 0; k < levels.size(); ++k) {
      const std::size_t first = k == 0 ? 3 : levels[k - 1].end + 1;
      if (group.start >= first && group.end <= levels[k].end) level = static_cast<int>(k);
    }
    if (!level || (!placed.empty() && *level <= placed.back())) return std::nullopt;
    placed.push_back(*level);
  }
  return placed;
}

// The converter's placing of a row's groups on the six levels shown, by
// how many groups it reads (all but the one after the last space).
std::array<int, 6> ConverterPlacing(std::size_t groups_written) {
  const std::size_t count = groups_written == 0 ? 0 : groups_written - 1;
  std::size_t first_level = 0;
  if (count >= 2 && count <= 4) first_level = 4;
  if (count >= 5 && count <= 7) first_level = 8 - count;
  std::array<int, 6> group_of_level{-1, -1, -1, -1, -1, -1};
  for (std::size_t level = first_level, g = 0; level < 6 && g < count; ++level, ++g) {
    group_of_level[level] = static_cast<int>(g);
  }
  return group_of_level;
}

}  // namespace

bool WindsTable::LowLevel() const { return header.starts_with(oldform::kWindsHeaderStart); }

bool WindsTable::LevelsOnly() const { return header.find_first_not_of("0123456789 ", 2) == std::string::npos; }

std::string WindsTable::Name() const {
  return "winds table " + (heading.empty() ? "" : heading + " ") + "(" + where + ")";
}

std::vector<TableLevel> HeaderLevels(std::string_view header) {
  std::vector<TableLevel> levels;
  for (const auto& label : WordsWithColumns(header, 2)) {
    if (IsDigits(label.text) && label.text.size() <= 5)
      levels.push_back(TableLevel{DigitsValue(label.text), label.end});
  }
  return levels;
}

std::variant<OldWindsRow, ImportError> WindsRowLine(std::string_view row, const std::vector<TableLevel>& levels) {
  const std::string identifier(row.substr(0, 3));
  const auto groups = GroupsOf(row);
  for (const auto& group : groups) {
    if (!IsWindsForm(group.text)) return ImportError{Cause::kRowGroupOfNoForm, identifier, std::string(group.text)};
  }
  auto placed = LevelsByColumn(groups, levels);
  if (!placed && groups.size() == levels.size()) {
    placed.emplace();
    for (std::size_t k = 0; k < groups.size(); ++k) placed->push_back(static_cast<int>(k));
  }
  if (!placed) return ImportError{Cause::kRowLacksLevel, identifier, "(groups not under the levels)"};

  // Every level from the row's lowest to the table's top must have its
  // group: nothing may stand in for a missing one.
  const int lowest = placed->empty() ? static_cast<int>(levels.size()) : placed->front();
  for (std::size_t k = 0; k < placed->size(); ++k) {
    if ((*placed)[k] != lowest + static_cast<int>(k)) {
      return ImportError{Cause::kRowLacksLevel, identifier, ""};
    }
  }
  if (!placed->empty() && placed->back() != static_cast<int>(levels.size()) - 1) {
    return ImportError{Cause::kRowLacksLevel, identifier, ""};
  }
  // And the converter must place each group where it stands.
  const auto group_of_level = ConverterPlacing(groups.size());
  for (std::size_t shown = 0; shown < oldform::kShownLevels.size(); ++shown) {
    std::optional<std::size_t> wanted;
    for (std::size_t g = 0; g < placed->size(); ++g) {
      if (static_cast<std::size_t>((*placed)[g]) < levels.size() &&
          levels[static_cast<std::size_t>((*placed)[g])].feet == oldform::kShownLevels[shown]) {
        wanted = g;
      }
    }
    const int got = group_of_level[shown];
    if ((wanted && got != static_cast<int>(*wanted)) || (!wanted && got >= 0)) {
      return ImportError{Cause::kRowLacksLevel, identifier, ""};
    }
  }

  OldWindsRow result;
  result.text = identifier;
  // Blanks for the lowest levels the row lacks, as the table had them.
  if (!groups.empty() && lowest > 0) {
    const std::size_t column = levels[static_cast<std::size_t>(lowest - 1)].end + 2;
    result.text.resize(column - 1, ' ');
  }
  bool sign_limit = false;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    std::string group(groups[g].text);
    // The converter puts a minus before the temperature of the fourth and
    // later groups unless one stands there: a zero is written -00.
    if (static_cast<int>(g) + 1 >= oldform::kFirstGroupOfNegativeTemperatures && g + 1 < groups.size()) {
      if (group.size() == 7 && group.substr(4) == "+00") group[4] = '-';
      if (group.size() != 6 && (group.size() != 7 || group[4] != '-')) sign_limit = true;
    }
    result.text += " " + group;
  }
  if (sign_limit) result.limits.push_back(Cause::kTemperatureSignAloft);
  return result;
}

}  // namespace xav::import
