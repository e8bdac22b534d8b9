#include "platform/forms/curses/colour_pairs.h"

#include <curses.h>

#include <array>

namespace xav::forms {
namespace {

// The text palette orders its colours blue-green-red; curses (ANSI) orders
// them red-green-blue.
constexpr std::array<short, 8> kAnsiOfPalette = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

ColourPairs::ColourPairs() : has_colours_(has_colors()), colours_(COLORS), pairs_(COLOR_PAIRS) {}

CursesColours ColourPairs::Resolve(TextColours colours) {
  if (!has_colours_) {
    // Light on dark and dark on light are all that is left to tell a
    // selection or a pressed face from its surroundings.
    const int background = colours.background & 15;
    return {0, false, background == palette::kWhite || background > palette::kGrey};
  }
  const int background = colours.background & 15;
  const int foreground = colours.foreground & 15;
  auto found = pair_of_.find({background, foreground});
  const bool sixteen = colours_ >= 16;
  const bool bold = !sixteen && foreground >= 8;
  if (found != pair_of_.end()) return {found->second, bold};

  const int next = static_cast<int>(pair_of_.size()) + 1;
  if (next >= pairs_ || next > 0x7fff) return {0, bold};  // out of pairs: terminal default
  auto curses_colour = [sixteen](int palette) {
    const short base = kAnsiOfPalette[palette & 7];
    return static_cast<short>(sixteen && palette >= 8 ? base + 8 : base);
  };
  const auto pair = static_cast<short>(next);
  init_pair(pair, curses_colour(foreground), curses_colour(background));
  pair_of_.emplace(TextColours{background, foreground}, pair);
  return {pair, bold};
}

}  // namespace xav::forms
