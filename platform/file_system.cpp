#include "platform/file_system.h"

#include "text/dos_text.h"

namespace xav {

void AppendLineToFile(FileSystem& files, std::string_view name, std::string_view text) {
  auto writer = files.OpenForAppending(name);
  writer->Write(DosLine(text));
  writer->Close();
}

}  // namespace xav
