#pragma once
// What the fuzz targets share: a way to report a finding, a private
// working directory, and the parsing of a failure box's number.
#include <string>
#include <string_view>

namespace xav::fuzz {

// A broken promise: prints what was seen and aborts, so that libFuzzer
// keeps the input.
[[noreturn]] void Finding(std::string_view what);
inline void Require(bool holds, std::string_view what) {
  if (!holds) Finding(what);
}

// Makes a fresh directory under TMPDIR and enters it; later calls return
// the same directory. The process works there from then on.
const std::string& EnterWorkDirectory();

// Removes every entry of the working directory except the names given.
void RemoveFilesExcept(std::initializer_list<std::string_view> keep);

// The number after "= CODE " in a failure box's second line, or -1 when
// the box does not have that form.
int BoxNumber(std::string_view text, std::string_view code);

}  // namespace xav::fuzz
