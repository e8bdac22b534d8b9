// xavcis-import: today's reports in, a capture that the converter reads out.
#include <iostream>

#include "importer/import_program.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return xav::import::RunImport(arguments, std::cin, std::cout, std::cerr);
}
