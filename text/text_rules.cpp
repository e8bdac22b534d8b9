#include "text/text_rules.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "failure/failure.h"

namespace xav {
namespace {

[[noreturn]] void IllegalFunctionCall(const char* what) { throw Failure(failure_number::kIllegalFunctionCall, what); }

}  // namespace

std::string_view Mid(std::string_view text, long start, long length) {
  if (start < 1) IllegalFunctionCall("text position below 1");
  if (length < 0) IllegalFunctionCall("negative length");
  const auto from = static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return {};
  return text.substr(from, static_cast<std::size_t>(length));
}

std::string_view Mid(std::string_view text, long start) {
  if (start < 1) IllegalFunctionCall("text position below 1");
  const auto from = static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return {};
  return text.substr(from);
}

std::string_view Left(std::string_view text, long count) {
  if (count < 0) IllegalFunctionCall("negative length");
  return text.substr(0, static_cast<std::size_t>(count));
}

std::string_view Right(std::string_view text, long count) {
  if (count < 0) IllegalFunctionCall("negative length");
  const auto n = static_cast<std::size_t>(count);
  return n >= text.size() ? text : text.substr(text.size() - n);
}

bool CharIs(std::string_view text, long position, char c) {
  return position >= 1 && static_cast<std::size_t>(position) <= text.size() &&
         text[static_cast<std::size_t>(position - 1)] == c;
}

int FirstCharCode(std::string_view text) {
  if (text.empty()) IllegalFunctionCall("character code of an empty text");
  return static_cast<unsigned char>(text.front());
}

long FindText(std::string_view text, std::string_view part) {
  const auto at = text.find(part);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool IsControlCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 32 || code == 127;
}

std::string ControlsAsQuestionMarks(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (IsControlCharacter(c)) c = '?';
  }
  return out;
}

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

double NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too many digits for a double: keep the sign, let PlainNumber refuse it.
    return number.front() == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  return value;
}

double RoundHalfEven(double value) {
  // Beyond 2^52 every double is a whole number. Below it, adding 2^52 (of
  // the value's sign) leaves no bits for a fraction, and the addition
  // rounds as the processor does by default, to the nearest with halves
  // to the even neighbour; taking 2^52 away again is exact. (The library's
  // nearbyint would do the same, from the maths library, which the batch
  // converter would load for this alone.) The sign of a result of zero is
  // the value's, as nearbyint gives it.
  constexpr double kNoFraction = 0x1p52;
  if (!(std::fabs(value) < kNoFraction)) return value;  // also infinities and NaN
  const double shift = std::copysign(kNoFraction, value);
  return std::copysign((value + shift) - shift, value);
}

std::string PlainNumber(double value) {
  if (!std::isfinite(value)) IllegalFunctionCall("number out of range");
  if (value == 0.0) return "0";  // also for -0
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  // No zero before the point: 0.5 is .5, -0.5 is -.5.
  if (text.starts_with("0.")) text.erase(0, 1);
  if (text.starts_with("-0.")) text.erase(1, 1);
  return text;
}

std::string FixedDecimals(double value, int decimals) {
  if (!std::isfinite(value)) IllegalFunctionCall("number out of range");
  // What printf's "%.*f" gives (the exact value rounded, halves to even),
  // without the C library's printf, whose pages every start would touch.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc{}) IllegalFunctionCall("number out of range");
  return std::string(buffer, result.ptr);
}

}  // namespace xav
