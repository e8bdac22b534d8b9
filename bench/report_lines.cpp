/*
 * Builds report text deterministically: an index becomes three base-26 letters, which are then
 * joined to a body.
 */
#include "bench/report_lines.h"

namespace xav::bench {

std::string StationIdentifier(int index) {
  constexpr int kLetters = 26;
  // Index 0 gives 2017 = 2*676 + 25*26 + 15, hence "CZP".
  const int code = (index * 37 + 2017) % (kLetters * kLetters * kLetters);
  std::string identifier(3, 'A');
  identifier[0] = static_cast<char>('A' + code / (kLetters * kLetters));
  identifier[1] = static_cast<char>('A' + code / kLetters % kLetters);
  identifier[2] = static_cast<char>('A' + code % kLetters);
  return identifier;
}

std::string ReportLine(std::string_view identifier, std::string_view body) {
  std::string line(identifier);
  line += ' ';
  line += body;
  return line;
}

}  // namespace xav::bench
