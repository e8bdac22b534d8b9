#pragma once
// DOS file names on a case-sensitive file system.
//
// Names reach the program in capitals (the command line is capitalised), as
// DOS would hand them over. A name, or any directory on its way, that does
// not exist as spelled stands for the one directory entry that matches it
// without regard to the case of a to z.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xav {

bool SameDosName(std::string_view a, std::string_view b);

// The path to use for name: each component as spelled when it exists, else
// the matching entry (the first in byte order when several match), else as
// spelled, so that a new file is created with the name given.
std::string ResolveDosName(std::string_view name);

// The entries of the working directory, listed once, with the DOS names
// looked up in them: a conversion looks up a name for each file it makes,
// in a directory that may hold thousands of other files, and listing the
// directory for each would make its time grow with the directory. Whoever
// holds it enters the entries it makes and deletes; what other programs
// do after the listing is not seen.
class DirectoryEntries {
 public:
  // Nothing when the directory cannot be listed (one that may be searched
  // but not read).
  static std::optional<DirectoryEntries> ListWorkingDirectory();

  // The entry name stands for: name itself when so listed, else the first
  // in byte order of those that match it as a DOS name, else nothing. It
  // stays readable until the next Add or Remove.
  std::optional<std::string_view> Find(std::string_view name) const;
  // The name Find found listed as spelled last, or that was added last,
  // when that is name; else nothing. A conversion appends to one file
  // thousands of times in a row, and this is its name ready for the open.
  const char* AsLastFound(std::string_view name) const {
    return !last_found_.empty() && name == last_found_ ? last_found_.c_str() : nullptr;
  }
  // An entry made, or found made; entering a listed one changes nothing.
  void Add(std::string_view entry);
  void Remove(std::string_view entry);

 private:
  DirectoryEntries() = default;
  std::string_view EntryAt(std::uint32_t place) const;
  void Enter(std::string_view entry);  // one that is not listed yet
  void Insert(std::uint32_t place);

  // A directory of thousands of entries is listed in about a millisecond;
  // entering them costs a few instructions each, with no allocation per
  // entry. Each name is held as its length (a byte: no name is longer than
  // 255 bytes) and its bytes, one after the other.
  std::string names_;
  // Open addressing over the names, by a hash of the name with a to z in
  // capitals, so that every DOS name matching a name hashes alike: a slot
  // holds the place of a name in names_ plus one, 0 when the slot is empty
  // and kRemoved where a removed entry stood. Never more than half full.
  std::vector<std::uint32_t> slots_;
  std::size_t filled_ = 0;          // slots not empty, those of removed entries included
  mutable std::string last_found_;  // (AsLastFound)
};

}  // namespace xav
