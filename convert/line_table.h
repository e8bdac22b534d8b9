#pragma once
// LineTable: the lines a conversion keeps of the capture, in the order they
// were stored (pre-decoded capture lines and heading lines, each with its
// CR LF, and a last entry of CR LF alone), with the capture line each came
// from, so that a failure in decoding it can say where it happened.
#include <cstddef>
#include <string>
#include <vector>

#include "failure/failure.h"

namespace xav {

inline constexpr long kLineTableCapacity = 3999;
// The text that the lines of one table (LineTable, and the station-file
// pass's ReportLines) may hold in all. A line may have 16 MiB, so without
// it 3999 long lines would hold a capture of many gigabytes in memory;
// beyond it is "Out of string space".
inline constexpr std::size_t kStringSpace = 64 * 1024 * 1024;

// Thrown by Store when the table is full. The conversion then stops at
// once and without a message; the driver's handler takes this failure
// apart from all others, which end with the "DOPAR" box.
class LineLimitReached final : public Failure {
 public:
  LineLimitReached();
};

class LineTable {
 public:
  struct Entry {
    std::string text;
    long capture_line = 0;  // 0: not from the capture (the closing CR LF)
  };

  // The capture line that the entries stored from now on come from.
  void SetCaptureLine(long number) { capture_line_ = number; }

  // Text becomes the next entry. The call that would store entry 4000
  // throws LineLimitReached instead, and a text beyond the string space is
  // "Out of string space" (14).
  void Store(std::string text);

  // Entry index (from 0) becomes empty; it stays in the table and matches
  // no station.
  void Blank(std::size_t index) { entries_[index].text.clear(); }

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::size_t stored_text_ = 0;  // characters stored so far
  long capture_line_ = 0;
};

}  // namespace xav
