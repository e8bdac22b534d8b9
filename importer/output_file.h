#pragma once
// Writes a capture (or a saved answer) to the file a user names, as the
// shell's ">" would reach it, but whole or not at all where it can be:
//  - a missing name or a regular file: a temporary file beside it, renamed
//    into its place once everything is on disk, and the directory synced;
//    a replaced file keeps its mode (and its owner where the program may);
//    another hard link of it keeps the old content;
//  - a symbolic link: followed, and the rename happens at its target, so the
//    link stays;
//  - a character or block device or a FIFO: written to directly (not whole
//    or not);
//  - a directory or a socket: refused, and so is a file the user may not
//    write ("is read-only").
#include <string>
#include <string_view>

namespace xav::import {

// Returns an empty text on success, otherwise why the file was not written
// (a file replaced whole is then left as it was).
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace xav::import
