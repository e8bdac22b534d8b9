// xavcis-import: today's reports in, a capture that the converter reads out.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <iostream>

#include "importer/import_program.h"
#include "importer/temporary_file_guard.h"

int main(int argc, char** argv) {
  // A file-size limit is a write that fails, like a full disk, not a death.
  std::signal(SIGXFSZ, SIG_IGN);
  xav::import::RemoveTemporaryFileOnSignals();
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  xav::import::ImportWorld world;
  world.status_line = ::isatty(STDERR_FILENO) == 1;
  world.input_terminal = ::isatty(STDIN_FILENO) == 1;
  world.input_descriptor = STDIN_FILENO;
  // Only a terminal needs the locale, to know whether it takes UTF-8.
  if (world.status_line) {
    std::setlocale(LC_CTYPE, "");
    world.glyphs = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  }
  return xav::import::RunImport(arguments, std::cin, std::cout, std::cerr, world);
}
