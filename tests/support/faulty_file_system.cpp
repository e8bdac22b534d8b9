/*
 * Wraps a real file system so that tests can count operations and make a chosen one throw. Opening
 * a file goes through Check and returns a wrapper around the real reader or writer; the wrappers
 * report their own operations to the same Check, so one set of counters spans all files. They hold
 * a reference to the FaultyFileSystem, which must outlive them. FailOnce has to come before the
 * operations it is meant to count.
 */
#include "tests/support/faulty_file_system.h"

#include <stdexcept>

#include "platform/errno_failure.h"

namespace xav::test {
namespace {

class CountingReader final : public LineReader {
 public:
  CountingReader(FaultyFileSystem& owner, std::unique_ptr<LineReader> real, std::string name)
      : owner_(owner), real_(std::move(real)), name_(std::move(name)) {}
  std::optional<std::string_view> NextLine() override {
    // The count is taken before the real reader is asked, so a call that yields no line counts
    // too.
    owner_.Check(FileOp::kReadLine, name_);
    return real_->NextLine();
  }
  void Close() override { real_->Close(); }

 private:
  FaultyFileSystem& owner_;
  std::unique_ptr<LineReader> real_;
  std::string name_;
};

class CountingWriter final : public FileWriter {
 public:
  CountingWriter(FaultyFileSystem& owner, std::unique_ptr<FileWriter> real, std::string name)
      : owner_(owner), real_(std::move(real)), name_(std::move(name)) {}
  void Write(std::string_view bytes) override {
    // Checked first, so a write chosen to fail passes none of its bytes to the real file.
    owner_.Check(FileOp::kWrite, name_);
    real_->Write(bytes);
  }
  void Close() override {
    // The real file is closed either way; the failure is what the caller sees.
    real_->Close();
    owner_.Check(FileOp::kClose, name_);
  }

 private:
  FaultyFileSystem& owner_;
  std::unique_ptr<FileWriter> real_;
  std::string name_;
};

}  // namespace

const char* FileOpName(FileOp op) {
  switch (op) {
    case FileOp::kOpenForReading: return "open for reading";
    case FileOp::kReadLine: return "read";
    case FileOp::kOpenForWriting: return "open for writing";
    case FileOp::kOpenForAppending: return "open for appending";
    case FileOp::kWrite: return "write";
    case FileOp::kClose: return "close";
    case FileOp::kDelete: return "delete";
  }
  return "?";
}

// Restarts all counts, so nth is relative to this call: with kWrite and nth 3, two writes pass,
// the third throws, and the fourth passes because fired_ stays true until the next FailOnce.
void FaultyFileSystem::FailOnce(FileOp op, long nth, int error_code, std::string name) {
  fail_op_ = op;
  fail_nth_ = nth;
  fail_errno_ = error_code;
  fail_name_ = std::move(name);
  fired_ = false;
  counts_.fill(0);
}

void FaultyFileSystem::Check(FileOp op, std::string_view name) {
  // With a name set, operations on other files are not counted either, so Count then speaks for
  // that file alone.
  if (!fail_name_.empty() && name != fail_name_) return;
  const long count = ++counts_[static_cast<std::size_t>(op)];
  if (!fired_ && op == fail_op_ && count == fail_nth_) {
    fired_ = true;
    if (fail_errno_ == kNoFailure) throw std::logic_error("a fault of the program");
    ThrowErrnoFailure(fail_errno_, FileOpName(op), name);
  }
}

std::unique_ptr<LineReader> FaultyFileSystem::OpenForReading(std::string_view name) {
  Check(FileOp::kOpenForReading, name);
  return std::make_unique<CountingReader>(*this, real_.OpenForReading(name), std::string(name));
}

std::unique_ptr<FileWriter> FaultyFileSystem::OpenForWriting(std::string_view name) {
  // Throws before the real open, so an existing file keeps its content when this fails.
  Check(FileOp::kOpenForWriting, name);
  return std::make_unique<CountingWriter>(*this, real_.OpenForWriting(name), std::string(name));
}

std::unique_ptr<FileWriter> FaultyFileSystem::OpenForAppending(std::string_view name) {
  Check(FileOp::kOpenForAppending, name);
  return std::make_unique<CountingWriter>(*this, real_.OpenForAppending(name), std::string(name));
}

void FaultyFileSystem::Delete(std::string_view name) {
  Check(FileOp::kDelete, name);
  real_.Delete(name);
}

}  // namespace xav::test
