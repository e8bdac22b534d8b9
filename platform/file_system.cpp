/*
 * Builds the default one-line append on the OpenForAppending of the derived file system.
 */
#include "platform/file_system.h"

#include "text/dos_text.h"

namespace xav {

void FileSystem::AppendLine(std::string_view name, std::string_view text) {
  auto writer = OpenForAppending(name);
  writer->Write(DosLine(text));
  // Closed explicitly, since a writer merely destroyed would hide a failure.
  writer->Close();
}

}  // namespace xav
