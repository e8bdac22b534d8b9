#pragma once
// The curses colour pairs that stand for text-palette colours. Pairs are
// made on first use, so that terminals with few pairs still get the ones
// that are drawn.
#include <map>

#include "platform/forms/text_colours.h"

namespace xav::forms {

struct CursesColours {
  short pair = 0;
  bool bold = false;     // bright foreground on a terminal with only 8 colours
  bool reverse = false;  // light background on a terminal without colours
};

class ColourPairs {
 public:
  // Reads what the terminal offers; call after the curses screen exists.
  ColourPairs();

  CursesColours Resolve(TextColours colours);

 private:
  bool has_colours_;
  int colours_;
  int pairs_;
  std::map<TextColours, short> pair_of_;
};

}  // namespace xav::forms
