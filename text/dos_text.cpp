/*
 * Builds CR LF text in memory; DosLines passes each line to a DosText, which ends it.
 */
#include "text/dos_text.h"

namespace xav {

std::string DosLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + kCrLf.size());
  line.append(text).append(kCrLf);
  return line;
}

std::string DosLines(std::initializer_list<std::string_view> lines) {
  DosText text;
  for (const std::string_view line : lines) text.Line(line);
  // The move selects the overload that gives the string away uncopied.
  return std::move(text).text();
}

DosText& DosText::Line(std::initializer_list<std::string_view> parts) {
  for (const std::string_view part : parts) text_ += part;
  text_ += kCrLf;
  return *this;
}

}  // namespace xav
