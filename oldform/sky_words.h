#pragma once
// The sky words of the old reports: a cover word follows the height of its
// layer in hundreds of feet ("250 SCT"), and a word holding CLR anywhere is
// a clear sky.
#include <array>
#include <string_view>

namespace xav::oldform {

inline constexpr std::string_view kScattered = "SCT";
inline constexpr std::string_view kBroken = "BKN";
inline constexpr std::string_view kOvercast = "OVC";
inline constexpr std::array kCoverWords{kScattered, kBroken, kOvercast};
inline constexpr std::string_view kClear = "CLR";

constexpr bool IsCoverWord(std::string_view word) {
  for (const auto cover : kCoverWords) {
    if (word == cover) return true;
  }
  return false;
}

// Whether a word reads as sky wherever it stands: a cover word, or any
// word holding CLR.
constexpr bool ReadsAsSky(std::string_view word) {
  return IsCoverWord(word) || word.find(kClear) != std::string_view::npos;
}

}  // namespace xav::oldform
