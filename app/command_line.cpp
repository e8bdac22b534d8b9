/*
 * Turns the argument vector into one capture name, tells whether that name asks for the usage
 * instead, and supplies the usage text.
 */
#include "app/command_line.h"

#include "text/ascii_case.h"
#include "text/dos_text.h"

namespace xav {

std::string CaptureNameFromArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  const auto first = line.find_first_not_of(' ');
  // With no arguments, or only spaces, nothing is found and the whole line goes; the empty name
  // then counts as a usage request. Trailing spaces stay: " my log " becomes "MY LOG ".
  line.erase(0, first == std::string::npos ? line.size() : first);
  return AsciiUpper(line);
}

bool IsUsageRequest(std::string_view name) { return name.empty() || name == "?"; }

std::string UsageText() {
  return DosLines({
      "Convert a CompuServe weather report to XAV (MET) files.",
      "  ... XAVCIS usage as follows:",
      "",
      "              C:\\XAV->  XAVCIS capture.log  ",
      "",
      "Pass a CompuServe weather capture filename to convert",
      "from the DOS command line. Use your own communications",
      "software to \"capture\" an aviation weather report from",
      "CompuServe. Be sure to include SA/FT/FDLO/U reports.",
      "See accompanying documentation and/or help files for",
      "assistance in retrieving CompuServe aviation weather.",
      "",
      "Provided FREE to our XAV customers by Fenwick Labs.",
  });
}

}  // namespace xav
