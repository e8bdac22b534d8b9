/*
 * Thin wrappers over C library calls that answer with plain values and throw nothing themselves.
 */
#include "platform/standard_streams.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    // A write may take only part: 3 of 10 bytes taken leave 7 for the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace xav
