#pragma once
// Code page 437: the glyph that a PC text screen shows for each byte. Every
// byte has one, control bytes 0..31 and 127 included, so that shown text
// never reaches the terminal as a control sequence.
#include <string>
#include <string_view>

namespace xav {

// The Unicode code point of the byte's glyph (0 and 255 show as a space).
char32_t Cp437ToUnicode(unsigned char byte);

// Appends the byte's glyph to out in UTF-8, for text that leaves the
// program as Unicode (a print job for a queue with a driver).
void AppendCp437GlyphAsUtf8(unsigned char byte, std::string& out);

// For terminals without Unicode: the VT100 line-drawing letter ("q" for a
// horizontal line, "a" for the shade) when the glyph has one, else 0.
char Cp437ToLineDrawing(unsigned char byte);

// A printable ASCII look-alike of the glyph (32..126 stand for themselves).
char Cp437ToAscii(unsigned char byte);

// Text for a terminal that the program writes to without drawing on it:
// CR, LF and the printable ASCII characters stay as they are; every other
// byte (the control bytes, 127, the 8-bit characters) becomes its glyph
// in UTF-8 when utf8, else "?". So no byte of a capture or of a name
// reaches the terminal as a control sequence, and what shows is what the
// window would show.
std::string ShownOnTerminal(std::string_view bytes, bool utf8);

// The same for text that must stay on one line of a terminal: CR and LF
// become their glyphs (or "?") as well.
std::string ShownOnOneLine(std::string_view bytes, bool utf8);

}  // namespace xav
