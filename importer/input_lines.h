#pragma once
// The lines of an input as the converter reads a capture's: ended by CR LF,
// LF or CR alone (and CR CR LF, the line end of broadcast bulletins, as
// one), a UTF-8 byte-order mark at the start passed over. A line
// longer than the importer takes (64 KiB; genuine reports are far shorter)
// is read past without being held whole, and said so.
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace xav::import {

inline constexpr std::size_t kLongestInputLine = 64 * 1024;

// Where the bytes come from: a file descriptor (whose read errors have an
// errno) or a stream (standard input of the tests).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes; 0 at the end; -1 with error set when reading failed.
  virtual long Read(char* into, std::size_t size, int& error) = 0;
};

class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  long Read(char* into, std::size_t size, int& error) override;

 private:
  int fd_;
};

class StreamSource final : public ByteSource {
 public:
  explicit StreamSource(std::istream& stream) : stream_(stream) {}
  long Read(char* into, std::size_t size, int& error) override;

 private:
  std::istream& stream_;
};

class InputLines {
 public:
  explicit InputLines(ByteSource& source) : source_(source) {}

  // The next line, without its line end; false at the end of the input or
  // when reading failed (error() then says why). A line longer than
  // kLongestInputLine comes back empty with too_long set.
  bool Next(std::string& line, bool& too_long);
  int error() const { return error_; }

 private:
  bool Fill();

  ByteSource& source_;
  std::string buffer_;
  std::size_t at_ = 0;
  bool ended_ = false;
  bool started_ = false;
  bool after_cr_ = false;  // the last line ended with CR: an LF first is its end too
  int error_ = 0;
};

}  // namespace xav::import
