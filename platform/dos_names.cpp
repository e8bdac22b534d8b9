#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <optional>

#include "text/ascii_case.h"

namespace xav {
namespace {

using Directory = std::unique_ptr<DIR, int (*)(DIR*)>;

Directory OpenDirectory(const std::string& directory) {
  return Directory(opendir(directory.empty() ? "." : directory.c_str()), closedir);
}

bool IsDotOrDotDot(std::string_view name) { return name == "." || name == ".."; }

std::optional<std::string> MatchInDirectory(const std::string& directory, std::string_view wanted) {
  const Directory dir = OpenDirectory(directory);
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view entry_name(entry->d_name);
    if (SameDosName(entry_name, wanted) && (!best || entry_name < *best)) {
      best = std::string(entry_name);
    }
  }
  return best;
}

}  // namespace

bool SameDosName(std::string_view a, std::string_view b) { return SameIgnoringAsciiCase(a, b); }

std::string ResolveDosName(std::string_view name) {
  std::string resolved;
  std::size_t start = 0;
  if (name.starts_with('/')) {
    resolved = "/";
    start = 1;
  }
  while (start <= name.size()) {
    const auto slash = name.find('/', start);
    const auto end = slash == std::string_view::npos ? name.size() : slash;
    const std::string_view component = name.substr(start, end - start);
    const std::string directory = resolved;
    std::string candidate = directory + std::string(component);
    struct stat info {};
    if (!component.empty() && !IsDotOrDotDot(component) && lstat(candidate.c_str(), &info) != 0) {
      if (auto match = MatchInDirectory(directory, component)) candidate = directory + *match;
    }
    resolved = std::move(candidate);
    if (slash == std::string_view::npos) break;
    resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

namespace {

constexpr std::uint32_t kEmpty = 0;
constexpr std::uint32_t kRemoved = ~std::uint32_t{0};
// The names of one directory stay far below this; beyond it the places
// would not fit the slots, and the directory is searched name by name.
constexpr std::size_t kMaxNames = std::size_t{1} << 30;

// Eight bytes with a to z made capitals, all at once: a byte below 128
// whose low seven bits lie from "a" to "z" loses 32.
std::uint64_t FoldedWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x80 * kOnes;
  const std::uint64_t low7 = word & ~kHighBits;
  const std::uint64_t from_a = low7 + (0x80 - 'a') * kOnes;        // high bit: at least "a"
  const std::uint64_t beyond_z = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit: beyond "z"
  const std::uint64_t lower = from_a & ~beyond_z & ~word & kHighBits;
  return word - (lower >> 2);
}

std::uint64_t WordAt(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// A hash of the name with a to z in capitals, eight bytes at a time (the
// last eight overlap the ones before when the length is no multiple of
// eight), its bits mixed at the end (the last step of MurmurHash3) so that
// the table's index, the low bits, depends on every byte.
std::uint64_t FoldedHash(std::string_view name) {
  constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15u;
  const char* const p = name.data();
  const std::size_t size = name.size();
  std::uint64_t hash = (size + 1) * kMultiplier;
  const auto mix = [&](std::uint64_t word) {
    hash = (hash ^ FoldedWord(word)) * kMultiplier;
    hash ^= hash >> 32;
  };
  if (size >= 8) {
    for (std::size_t at = 0; at + 8 < size; at += 8) mix(WordAt(p + at));
    mix(WordAt(p + size - 8));
  } else {
    std::uint64_t word = 0;
    for (std::size_t at = 0; at < size; ++at) {
      word |= std::uint64_t{static_cast<unsigned char>(p[at])} << (8 * at);
    }
    mix(word);
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdu;
  return hash ^ (hash >> 33);
}

// Room for the entries in a table at most half full: a power of two.
std::size_t SlotsFor(std::size_t entries) {
  std::size_t size = 16;
  while (size < 2 * entries) size *= 2;
  return size;
}

}  // namespace

std::optional<DirectoryEntries> DirectoryEntries::ListWorkingDirectory() {
  const Directory dir = OpenDirectory("");
  if (!dir) return std::nullopt;
  DirectoryEntries entries;
  std::size_t count = 0;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (IsDotOrDotDot(name) || name.size() > 255) continue;
    if (entries.names_.size() > kMaxNames) return std::nullopt;
    entries.names_ += static_cast<char>(name.size());
    entries.names_ += name;
    ++count;
  }
  // The table is made once for the listing, with room for the files a
  // conversion makes (a hundred stations at most) before it must grow.
  entries.slots_.assign(SlotsFor(count + 128), kEmpty);
  for (std::size_t place = 0; place < entries.names_.size(); place += 1 + entries.EntryAt(place).size()) {
    entries.Insert(static_cast<std::uint32_t>(place));
  }
  return entries;
}

std::string_view DirectoryEntries::EntryAt(std::uint32_t place) const {
  const char* at = names_.data() + place;
  return {at + 1, static_cast<unsigned char>(*at)};
}

void DirectoryEntries::Insert(std::uint32_t place) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = FoldedHash(EntryAt(place)) & mask;
  while (slots_[i] != kEmpty) i = (i + 1) & mask;
  slots_[i] = place + 1;
  ++filled_;
}

std::optional<std::string_view> DirectoryEntries::Find(std::string_view name) const {
  if (!last_found_.empty() && name == last_found_) return last_found_;
  if (slots_.empty()) return std::nullopt;
  const std::size_t mask = slots_.size() - 1;
  std::optional<std::string_view> best;
  for (std::size_t i = FoldedHash(name) & mask; slots_[i] != kEmpty; i = (i + 1) & mask) {
    if (slots_[i] == kRemoved) continue;
    const std::string_view entry = EntryAt(slots_[i] - 1);
    if (!SameDosName(entry, name)) continue;
    if (entry == name) {
      last_found_.assign(entry);
      return last_found_;
    }
    if (!best || entry < *best) best = entry;
  }
  return best;
}

void DirectoryEntries::Add(std::string_view entry) {
  if (const auto found = Find(entry); found && *found == entry) return;
  Enter(entry);
  last_found_.assign(entry);
}

void DirectoryEntries::Enter(std::string_view entry) {
  if (entry.empty() || entry.size() > 255) return;  // no entry of a directory
  if (2 * (filled_ + 1) > slots_.size()) {
    // Grown, and rid of the removed entries' slots.
    std::vector<std::uint32_t> old = std::move(slots_);
    std::size_t live = 0;
    for (const std::uint32_t slot : old) live += slot != kEmpty && slot != kRemoved;
    slots_.assign(SlotsFor(2 * (live + 1)), kEmpty);
    filled_ = 0;
    for (const std::uint32_t slot : old) {
      if (slot != kEmpty && slot != kRemoved) Insert(slot - 1);
    }
  }
  const auto place = static_cast<std::uint32_t>(names_.size());
  names_ += static_cast<char>(entry.size());
  names_ += entry;
  Insert(place);
}

void DirectoryEntries::Remove(std::string_view entry) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = FoldedHash(entry) & mask; slots_[i] != kEmpty; i = (i + 1) & mask) {
    if (slots_[i] != kRemoved && EntryAt(slots_[i] - 1) == entry) {
      slots_[i] = kRemoved;
      if (entry == last_found_) last_found_.clear();
      return;
    }
  }
}

}  // namespace xav
