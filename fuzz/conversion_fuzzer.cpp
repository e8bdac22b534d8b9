// The whole conversion of an arbitrary capture, as the window runs it:
// Load, then Convert, on the real file system in a private directory.
// Decoder boxes are normal; the conversion may end with the "DOPAR" box
// only for a capacity (9) or an identifier that makes no file name (64).
// No file may be written outside the working directory, and what the
// conversion reports as written must be there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor_controller.h"
#include "decoders/decoding_failure.h"
#include "decoders/report_kinds.h"
#include "failure/failure.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos_names.h"
#include "platform/posix_file_system.h"
#include "platform/seeded_random.h"
#include "tests/doubles/fixed_clock.h"
#include "tests/doubles/recording_view.h"

namespace xav::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCapture = "CAPTURE.LOG";
constexpr std::string_view kCnf = "1,2,3,4,5,6,7,8,9,2,1,12,13,14\r\n";
const std::string kRule = std::string(76, '-') + "\r\n";

// A station file's name is three characters and "-MET.DAT", 11 in all. The slash test is needed
// besides the length: "../-MET.DAT" also has 11 characters and the right ending, but leads out of
// the directory.
bool IsPlainOutputName(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return false;
  return name == "1_XAV.DAT" || (name.size() == 11 && name.ends_with("-MET.DAT"));
}

// Lets everything through to the real file system, but only to the files
// a conversion may write.
class GuardedFileSystem final : public FileSystem {
 public:
  bool FileExists(std::string_view name) override { return real_.FileExists(name); }
  std::unique_ptr<LineReader> OpenForReading(std::string_view name) override { return real_.OpenForReading(name); }
  std::unique_ptr<FileWriter> OpenForWriting(std::string_view name) override {
    // The check comes before the real call, so a forbidden name aborts the run before any file is
    // made or emptied.
    Require(IsPlainOutputName(name), "writing " + std::string(name));
    return real_.OpenForWriting(name);
  }
  std::unique_ptr<FileWriter> OpenForAppending(std::string_view name) override {
    Require(IsPlainOutputName(name), "appending to " + std::string(name));
    return real_.OpenForAppending(name);
  }
  void Delete(std::string_view name) override {
    // Narrower than for writing: station files may be written and appended to, but not deleted.
    Require(name == "1_XAV.DAT", "deleting " + std::string(name));
    real_.Delete(name);
  }
  bool IsLink(std::string_view name) override { return real_.IsLink(name); }
  std::vector<std::string> ListFiles() override { return real_.ListFiles(); }
  std::unique_ptr<DirectoryLock> LockWorkingDirectory(std::string_view file_in_it) override {
    return real_.LockWorkingDirectory(file_in_it);
  }
  std::unique_ptr<DirectoryListing> ListWorkingDirectoryOnce() override { return real_.ListWorkingDirectoryOnce(); }

 private:
  PosixFileSystem real_;
};

// A file that cannot be opened reads as an empty text, which then fails the header checks in
// CheckFiles.
std::string Slurp(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(std::string_view name, std::string_view bytes) {
  std::ofstream out(std::string(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out), "cannot write the input");
}

// Any number of decoder boxes may come first, then at most one DOPAR box, which must be the last
// and carry the number of the result. The check after the loop covers the other direction: a
// failed result must have shown that box, even when the loop saw no box at all.
void CheckBoxes(const test::RecordingView& view, const ConversionResult& result) {
  for (std::size_t i = 0; i < view.boxes.size(); ++i) {
    const auto& box = view.boxes[i];
    Require(box.title == kRecoverableErrorTitle, "a box of another kind: " + box.title);
    if (box.text.starts_with("A DECODING error occurred.\r\n")) {
      // BoxNumber gives -1 for a code that the text does not hold, so a kind matches only if its
      // own code stands in the box, followed by 5.
      const bool own_failure = std::any_of(kReportKinds.begin(), kReportKinds.end(), [&](const ReportKind& kind) {
        return BoxNumber(box.text, kind.failure_code) == failure_number::kIllegalFunctionCall;
      });
      Require(own_failure, "a decoder box with another number: " + box.text);
      continue;
    }
    Require(i + 1 == view.boxes.size(), "a box after the DOPAR box");
    Require(result.outcome == ConversionResult::Outcome::kFailed, "DOPAR box without a failure");
    const int number = BoxNumber(box.text, "DOPAR");
    Require(number == result.failure_number, "DOPAR box with another number");
    Require(number == failure_number::kSubscriptOutOfRange || number == failure_number::kBadFileName,
            "DOPAR " + std::to_string(number));
  }
  if (result.outcome == ConversionResult::Outcome::kFailed) {
    Require(!view.boxes.empty() && BoxNumber(view.boxes.back().text, "DOPAR") >= 0, "a failure without its box");
  }
}

// EnterWorkDirectory puts the work one level below a fresh temporary directory, so ".." belongs to
// this process and should hold "work" alone.
void CheckDirectory() {
  // Nothing beside the working directory, nothing but files inside it.
  std::size_t beside = 0;
  for (const auto& entry : fs::directory_iterator("..")) {
    ++beside;
    Require(entry.path().filename() == "work", "a file outside: " + entry.path().string());
  }
  // An empty parent would pass the loop without a single check, so the entries are counted too.
  Require(beside == 1, "the working directory is gone");
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    // is_regular_file() follows a symbolic link to its target, so a link to a plain file would
    // pass without the second test.
    Require(entry.is_regular_file() && !entry.is_symlink(), "not a plain file: " + name);
    Require(name == kCapture || name == "XAV.CNF" || IsPlainOutputName(name), "unexpected " + name);
  }
}

void CheckFiles(const test::RecordingView& view, const ConversionResult& result) {
  const std::string report = Slurp("1_XAV.DAT");
  using Outcome = ConversionResult::Outcome;
  // A failed conversion may have stopped at any step, so nothing is asked of the text it left; the
  // names of its files were checked by CheckDirectory.
  if (result.outcome == Outcome::kFailed) return;
  Require(report.starts_with(kRule + "XAV - Temporary decoded report for: CAPTURE.LOG\r\n"),
          "1_XAV.DAT lacks its header");
  if (result.outcome == Outcome::kLineLimit) {
    // The header alone has eight line feeds; one more would mean that text was added after it.
    Require(std::count(report.begin(), report.end(), '\n') == 8, "more than the header at the line limit");
    for (const auto& entry : fs::directory_iterator(".")) {
      Require(!entry.path().filename().string().ends_with("-MET.DAT"), "a station file at the line limit");
    }
    return;
  }
  // Every station file the summary names is there, with its header.
  const std::string marker = std::string(49, '-') + "\r\n\r\n";
  // The names start after the first rule of 49 dashes that a blank line follows, one on each line
  // up to the end of the text. With nothing after the marker the loop below does not run, and a
  // summary without stations passes.
  const auto listed = view.text.find(marker);
  Require(listed != std::string::npos, "no summary");
  std::size_t at = listed + marker.size();
  while (at < view.text.size()) {
    const auto end = view.text.find("\r\n", at);
    Require(end != std::string::npos, "a summary line without CR LF");
    const std::string name = view.text.substr(at, end - at);
    at = end + 2;
    Require(IsPlainOutputName(name), "summary names " + name);
    // Names are DOS names: stations that differ only in the case of a
    // letter share one file, and the last header written is there.
    const std::string station = Slurp(ResolveDosName(name));
    // The rule is 76 dashes and CR LF, 78 characters, and "XAV/" adds 4, so the name in the header
    // starts at offset 82. std::min keeps substr from throwing on a shorter file; such a file then
    // fails starts_with below, which is tested first and so also guards the last substr.
    const std::string header_name = station.substr(std::min(station.size(), kRule.size() + 4), name.size());
    Require(
        station.starts_with(kRule + "XAV/") && SameDosName(header_name, name) &&
            station.substr(kRule.size() + 4 + name.size()).starts_with(" - Terminal Report from CompuServe AVWX\r\n"),
        name + " lacks its header");
  }
}

}  // namespace
}  // namespace xav::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace xav;
  // This must come first: the names used from here on are relative to the working directory.
  fuzz::EnterWorkDirectory();
  // One process runs many inputs in the same directory, so files left by the last one would be
  // taken for output of this one.
  fuzz::RemoveFilesExcept({});
  fuzz::WriteBytes("XAV.CNF", fuzz::kCnf);
  fuzz::WriteBytes(fuzz::kCapture, std::string_view(reinterpret_cast<const char*>(data), size));

  // The file system, clock, random source and view are made anew for each input, so boxes and text
  // of an earlier run cannot reach the checks.
  fuzz::GuardedFileSystem files;
  test::FixedClock clock;
  SeededRandom random;
  test::RecordingView view;
  EditorController editor(view, {files, clock, random, {}}, std::string(fuzz::kCapture));
  // Require is a function and not a macro like assert, so Load() runs in every build.
  fuzz::Require(editor.Load(), "the window did not load");
  fuzz::Require(view.boxes.empty(), "a box at load");
  editor.ConvertClick();
  const ConversionResult& result = *editor.last_conversion();

  // The boxes are checked first because they confirm the outcome, by which CheckFiles then decides
  // what the files must hold.
  fuzz::CheckBoxes(view, result);
  fuzz::CheckDirectory();
  fuzz::CheckFiles(view, result);
  return 0;
}
