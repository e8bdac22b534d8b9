#include "platform/file_system.h"

namespace xav {

void AppendLineToFile(FileSystem& files, std::string_view name, std::string_view text) {
  auto writer = files.OpenForAppending(name);
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  writer->Write(line);
  writer->Close();
}

}  // namespace xav
