#pragma once
// Colours of the 16-colour text palette, as a background/foreground pair.
#include <compare>

namespace xav::forms {

namespace palette {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kWhite = 7;
inline constexpr int kGrey = 8;
inline constexpr int kBrightWhite = 15;
}  // namespace palette

struct TextColours {
  int background = palette::kWhite;
  int foreground = palette::kBlack;
  friend auto operator<=>(const TextColours&, const TextColours&) = default;
};

// Background and foreground swapped: how a selection or a pressed face looks.
constexpr TextColours Reversed(TextColours colours) { return {colours.foreground, colours.background}; }

}  // namespace xav::forms
