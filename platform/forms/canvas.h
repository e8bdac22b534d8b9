#pragma once
// Drawing into a rectangle of the screen. Coordinates are relative to the
// rectangle; whatever falls outside it or outside the terminal is left
// out, so a window larger than the terminal is drawn clipped. Every byte
// is drawn as its code-page-437 glyph.
#include <string_view>

#include "platform/forms/geometry.h"
#include "platform/forms/text_colours.h"

namespace xav::forms {

class TerminalSession;

enum class FrameStyle { kSingle, kDouble };

class Canvas {
 public:
  // The whole screen.
  explicit Canvas(TerminalSession& session);

  // A part of this canvas (relative to it), clipped to it.
  Canvas Part(Rect part) const;
  int rows() const { return area_.rows; }
  int cols() const { return area_.cols; }

  void Put(int row, int col, unsigned char byte, TextColours colours, bool underline = false) const;
  // The bytes from col on, at most width cells (to the right edge when -1).
  void Text(int row, int col, std::string_view bytes, TextColours colours, int width = -1) const;
  void Fill(TextColours colours, unsigned char byte = ' ') const;
  // A line along the canvas's edges; without its top, the sides run up to
  // the first row.
  void Frame(TextColours colours, FrameStyle style, bool with_top = true) const;
  // A scroll-bar thumb in column col, rows first..last: where the view of
  // visible rows out of total stands, top first. Nothing when all fits.
  void ScrollThumb(int col, int first, int last, long top, long visible, long total,
                   TextColours colours) const;

 private:
  Canvas(TerminalSession& session, Rect area, Rect clip) : session_(&session), area_(area), clip_(clip) {}

  TerminalSession* session_;
  Rect area_;  // in screen cells
  Rect clip_;  // the visible part of area_, in screen cells
};

namespace cp437 {
inline constexpr unsigned char kLightShade = 176;
inline constexpr unsigned char kMediumShade = 177;
inline constexpr unsigned char kFullBlock = 219;
}  // namespace cp437

}  // namespace xav::forms
