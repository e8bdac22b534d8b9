/*
 * Cuts a line into pieces that are views of the caller's text, not copies, so that text must
 * outlive the table.
 */
#include "decoders/pieces.h"

namespace xav {

PieceTable SplitEndedBy(std::string_view text, char separator, long capacity) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size() && static_cast<long>(pieces.size()) < capacity; ++i) {
    if (text[i] != separator) continue;
    pieces.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return PieceTable(std::move(pieces));
}

PieceTable SplitWindWords(std::string_view text, long capacity) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size() && static_cast<long>(pieces.size()) < capacity; ++i) {
    if (text[i] != ' ') continue;
    // "AB  CD " gives "", "" and "CD": the first space drops AB because another follows, and the
    // second has nothing before it.
    const bool space_follows = i + 1 < text.size() && text[i + 1] == ' ';
    pieces.push_back(space_follows ? std::string_view{} : text.substr(start, i - start));
    start = i + 1;
  }
  return PieceTable(std::move(pieces));
}

}  // namespace xav
