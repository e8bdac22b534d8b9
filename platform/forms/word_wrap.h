#pragma once
// Where a line breaks when it is laid out in rows of a given width: after
// the last word that fits, at a space; inside a word only when that word
// alone is longer than a row, and then right at the row's end. The spaces
// where a line breaks show on neither row.
#include <cstddef>
#include <string_view>
#include <vector>

namespace xav::forms {

struct RowBreak {
  std::size_t shown;  // the row shows the line's first `shown` bytes
  std::size_t next;   // where the next row begins; the line's size when no row follows
};

// The first row of line in rows width cells wide (at least 1).
RowBreak FirstRowOf(std::string_view line, std::size_t width);

// Every row of line; an empty line is one empty row.
std::vector<std::string_view> WrapLine(std::string_view line, std::size_t width);

}  // namespace xav::forms
