#pragma once
// The file system as the conversion sees it: DOS text files used by name.
//
// Lines end at CR LF, a lone CR or a lone LF; Ctrl-Z characters at the very
// end of a file are the DOS end-of-file mark and are not text. Writers add
// nothing: the caller writes CR LF itself. Every failure is thrown as a
// Failure carrying its classic number (see errno_failure.h).
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xav {

// Lines handed over together, and the stretch of memory they lie in: it
// runs from the first line's first byte to the last line's last, and holds
// nothing but the lines in their order and the line ends between them. A
// look for a byte in the stretch is a look in every line at once.
struct LinesAtHand {
  std::span<const std::string_view> lines;
  std::string_view stretch;
};

class LineReader {
 public:
  virtual ~LineReader() = default;
  // The next line without its line end, or nothing at the end of the file.
  // The line stays readable until the next call or Close: it lies in the
  // reader's own buffer, which is used again for the lines after it, so a
  // long file is read without a copy or an allocation per line. A line
  // longer than 16 MiB is "Out of string space" (14).
  virtual std::optional<std::string_view> NextLine() = 0;
  // The lines the reader has at hand, one at least, each as NextLine would
  // give it and in the same order; none at the end of the file. They stay
  // readable until the next call of either. A reader that holds many lines
  // at once hands them all over, so that a caller going through millions
  // of lines does not pay a call for each.
  virtual LinesAtHand NextLines() {
    const auto line = NextLine();
    if (!line) return {};
    one_ = *line;
    return {{&one_, 1}, one_};
  }
  // The bytes read and not handed over yet, from where the next line
  // begins, for a caller that finds the lines of their common blocks itself
  // (text/line_sweep.h) and looks at each as it is found: a capture of
  // gigabytes is then gone through once. Skip(n) tells the reader that the
  // caller took the first n of them, whole lines with their line ends
  // only; the rest (the blocks that are not common, a line that runs on
  // past them, the end of the file) is then for NextLine or NextLines,
  // which go on after them. What was handed over before is gone. A reader
  // that keeps no such text has none at hand.
  virtual std::string_view TextAtHand() { return {}; }
  virtual void Skip(std::size_t bytes) { (void)bytes; }
  // The next line as a string of its own.
  std::optional<std::string> ReadLine() {
    const auto line = NextLine();
    if (!line) return std::nullopt;
    return std::string(*line);
  }
  // Release the file; reading is over. Closing twice is harmless.
  virtual void Close() = 0;

 private:
  std::string_view one_;  // what NextLines hands over of NextLine
};

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Everything written reaches the file, then the handle is released. A
  // writer destroyed without Close closes quietly (the failure path).
  virtual void Close() = 0;
};

// Held by one conversion for the whole of its run: while it lives, no other
// process gets the lock of the same working directory.
class DirectoryLock {
 public:
  virtual ~DirectoryLock() = default;
  // Empty while the lock guards; for a lock that guards nothing, since
  // nothing could be locked, why not (which lock failed, and its reason).
  virtual std::string WhyUnguarded() const { return {}; }
};

// Held by one conversion for the whole of its run: while it lives, the
// file system looks the DOS names of the working directory up in one
// listing of it, taken when the listing is asked for, and enters the files
// it makes and deletes meanwhile. A file another program makes as spelled
// after the listing is still found, by the open itself; one it makes under
// another case of the name is not. (The directory's lock keeps other
// conversions out, not other programs.)
class DirectoryListing {
 public:
  virtual ~DirectoryListing() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // True only for a regular file that can be opened for reading now.
  virtual bool FileExists(std::string_view name) = 0;
  virtual std::unique_ptr<LineReader> OpenForReading(std::string_view name) = 0;
  // Created when missing, emptied when present.
  virtual std::unique_ptr<FileWriter> OpenForWriting(std::string_view name) = 0;
  // Created when missing; writing goes to its end.
  virtual std::unique_ptr<FileWriter> OpenForAppending(std::string_view name) = 0;
  // Writes text and CR LF at the end of the named file, opening and closing
  // it around the one line so that the line is on disk when this returns:
  // what a writer from OpenForAppending does with one Write of the line.
  // A file system may do it more directly, with the same effects.
  virtual void AppendLine(std::string_view name, std::string_view text);
  virtual void Delete(std::string_view name) = 0;
  // True when the name is a symbolic link. Writing goes through a link, as
  // the shell's ">" does, so a caller that would replace a file keeps a
  // link the user made.
  virtual bool IsLink(std::string_view name) = 0;
  // Names of the regular files of the working directory, in byte order.
  virtual std::vector<std::string> ListFiles() = 0;
  // The lock of the working directory: the directory itself and the file
  // named file_in_it, which every conversion has (XAV.CNF), so that a
  // process that may not open the directory still meets one that may.
  // Waits up to a second while another process holds either; nothing when
  // one is still held then. Where neither can be locked, a lock that
  // guards nothing and says why.
  virtual std::unique_ptr<DirectoryLock> LockWorkingDirectory(std::string_view file_in_it) = 0;
  // The listing above; a file system that finds its names otherwise, or
  // that holds a listing already, hands out one that changes nothing.
  virtual std::unique_ptr<DirectoryListing> ListWorkingDirectoryOnce() { return std::make_unique<DirectoryListing>(); }
};

// Lines held in memory, read as a file's lines are: for a capture that a
// program builds rather than reads from a file.
class LinesInMemory final : public LineReader {
 public:
  explicit LinesInMemory(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  std::optional<std::string_view> NextLine() override {
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
  }
  void Close() override { next_ = lines_.size(); }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace xav
