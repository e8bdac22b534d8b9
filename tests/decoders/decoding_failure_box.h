#pragma once
// The failure box that every decoder shows, written out line by line so that
// the tests do not lean on the code that builds it.
#include <string>
#include <string_view>

namespace xav::test {

inline constexpr std::string_view kRecoverableTitle = " XAVCIS ERROR - RECOVERABLE ";

inline std::string DecodingFailureBox(std::string_view code, int number, std::string_view subject) {
  return "A DECODING error occurred.\r\n"
         "Reference error number = " +
         std::string(code) + " " + std::to_string(number) + "\r\n" + "Check " + std::string(subject) +
         " in CAPTURE.LOG.\r\n" +
         "\r\n"
         "The error is most probably due\r\n"
         "to a typo or faulty report.\r\n";
}

}  // namespace xav::test
