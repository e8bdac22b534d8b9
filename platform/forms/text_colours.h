#pragma once
// Colours of the 16-colour text palette, as a background/foreground pair.
#include <compare>
#include <cstdint>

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

// One byte each, so that a cell of the screen's grid takes four bytes, and
// filling and comparing rows of cells stays cheap.
struct TextColours {
  std::uint8_t background = palette::kWhite;
  std::uint8_t foreground = palette::kBlack;

  constexpr TextColours() = default;
  constexpr TextColours(int background_colour, int foreground_colour)
      : background(static_cast<std::uint8_t>(background_colour)),
        foreground(static_cast<std::uint8_t>(foreground_colour)) {}
  friend auto operator<=>(const TextColours&, const TextColours&) = default;
};

// Background and foreground swapped: how a selection or a pressed face looks.
constexpr TextColours Reversed(TextColours colours) { return {colours.foreground, colours.background}; }

}  // namespace xav::forms
