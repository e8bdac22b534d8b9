/*
 * Checks how the program's arguments become the capture's name, and when that name asks for the
 * usage text instead. One table drives both functions: the arguments go through
 * CaptureNameFromArguments, and its result, not the raw arguments, goes to IsUsageRequest. A
 * second test pins the line count, two passages and the ending of the usage text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace xav {
namespace {

TEST(CommandLine, TheRestOfTheLineCapitalisedAfterLeadingSpaces) {
  struct Case {
    std::vector<const char*> arguments;
    std::string name;
    bool usage;
  } cases[] = {
      {{}, "", true},
      {{"   "}, "", true},
      {{"?"}, "?", true},
      {{"  ?"}, "?", true},
      {{"/?"}, "/?", false},
      {{"-?"}, "-?", false},
      {{"? x"}, "? X", false},
      {{"capture.log"}, "CAPTURE.LOG", false},
      {{"dir/Cap ture.log "}, "DIR/CAP TURE.LOG ", false},  // inner and trailing spaces stay
      {{"my", "capture", "file.log"}, "MY CAPTURE FILE.LOG", false},
      {{"\xe9t\xe9.log"}, "\xe9T\xe9.LOG", false},  // only a to z change
  };
  for (const auto& c : cases) {
    // The program's name takes argv[0], so the row without arguments passes a count of 1 and must
    // still give an empty name.
    std::vector<const char*> argv{"xavcis"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const std::string name = CaptureNameFromArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(IsUsageRequest(name), c.usage) << name;
  }
}

TEST(CommandLine, UsageTextHasItsThirteenLines) {
  const std::string text = UsageText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  EXPECT_NE(text.find("\r\n              C:\\XAV->  XAVCIS capture.log  \r\n"), std::string::npos);
  EXPECT_NE(text.find("software to \"capture\" an aviation weather report from\r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\r\n\r\nProvided FREE to our XAV customers by Fenwick Labs.\r\n"));
}

}  // namespace
}  // namespace xav
