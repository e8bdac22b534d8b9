#pragma once
// DOS text: every line of a file or of a message box ends with CR LF
// (characters 13 and 10), and the reports draw their rules as lines of
// hyphens. Texts of several lines are built here, line by line.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace xav {

inline constexpr std::string_view kCrLf = "\r\n";

// width hyphens, without a line end.
inline std::string Rule(std::size_t width) { return std::string(width, '-'); }

// text followed by CR LF.
std::string DosLine(std::string_view text);

// The lines one after the other, each followed by CR LF.
std::string DosLines(std::initializer_list<std::string_view> lines);

// A text built line by line: Line adds its parts, one after the other, and
// CR LF; RuleLine a rule and CR LF.
class DosText {
 public:
  DosText& Line(std::initializer_list<std::string_view> parts = {});
  DosText& Line(std::string_view text) { return Line({text}); }
  DosText& RuleLine(std::size_t width) { return Line(Rule(width)); }

  const std::string& text() const& { return text_; }
  std::string text() && { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace xav
