#include "app/command_line.h"

namespace xav {

std::string CaptureNameFromArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  const auto first = line.find_first_not_of(' ');
  line.erase(0, first == std::string::npos ? line.size() : first);
  for (char& c : line) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return line;
}

bool IsUsageRequest(std::string_view name) { return name.empty() || name == "?"; }

std::string UsageText() {
  return "Convert a CompuServe weather report to XAV (MET) files.\r\n"
         "  ... XAVCIS usage as follows:\r\n"
         "\r\n"
         "              C:\\XAV->  XAVCIS capture.log  \r\n"
         "\r\n"
         "Pass a CompuServe weather capture filename to convert\r\n"
         "from the DOS command line. Use your own communications\r\n"
         "software to \"capture\" an aviation weather report from\r\n"
         "CompuServe. Be sure to include SA/FT/FDLO/U reports.\r\n"
         "See accompanying documentation and/or help files for\r\n"
         "assistance in retrieving CompuServe aviation weather.\r\n"
         "\r\n"
         "Provided FREE to our XAV customers by Fenwick Labs.\r\n";
}

}  // namespace xav
