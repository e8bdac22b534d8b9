#pragma once
// DOS file names on a case-sensitive file system.
//
// Names reach the program in capitals (the command line is capitalised), as
// DOS would hand them over. A name, or any directory on its way, that does
// not exist as spelled stands for the one directory entry that matches it
// without regard to the case of a to z.
#include <string>
#include <string_view>

namespace xav {

bool SameDosName(std::string_view a, std::string_view b);

// The path to use for name: each component as spelled when it exists, else
// the matching entry (the first in byte order when several match), else as
// spelled, so that a new file is created with the name given.
std::string ResolveDosName(std::string_view name);

}  // namespace xav
