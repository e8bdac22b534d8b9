#include "platform/standard_streams.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "text/cp437.h"

namespace xav {

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

TerminalTextBuffer::int_type TerminalTextBuffer::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  const char c = traits_type::to_char_type(ch);
  return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize TerminalTextBuffer::xsputn(const char* bytes, std::streamsize count) {
  const std::string shown =
      ShownOnTerminal(std::string_view(bytes, static_cast<std::size_t>(count)), utf8_);
  const auto size = static_cast<std::streamsize>(shown.size());
  return target_.sputn(shown.data(), size) == size ? count : 0;
}

}  // namespace xav
