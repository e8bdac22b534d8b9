#include "platform/clock.h"

#include <cstdio>

namespace xav {

std::string TimeOfDayText(const LocalTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

std::string DateText(const LocalTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return text;
}

long SecondsSinceMidnight(const LocalTime& t) {
  return t.hour * 3600L + t.minute * 60L + t.second;
}

}  // namespace xav
