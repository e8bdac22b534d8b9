#include "platform/clock.h"

namespace xav {
namespace {

// What "%0*d" gives: the digits, zeros before them up to the width, and a
// minus sign first. (No printf: its pages would cost every start a little.)
void AppendPadded(std::string& text, int number, int width) {
  char digits[12];
  int count = 0;
  unsigned magnitude = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) text += '-';
  for (int pad = width - count - (number < 0 ? 1 : 0); pad > 0; --pad) text += '0';
  while (count > 0) text += digits[--count];
}

}  // namespace

std::string TimeOfDayText(const LocalTime& t) {
  std::string text;
  AppendPadded(text, t.hour % 100, 2);
  text += ':';
  AppendPadded(text, t.minute % 100, 2);
  text += ':';
  AppendPadded(text, t.second % 100, 2);
  return text;
}

std::string DateText(const LocalTime& t) {
  std::string text;
  AppendPadded(text, t.month % 100, 2);
  text += '-';
  AppendPadded(text, t.day % 100, 2);
  text += '-';
  AppendPadded(text, t.year % 10000, 4);
  return text;
}

long SecondsSinceMidnight(const LocalTime& t) { return t.hour * 3600L + t.minute * 60L + t.second; }

}  // namespace xav
