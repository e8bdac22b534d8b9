#pragma once
// The piece splitter shared by the decoders. A piece is the text before a
// separator; adjacent separators give empty pieces, and the text after the
// last separator is not a piece. A table has a fixed capacity: pieces
// beyond it are ignored. Positions count from 1; any other position
// (0, negative, beyond the count) reads as the empty text.
#include <string_view>
#include <vector>

namespace xav {

class PieceTable {
 public:
  PieceTable() = default;
  explicit PieceTable(std::vector<std::string_view> pieces) : pieces_(std::move(pieces)) {}
  long Count() const { return static_cast<long>(pieces_.size()); }
  std::string_view At(long position) const {
    return position >= 1 && position <= Count() ? pieces_[static_cast<std::size_t>(position - 1)] : std::string_view{};
  }

 private:
  std::vector<std::string_view> pieces_;
};

// Pieces ended by separator, at most capacity of them.
PieceTable SplitEndedBy(std::string_view text, char separator, long capacity);

// The winds-aloft variant: the k-th space ends piece k, which is empty when
// the next character is a space too (a group followed by two or more spaces
// is lost), and otherwise the text since the previous space.
PieceTable SplitWindWords(std::string_view text, long capacity);

}  // namespace xav
