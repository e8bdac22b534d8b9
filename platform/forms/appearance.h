#pragma once
// The three appearance settings of the forms: the title bars' background,
// and the desktop's background and fill character.
#include "platform/forms/canvas.h"
#include "platform/forms/text_colours.h"

namespace xav::forms {

struct Appearance {
  int title_bar_background = palette::kCyan;
  int desktop_background = palette::kBlack;
  unsigned char desktop_fill = cp437::kLightShade;
  friend bool operator==(const Appearance&, const Appearance&) = default;
};

}  // namespace xav::forms
