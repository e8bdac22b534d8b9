/*
 * Maps single bytes to their code page 437 glyphs in three ways: as Unicode code points, as VT100
 * line-drawing letters and as ASCII look-alikes. Each is a lookup in constant tables or a switch,
 * so no changing state is shared and calls may come in any order. The tables cover only 0..31 and
 * 128..255; the lookups deal with 32..127 themselves. Both text functions run through one helper,
 * which copies printable ASCII and the line ends it is told to keep, and turns other bytes into
 * UTF-8 glyphs or "?".
 */
#include "text/cp437.h"

#include <array>
#include <string_view>

namespace xav {
namespace {

// Glyphs of the control bytes 0..31.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Glyphs of 128..255.
constexpr std::array<char32_t, 128> kHighGlyphs = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7', U'\u00EA', U'\u00EB',
    U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5', U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4',
    U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9', U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5',
    U'\u20A7', U'\u0192', U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB', U'\u2591', U'\u2592',
    U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556', U'\u2555', U'\u2563', U'\u2551', U'\u2557',
    U'\u255D', U'\u255C', U'\u255B', U'\u2510', U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C',
    U'\u255E', U'\u255F', U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B', U'\u256A', U'\u2518',
    U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580', U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0',
    U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4', U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6',
    U'\u03B5', U'\u2229', U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U' ',
};

// Every glyph takes one to three bytes in UTF-8.
constexpr bool InBasicPlane() {
  for (char32_t glyph : kLowGlyphs) {
    if (glyph > 0xFFFF) return false;
  }
  for (char32_t glyph : kHighGlyphs) {
    if (glyph > 0xFFFF) return false;
  }
  return true;
}
// AppendCp437GlyphAsUtf8 has no four-byte branch, so a table entry above U+FFFF would come out as
// broken UTF-8; this stops the build instead.
static_assert(InBasicPlane());

// ASCII look-alikes, 0..31 then 128..255: accents dropped, arrows and
// boxes drawn with punctuation.
constexpr std::string_view kLowAscii = " oo******o*MFdd*><|!PS_|^v><L-^v";
// Sixteen characters to a row, indexed by byte - 128: 0xE1 is 225 - 128 = 97, the second character
// of the seventh row, "B".
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||-"
    "aBGpSsutFTOd8fen"
    "=+><()/=o..vn2# ";
// Cp437ToAscii indexes both strings without a bounds check, so one character too few would shift
// or overrun the lookup.
static_assert(kLowAscii.size() == 32 && kHighAscii.size() == 128);

// VT100 line-drawing letters for the glyphs that the alternate character
// set can show; double lines fall back to single ones.
char LineDrawingOfHigh(unsigned char byte) {
  // Single, double and mixed box lines share a letter: 0xB3 and 0xBA both give "x". The 0 at the
  // end means no letter, as for 0x80.
  switch (byte) {
    case 0xB0: return 'h';  // light shade: the board
    case 0xB1: return 'a';  // medium shade: the checkerboard
    case 0xB2: return 'a';
    case 0xB3:
    case 0xBA: return 'x';
    case 0xB4:
    case 0xB5:
    case 0xB6:
    case 0xB9: return 'u';
    case 0xB7:
    case 0xB8:
    case 0xBB:
    case 0xBF: return 'k';
    case 0xBC:
    case 0xBD:
    case 0xBE:
    case 0xD9: return 'j';
    case 0xC0:
    case 0xC8:
    case 0xD3:
    case 0xD4: return 'm';
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0: return 'v';
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2: return 'w';
    case 0xC3:
    case 0xC6:
    case 0xC7:
    case 0xCC: return 't';
    case 0xC4:
    case 0xCD: return 'q';
    case 0xC5:
    case 0xCE:
    case 0xD7:
    case 0xD8: return 'n';
    case 0xC9:
    case 0xD5:
    case 0xD6:
    case 0xDA: return 'l';
    case 0xDB: return '0';  // solid block
    case 0x9C: return '}';  // pound sterling
    case 0xE3: return '{';  // pi
    case 0xF1: return 'g';  // plus-minus
    case 0xF2: return 'z';  // greater or equal
    case 0xF3: return 'y';  // less or equal
    case 0xF8: return 'f';  // degree
    case 0xF9:
    case 0xFA: return '~';  // bullet
    default: return 0;
  }
}

}  // namespace

// The order of the tests matters: 127 must be caught before the range below 128, which returns the
// byte itself as its code point.
char32_t Cp437ToUnicode(unsigned char byte) {
  if (byte < 32) return kLowGlyphs[byte];
  if (byte == 127) return U'\u2302';
  if (byte < 128) return byte;
  return kHighGlyphs[byte - 128];
}

// The glyph's size picks the length. 0x41 stays one byte; 0x80 is U+00C7 and gives C3 87; 0xB0 is
// U+2591 and gives E2 96 91. Bytes already in out are kept.
void AppendCp437GlyphAsUtf8(unsigned char byte, std::string& out) {
  const char32_t glyph = Cp437ToUnicode(byte);
  if (glyph < 0x80) {
    out += static_cast<char>(glyph);
  } else if (glyph < 0x800) {
    out += static_cast<char>(0xC0 | (glyph >> 6));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (glyph >> 12));
    out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  }
}

// Printable ASCII and 127 also give 0, so a caller must take 0 as "no letter here" and not as a
// character to send.
char Cp437ToLineDrawing(unsigned char byte) {
  switch (byte) {
    case 0x04: return '`';  // diamond
    case 0x07: return '~';  // bullet
    case 0x10: return '+';  // arrows
    case 0x11: return ',';
    case 0x18:
    case 0x1E: return '-';
    case 0x19:
    case 0x1F: return '.';
    case 0x1A: return '+';
    case 0x1B: return ',';
    default: return byte >= 128 ? LineDrawingOfHigh(byte) : 0;
  }
}

char Cp437ToAscii(unsigned char byte) {
  if (byte < 32) return kLowAscii[byte];
  if (byte == 127) return '^';
  if (byte < 128) return static_cast<char>(byte);
  return kHighAscii[byte - 128];
}

namespace {

// The reserve is only a starting size: in UTF-8 one byte can grow to three, and the string then
// reallocates.
std::string Shown(std::string_view bytes, bool utf8, bool keep_line_ends) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    // Where char is signed, 8-bit characters are negative; unsigned they compare as 128..255 and
    // index the tables correctly.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 32 && byte < 127) || (keep_line_ends && (c == '\r' || c == '\n'))) {
      out += c;
    } else if (!utf8) {
      out += '?';
    } else {
      AppendCp437GlyphAsUtf8(byte, out);
    }
  }
  return out;
}

}  // namespace

std::string ShownOnTerminal(std::string_view bytes, bool utf8) { return Shown(bytes, utf8, true); }

std::string ShownOnOneLine(std::string_view bytes, bool utf8) { return Shown(bytes, utf8, false); }

}  // namespace xav
