#pragma once
// The standard streams of a program without a window: whether one is a
// terminal, whether the locale speaks UTF-8, and writing to them so that
// a failure is seen.
#include <streambuf>
#include <string_view>

namespace xav {

bool IsTerminal(int fd);

// Whether the character set of the locale (as setlocale left it) is UTF-8.
bool LocaleIsUtf8();

// Writes all of bytes to the descriptor. Returns 0, or the errno of the
// write that failed.
int WriteAll(int fd, std::string_view bytes);

// Passes everything written to it on to target as ShownOnTerminal shows it
// (text/cp437.h); for a stream that goes to a terminal.
class TerminalTextBuffer final : public std::streambuf {
 public:
  TerminalTextBuffer(std::streambuf& target, bool utf8) : target_(target), utf8_(utf8) {}

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override { return target_.pubsync(); }

 private:
  std::streambuf& target_;
  bool utf8_;
};

}  // namespace xav
