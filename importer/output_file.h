#pragma once
// Writes a file whole or not at all: the text goes to a temporary file
// beside it, which replaces the file only once everything is on disk.
#include <string>
#include <string_view>

namespace xav::import {

// Returns an empty text on success, otherwise why the file was not written
// (the old file, if any, is left as it was).
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace xav::import
