#pragma once
// The lines the importer writes on standard error of its own: each starts
// with the program's name, and a control character in it (from a file's
// name, an --ident line, a bulletin's text) is shown as "?" into a pipe and
// as its code page 437 glyph on a UTF-8 terminal, so that no text of an
// input can end a line, start another or drive the terminal. Bytes from 128
// up stay as they are: they are UTF-8 names.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace xav::import {

std::string ShownInDiagnostic(std::string_view text, bool glyphs);

class Diagnostics {
 public:
  Diagnostics(std::ostream& out, bool glyphs) : out_(out), glyphs_(glyphs) {}

  // "xavcis-import: " + text, then a line end.
  void Line(std::string_view text);
  // A line without the program's name (the hint after a usage error).
  void Plain(std::string_view text);
  // A status line that the next replaces, then Line or EndStatus.
  void Status(std::string_view text);
  void EndStatus();

 private:
  std::ostream& out_;
  bool glyphs_;
  std::size_t status_shown_ = 0;
};

}  // namespace xav::import
