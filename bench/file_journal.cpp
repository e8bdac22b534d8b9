/*
 * Wraps a file system so that each noted request becomes one journal entry, then turns the journal
 * into text and back. Opening a file adds an entry and hands its index to a wrapping reader or
 * writer, which adds to that entry as lines are read or bytes written. The entries live in one
 * vector shared with those wrappers, so they can go on noting for as long as they exist.
 * Serializing should therefore wait until the files are done with, and the cursor must consume the
 * fields in exactly the order they were written.
 */
#include "bench/file_journal.h"

#include <charconv>
#include <stdexcept>

namespace xav::bench {
namespace {

using Journal = std::shared_ptr<std::vector<JournalEntry>>;

// Its entry is noted when the file is opened, so the journal keeps the
// program's order even if something happened while the file was open.
class RecordingReader final : public LineReader {
 public:
  RecordingReader(std::unique_ptr<LineReader> inner, Journal journal, std::size_t entry)
      : inner_(std::move(inner)), journal_(std::move(journal)), entry_(entry) {}

  std::optional<std::string_view> NextLine() override {
    const auto line = inner_->NextLine();
    // Looked up by index on every call: files opened meanwhile append entries, which can move the
    // vector's storage and would leave a kept reference dangling.
    JournalEntry& noted = (*journal_)[entry_];
    if (line) {
      // A line of 10 characters counts as 12.
      noted.bytes_read += line->size() + 2;  // with its CR LF
    } else {
      // Set only once the program asks for a line and gets none; stopping after the last line
      // leaves it false, and the byte count then says how far to replay.
      noted.read_to_end = true;
    }
    return line;
  }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<LineReader> inner_;
  Journal journal_;
  std::size_t entry_;
};

class RecordingWriter final : public FileWriter {
 public:
  RecordingWriter(std::unique_ptr<FileWriter> inner, Journal journal, std::size_t entry)
      : inner_(std::move(inner)), journal_(std::move(journal)), entry_(entry) {}

  void Write(std::string_view bytes) override {
    // Passed on first, so bytes whose write throws are not noted. Successive writes gather in one
    // entry.
    inner_->Write(bytes);
    (*journal_)[entry_].bytes.append(bytes);
  }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<FileWriter> inner_;
  Journal journal_;
  std::size_t entry_;
};

// Parses decimal digits at pos and moves pos past them. Leading blanks, a sign or a value beyond
// 64 bits throw.
std::uint64_t ReadNumber(std::string_view text, std::size_t& pos) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
  if (error != std::errc{}) throw std::runtime_error("journal: number expected");
  pos = static_cast<std::size_t>(end - text.data());
  return value;
}

void Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) throw std::runtime_error("journal: malformed record");
  ++pos;
}

std::string_view Take(std::string_view text, std::size_t& pos, std::uint64_t count) {
  // Compared with what is left rather than adding count to pos, which a huge count could overflow.
  // pos never exceeds the size, so the subtraction cannot wrap.
  if (count > text.size() - pos) throw std::runtime_error("journal: record cut short");
  const auto taken = text.substr(pos, count);
  pos += count;
  return taken;
}

}  // namespace

std::size_t RecordingFileSystem::Note(FileRequest request, std::string_view name) {
  // Entries are only ever appended, so the returned index stays valid.
  journal_->push_back({request, std::string(name), {}, 0, false});
  return journal_->size() - 1;
}

bool RecordingFileSystem::FileExists(std::string_view name) {
  Note(FileRequest::kExists, name);
  return inner_.FileExists(name);
}

std::unique_ptr<LineReader> RecordingFileSystem::OpenForReading(std::string_view name) {
  auto inner = inner_.OpenForReading(name);
  return std::make_unique<RecordingReader>(std::move(inner), journal_, Note(FileRequest::kRead, name));
}

std::unique_ptr<FileWriter> RecordingFileSystem::OpenForWriting(std::string_view name) {
  return Writer(FileRequest::kWrite, name, inner_.OpenForWriting(name));
}

std::unique_ptr<FileWriter> RecordingFileSystem::OpenForAppending(std::string_view name) {
  return Writer(FileRequest::kAppend, name, inner_.OpenForAppending(name));
}

std::unique_ptr<FileWriter> RecordingFileSystem::Writer(FileRequest request, std::string_view name,
                                                        std::unique_ptr<FileWriter> inner) {
  return std::make_unique<RecordingWriter>(std::move(inner), journal_, Note(request, name));
}

void RecordingFileSystem::Delete(std::string_view name) {
  // Deleted before it is noted: a deletion that throws leaves no entry for the replay to repeat.
  inner_.Delete(name);
  Note(FileRequest::kDelete, name);
}

std::unique_ptr<DirectoryLock> RecordingFileSystem::LockWorkingDirectory(std::string_view file_in_it) {
  Note(FileRequest::kLock, file_in_it);
  return inner_.LockWorkingDirectory(file_in_it);
}

std::vector<std::string> RecordingFileSystem::ListFiles() {
  Note(FileRequest::kList, ".");
  return inner_.ListFiles();
}

std::string SerializeJournal(const std::vector<JournalEntry>& journal) {
  std::string text;
  for (const JournalEntry& entry : journal) {
    text += static_cast<char>(entry.request);
    // The lengths come before the contents, so names and bytes may hold blanks or line ends
    // without escaping. Writing "ok" to A.TXT gives "W 5 2 0 0", a line feed, then "A.TXTok".
    text += ' ' + std::to_string(entry.name.size()) + ' ' + std::to_string(entry.bytes.size()) + ' ' +
            std::to_string(entry.bytes_read) + ' ' + (entry.read_to_end ? '1' : '0') + '\n';
    text += entry.name;
    text += entry.bytes;
  }
  return text;
}

bool JournalCursor::Next(JournalRecord& record) {
  if (pos_ >= text_.size()) return false;
  const char request = text_[pos_++];
  // Checked before the cast, so the record never holds a value outside the enumeration.
  if (std::string_view("ERWADLK").find(request) == std::string_view::npos) {
    throw std::runtime_error("journal: unknown request");
  }
  record.request = static_cast<FileRequest>(request);
  Expect(text_, pos_, ' ');
  const auto name_size = ReadNumber(text_, pos_);
  Expect(text_, pos_, ' ');
  const auto bytes_size = ReadNumber(text_, pos_);
  Expect(text_, pos_, ' ');
  record.bytes_read = ReadNumber(text_, pos_);
  Expect(text_, pos_, ' ');
  record.read_to_end = ReadNumber(text_, pos_) != 0;
  Expect(text_, pos_, '\n');
  // Both views point into the journal's text, which must outlive the record.
  record.name = Take(text_, pos_, name_size);
  record.bytes = Take(text_, pos_, bytes_size);
  return true;
}

}  // namespace xav::bench
