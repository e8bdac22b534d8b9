#include "platform/forms/word_wrap.h"

#include <algorithm>

namespace xav::forms {

RowBreak FirstRowOf(std::string_view line, std::size_t width) {
  width = std::max<std::size_t>(width, 1);
  if (line.size() <= width) return {line.size(), line.size()};
  // The line goes on past the row, so line[width] exists: a space there
  // ends a word that fills the row exactly. Only the row and that byte are
  // looked at, so laying out a long line takes time in step with its length.
  const std::string_view head = line.substr(0, width + 1);
  const std::size_t space = head.find_last_of(' ');
  const std::size_t text = head.find_first_not_of(' ');
  if (space != std::string_view::npos && text < space) {
    const std::size_t next = line.find_first_not_of(' ', space);
    return {line.find_last_not_of(' ', space) + 1, next == std::string_view::npos ? line.size() : next};
  }
  // No word ends within the row (leading spaces are no word end).
  return {width, width};
}

std::vector<std::string_view> WrapLine(std::string_view line, std::size_t width) {
  std::vector<std::string_view> rows;
  do {
    const RowBreak row = FirstRowOf(line, width);
    rows.push_back(line.substr(0, row.shown));
    line.remove_prefix(row.next);
  } while (!line.empty());
  return rows;
}

}  // namespace xav::forms
