#pragma once
// A winds-aloft table of today's FB bulletin, and its rows in the old form:
// one space between groups, blanks before the first only for the lowest
// levels a row lacks, and no space after the last. The converter finds a
// row's groups by the spaces between them (a group followed by two spaces
// is lost) and places them on the levels by how many there are, never
// reading the group after the last space.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "importer/import_error.h"

namespace xav::import {

struct WindsTable {
  std::string header;             // the level header, control characters removed
  std::vector<std::string> rows;  // the station rows, control characters removed
  std::string heading;            // the bulletin heading above it, when there was one
  std::string where;              // file and line of the header

  // The converter takes a table only from a header starting "FT  3000".
  bool LowLevel() const;
  // FT and the levels alone. The converter drops a line that holds a word
  // of the service's chatter ("Connect", "Host", "% Identifier" ...), and
  // with a header so dropped its rows would be read as lines of no table.
  bool LevelsOnly() const;
  // "winds table FBUS31 KWNO 080201 (file:7)", for messages.
  std::string Name() const;
};

// A level of the header and the column its label ends in (from 0).
struct TableLevel {
  int feet = 0;
  std::size_t end = 0;
};

std::vector<TableLevel> HeaderLevels(std::string_view header);

struct OldWindsRow {
  std::string text;
  std::vector<Cause> limits;
};

// The row as the converter reads it right, or why it cannot be: its groups
// are found under the header's levels by column (or in order when the row
// has a group for every level), and each must be of a winds form.
std::variant<OldWindsRow, ImportError> WindsRowLine(std::string_view row, const std::vector<TableLevel>& levels);

}  // namespace xav::import
