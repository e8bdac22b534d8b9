#pragma once
// The 8-bit text rules that every part of the conversion shares.
//
// Texts are byte strings compared exactly. Positions count from 1; a
// position beyond the end of a text reads as no character (an empty text).
// Asking for a position below 1, a negative length or the code of the first
// character of an empty text is the classic "Illegal function call" (5),
// which is how malformed report input surfaces in the decoders.
#include <cstddef>
#include <string>
#include <string_view>

namespace xav {

// Characters start .. start+length-1 (as many as there are).
std::string_view Mid(std::string_view text, long start, long length);
// Characters from start to the end.
std::string_view Mid(std::string_view text, long start);
std::string_view Left(std::string_view text, long count);
std::string_view Right(std::string_view text, long count);

// True when the character at position is c; false beyond the end.
bool CharIs(std::string_view text, long position, char c);

// Code 0..255 of the first character; an empty text fails with 5.
int FirstCharCode(std::string_view text);

// Position (from 1) of the first occurrence of part, 0 when there is none.
long FindText(std::string_view text, std::string_view part);
bool Contains(std::string_view text, std::string_view part);

// Codes below 32, and 127.
bool IsControlCharacter(char c);

// The text with every control character as "?": a name written into a line
// of a file can neither end that line nor start another.
std::string ControlsAsQuestionMarks(std::string_view text);

// Without spaces (code 32) at both ends; other characters stay.
std::string_view TrimSpaces(std::string_view text);

// Leading blanks skipped, then an optional sign and digits with at most one
// decimal point, as far as they go: "7H" is 7, "RF" 0, "-5" -5, "" 0.
double NumericValue(std::string_view text);

// Nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);

// Decimal digits without a leading blank: 7, -12, .5, -.25. A value beyond
// the range of a double (only reachable from hundreds of digits) fails
// with 5.
std::string PlainNumber(double value);

// Rounded to the given number of decimals, always that many after the
// point, no leading blanks: 998.7, 29.97.
std::string FixedDecimals(double value, int decimals);

}  // namespace xav
