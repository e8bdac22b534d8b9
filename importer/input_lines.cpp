/*
 * Cuts the bytes of a source into lines, one per call of Next. When the buffer runs out, Next has
 * Fill append a piece of up to 64 KiB, and Fill gets it from the source as a count, 0 or -1. They
 * share at_, the first byte not yet used, and after_cr_, which carries an unfinished line end into
 * the next call.
 */
#include "importer/input_lines.h"

#include <unistd.h>

#include <cerrno>

namespace xav::import {
namespace {

constexpr std::size_t kPiece = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

long DescriptorSource::Read(char* into, std::size_t size, int& error) {
  while (true) {
    const ssize_t n = ::read(fd_, into, size);
    if (n >= 0) return static_cast<long>(n);
    // A signal came before any byte did; that is no failure, so the read is tried again.
    if (errno == EINTR) continue;
    error = errno;
    return -1;
  }
}

long StreamSource::Read(char* into, std::size_t size, int& error) {
  stream_.read(into, static_cast<std::streamsize>(size));
  const auto n = stream_.gcount();
  // The last, short read sets eof and fail but not bad, and its bytes still count. A stream gives
  // no errno, so EIO stands for it.
  if (stream_.bad()) {
    error = EIO;
    return -1;
  }
  return static_cast<long>(n);
}

// Drops the used front, which puts at_ back to 0. Once ended_ is set, after an end or a failure,
// the source is not asked again.
bool InputLines::Fill() {
  if (ended_) return false;
  buffer_.erase(0, at_);
  at_ = 0;
  const std::size_t before = buffer_.size();
  buffer_.resize(before + kPiece);
  const long n = source_.Read(buffer_.data() + before, kPiece, error_);
  buffer_.resize(before + static_cast<std::size_t>(n > 0 ? n : 0));
  if (n <= 0) ended_ = true;
  if (!started_ && (buffer_.size() >= kByteOrderMark.size() || ended_)) {
    started_ = true;
    if (std::string_view(buffer_).starts_with(kByteOrderMark)) buffer_.erase(0, kByteOrderMark.size());
  }
  return n > 0;
}

bool InputLines::Next(std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  while (true) {
    // CR LF is one line end, and so is the CR CR LF of broadcast bulletins.
    if (after_cr_ && at_ + 1 >= buffer_.size() && !ended_) Fill();
    if (after_cr_ && at_ < buffer_.size()) {
      if (buffer_[at_] == '\n') {
        ++at_;
      } else if (buffer_.compare(at_, 2, "\r\n") == 0) {
        at_ += 2;
      }
      after_cr_ = false;
    }
    const auto end = buffer_.find_first_of("\r\n", at_);
    if (end != std::string::npos) {
      const std::size_t length = end - at_;
      if (!too_long && line.size() + length <= kLongestInputLine) {
        line.append(buffer_, at_, length);
      } else {
        too_long = true;
        line.clear();
      }
      // In "A CR CR LF B" the first CR ends A, and the next call passes over CR LF before it reads
      // B.
      after_cr_ = buffer_[end] == '\r';
      at_ = end + 1;
      return true;
    }
    // No line end in what has come: keep what fits, pass over the rest.
    const std::size_t length = buffer_.size() - at_;
    if (!too_long && line.size() + length <= kLongestInputLine) {
      line.append(buffer_, at_, length);
    } else {
      too_long = true;
      line.clear();
    }
    at_ = buffer_.size();
    if (after_cr_ && length > 0) after_cr_ = false;
    if (!Fill() && at_ >= buffer_.size()) {
      // After a read error the unfinished line is not handed out.
      if (error_ != 0) return false;
      // The last line without a line end still is a line.
      return !line.empty() || too_long;
    }
  }
}

}  // namespace xav::import
