// xavcis-import: today's reports in, a capture that the converter reads out.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "importer/import_program.h"

int main(int argc, char** argv) {
  // A file-size limit is a write that fails, like a full disk, not a death.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  xav::import::ImportWorld world;
  world.status_line = ::isatty(STDERR_FILENO) == 1;
  world.input_terminal = ::isatty(STDIN_FILENO) == 1;
  return xav::import::RunImport(arguments, std::cin, std::cout, std::cerr, world);
}
