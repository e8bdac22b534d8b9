#pragma once
// A line as the line table stores it and a decoder receives it: one
// pre-decoded capture line followed by CR LF. Characters 1 to 3 are the
// station identifier, character 4 is a space and characters 5 and 6 the
// report type; a short line has a shorter station or an empty type. The
// pre-decoder reads a capture line the same way before it is stored.
#include <cstddef>
#include <string>
#include <string_view>

namespace xav {

class StoredLine {
 public:
  static constexpr std::size_t kStationLength = 3;
  static constexpr std::size_t kTypeOffset = 4;  // characters 5 and 6
  static constexpr std::size_t kTypeLength = 2;

  constexpr explicit StoredLine(std::string_view text) : text_(text) {}

  constexpr std::string_view station() const { return text_.substr(0, kStationLength); }
  // Whether the station is identifier. Compared byte by byte: the decoding
  // loop asks it of every stored line for every station, and for three
  // bytes a call of the library's comparison costs more than comparing.
  constexpr bool IsOfStation(std::string_view identifier) const {
    const std::string_view own = station();
    if (own.size() != identifier.size()) return false;
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (own[i] != identifier[i]) return false;
    }
    return true;
  }
  constexpr std::string_view type() const {
    return text_.size() > kTypeOffset ? text_.substr(kTypeOffset, kTypeLength) : std::string_view{};
  }

 private:
  std::string_view text_;
};

// Overwrites the report type of a line that has one (both its characters).
inline void SetReportType(std::string& line, std::string_view type) {
  line.replace(StoredLine::kTypeOffset, StoredLine::kTypeLength, type);
}

}  // namespace xav
