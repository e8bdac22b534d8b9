// The Debian package as a user gets it: built by CPack from this build
// tree, unpacked by dpkg-deb into a scratch root (build_package.sh, run
// first by ctest), and its programs run from a Skyvane directory elsewhere.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"
#include "xavcis/version.h"

namespace xav {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ShellQuoted;

const fs::path kPackageDir = XAVCIS_PACKAGE_DIR;
const fs::path kRoot = kPackageDir / "root";
const fs::path kDocs = kRoot / "usr/share/doc/xavcis";
const std::string kFrozenClock = "TZ=UTC faketime -f '2026-12-22 14:35:10' ";

std::string ControlField(const std::string& name) {
  const test::ProgramRun run =
      test::RunProgram("dpkg-deb -f " + ShellQuoted((kPackageDir / "xavcis.deb").string()) + " " + name);
  return run.out.ends_with('\n') ? run.out.substr(0, run.out.size() - 1) : run.out;
}

std::string Gunzipped(const fs::path& file) { return test::RunProgram("gzip -dc " + ShellQuoted(file.string())).out; }

std::set<std::string> NamesIn(const fs::path& dir, const std::string& suffix = "") {
  std::set<std::string> names;
  if (!fs::is_directory(dir)) return names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(suffix)) names.insert(name.substr(0, name.size() - suffix.size()));
  }
  return names;
}

// Every file of a directory, by name, with its bytes.
std::map<std::string, std::string> FilesOf(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return files;
}

struct SkyvaneCopy : test::ScratchDirectory {
  explicit SkyvaneCopy(const fs::path& sample) { fs::copy(sample, path(), fs::copy_options::recursive); }
};

TEST(InstalledPackage, EachProgramHasItsManualPageAndTheNotesAndSampleAreThere) {
  EXPECT_EQ(ControlField("Package"), "xavcis");
  EXPECT_EQ(ControlField("Version"), std::string(kVersion));
  const std::string depends = ControlField("Depends");
  for (const char* library : {"libc6", "libncursesw6", "libcurl4", "ca-certificates"}) {
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
  }
  // Print loads libcups when it is pressed, and goes on without it.
  EXPECT_EQ(depends.find("libcups"), std::string::npos) << depends;
  EXPECT_EQ(ControlField("Recommends"), "libcups2");

  // Every manual page of the source comes with its program, and back.
  const std::set<std::string> programs = NamesIn(kRoot / "usr/bin");
  EXPECT_FALSE(programs.empty());
  EXPECT_EQ(NamesIn(test::SourcePath("man"), ".1"), programs);
  EXPECT_EQ(NamesIn(kRoot / "usr/share/man/man1", ".1.gz"), programs);
  for (const std::string& program : programs) {
    EXPECT_EQ(fs::status(kRoot / "usr/bin" / program).permissions() & fs::perms::others_exec, fs::perms::others_exec);
    EXPECT_EQ(Gunzipped(kRoot / "usr/share/man/man1" / (program + ".1.gz")),
              ReadFile(test::SourcePath("man/" + program + ".1")));
  }

  for (const char* note : {"BENCHMARKS.md", "ROBUSTNESS.md", "IMPORT.md"}) {
    EXPECT_EQ(Gunzipped(kDocs / (std::string(note) + ".gz")), ReadFile(test::SourcePath(note))) << note;
  }
  // The package's own README, readable without man or zcat, in place of
  // the source tree's README.md with its make targets.
  EXPECT_EQ(ReadFile(kDocs / "README"), ReadFile(test::SourcePath("packaging/README")));
  EXPECT_FALSE(fs::exists(kDocs / "README.md.gz"));
  EXPECT_TRUE(Gunzipped(kDocs / "changelog.Debian.gz").starts_with("xavcis (" + std::string(kVersion) + ") "));
  EXPECT_TRUE(fs::is_regular_file(kDocs / "copyright"));  // not compressed, as Debian wants it
  for (const auto& entry : fs::recursive_directory_iterator(test::SourcePath("samples"))) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), test::SourcePath("samples"));
    EXPECT_EQ(ReadFile(kDocs / relative), ReadFile(entry.path())) << relative;
  }
}

// Every path below /usr that a text names, without its troff escapes and
// the punctuation after it.
std::set<std::string> UsrPathsIn(std::string text) {
  for (const char* escape : {"\\-", "\\fB", "\\fI", "\\fR", "\\fP"}) {
    for (auto at = text.find(escape); at != std::string::npos; at = text.find(escape, at)) {
      text.replace(at, std::string_view(escape).size(), std::string_view(escape) == "\\-" ? "-" : "");
    }
  }
  std::set<std::string> paths;
  for (auto at = text.find("/usr/"); at != std::string::npos; at = text.find("/usr/", at + 1)) {
    if (at > 0 && !std::isspace(static_cast<unsigned char>(text[at - 1])) && text[at - 1] != '(') continue;
    auto end = text.find_first_of(" \t\n\r,;:)\"`'", at);
    std::string path = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    while (path.ends_with('.')) path.pop_back();
    paths.insert(path);
  }
  return paths;
}

// Runs of white space as one space.
std::string Collapsed(const std::string& text) {
  std::string collapsed;
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) {
      collapsed += c;
    } else if (!collapsed.empty() && collapsed.back() != ' ') {
      collapsed += ' ';
    }
  }
  return collapsed;
}

// A package user reads the installed README and the manual pages: every
// path they name is in the package; the README names every program and
// every entry of the documentation directory by its path, and each page
// its companions.
TEST(InstalledPackage, TheReadmeAndTheManualPagesNameWhatIsInstalledByItsPath) {
  const std::string readme = ReadFile(kDocs / "README");
  std::map<std::string, std::string> texts{{"README", readme}};
  for (const std::string& page : NamesIn(kRoot / "usr/share/man/man1", ".gz")) {
    texts[page] = Gunzipped(kRoot / "usr/share/man/man1" / (page + ".gz"));
  }
  for (const auto& [name, text] : texts) {
    for (const std::string& path : UsrPathsIn(text)) {
      EXPECT_TRUE(fs::exists(kRoot / path.substr(1))) << name << ": " << path;
    }
  }

  const std::set<std::string> named = UsrPathsIn(readme);
  const std::string words = Collapsed(readme) + " ";
  for (const std::string& program : NamesIn(kRoot / "usr/bin")) {
    EXPECT_TRUE(named.contains("/usr/bin/" + program)) << program;
    const bool page_named = words.find("man " + program + ",") != std::string::npos ||
                            words.find("man " + program + " ") != std::string::npos;
    EXPECT_TRUE(page_named) << "man " << program;
  }
  for (const std::string& entry : NamesIn(kDocs)) {
    const std::string path = "/usr/share/doc/xavcis/" + entry + (fs::is_directory(kDocs / entry) ? "/" : "");
    EXPECT_TRUE(named.contains(path) || words.find(", " + entry) != std::string::npos) << path;
  }

  const std::vector<std::string> companions = {"/usr/share/doc/xavcis/README", "/usr/share/doc/xavcis/skyvane/",
                                               "/usr/share/doc/xavcis/reports/reports.txt",
                                               "/usr/share/doc/xavcis/IMPORT.md.gz"};
  for (const char* page : {"xavcis.1", "xavcis-convert.1", "xavcis-import.1"}) {
    const std::set<std::string> paths = UsrPathsIn(texts.at(page));
    for (const std::string& path : companions) EXPECT_TRUE(paths.contains(path)) << page << ": " << path;
  }
}

// Both READMEs tell what the old decoders do, in the same words.
TEST(InstalledPackage, BothReadmesSayAlikeWhatTheOldDecodersDo) {
  const auto section = [](const std::string& text) {
    constexpr std::string_view kHeading = "What the old decoders do";
    const auto heading = text.find(kHeading);
    if (heading == std::string::npos) return std::string();
    const auto begin = text.find("\n\n", heading);
    const auto end = text.find("\n#", begin);  // the next heading of the source README, if any
    std::string words = Collapsed(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    std::erase(words, '`');
    return words;
  };
  const std::string installed = section(ReadFile(kDocs / "README"));
  EXPECT_GT(installed.size(), 100u);
  EXPECT_EQ(section(ReadFile(test::SourcePath("README.md"))), installed);
}

TEST(InstalledPackage, ProgramsTellThePackageVersion) {
  test::ScratchDirectory elsewhere;
  for (const std::string& program : NamesIn(kRoot / "usr/bin")) {
    const test::ProgramRun run = test::RunProgram(ShellQuoted((kRoot / "usr/bin" / program).string()) + " --version");
    EXPECT_EQ(run.exit_status, 0) << program;
    EXPECT_EQ(run.out, program + " " + ControlField("Version") + "\n");
  }
}

// With the clock frozen, the substitute winds that the sample's missing
// station gets are seeded alike, so every byte can be compared.
TEST(InstalledPackage, TheConverterWritesWhatTheBuildTreesWrites) {
  SkyvaneCopy installed_run(kDocs / "skyvane");
  const test::ProgramRun installed =
      test::RunProgram(kFrozenClock + ShellQuoted((kRoot / "usr/bin/xavcis-convert").string()) + " capture.log");
  SkyvaneCopy build_run(test::SourcePath("samples/skyvane"));
  const test::ProgramRun built =
      test::RunProgram(kFrozenClock + ShellQuoted(test::BuiltProgram("app/xavcis-convert")) + " capture.log");

  EXPECT_EQ(installed.exit_status, built.exit_status);
  EXPECT_EQ(installed.out, built.out);
  EXPECT_EQ(installed.err, built.err);
  const auto installed_files = FilesOf(installed_run.path());
  EXPECT_GT(installed_files.size(), 3u);  // the sample's two files and what the conversion wrote
  EXPECT_EQ(installed_files, FilesOf(build_run.path()));
  EXPECT_NE(installed_files.at("1_XAV.DAT").find("WINDS ALOFT\r\n\r\nLAX\r\n"), std::string::npos)
      << "the substitute winds of the sample's LAX are compared too";
}

// Convert, then Exit, in a real terminal; the directory afterwards.
std::map<std::string, std::string> ConvertInWindow(const fs::path& program, const fs::path& sample) {
  SkyvaneCopy dir(sample);
  test::TmuxSession tmux(dir.path().string(), kFrozenClock + ShellQuoted(program.string()) + " capture.log");
  EXPECT_TRUE(tmux.WaitFor("SKYVANE - CompuServe Aviation Weather Conversion")) << tmux.Screen();
  tmux.SendKeys("M-c");
  EXPECT_TRUE(tmux.WaitFor("The following XAV weather files were updated.")) << tmux.Screen();
  tmux.SendKeys("M-x");  // taken once the conversion has ended
  EXPECT_TRUE(tmux.WaitForExit()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);
  return FilesOf(dir.path());
}

TEST(InstalledPackage, TheWindowWritesWhatTheBuildTreesWrites) {
  const auto installed = ConvertInWindow(kRoot / "usr/bin/xavcis", kDocs / "skyvane");
  const auto built = ConvertInWindow(test::BuiltProgram("app/xavcis"), test::SourcePath("samples/skyvane"));
  EXPECT_GT(installed.size(), 3u);
  EXPECT_EQ(installed, built);
}

TEST(InstalledPackage, ManualPagesRenderWithoutWarnings) {
  for (const std::string& page : NamesIn(kRoot / "usr/share/man/man1", ".gz")) {
    const test::ProgramRun run = test::RunProgram(
        "gzip -dc " + ShellQuoted((kRoot / "usr/share/man/man1" / (page + ".gz")).string()) + " | groff -man -ww -z");
    EXPECT_EQ(run.exit_status, 0) << page;
    EXPECT_EQ(run.err, "") << page;
  }
}

// The copyright file in its machine-readable form: paragraphs of fields,
// continuation lines indented.
using Paragraph = std::map<std::string, std::string>;

std::vector<Paragraph> ParagraphsOf(const std::string& text) {
  std::vector<Paragraph> paragraphs(1);
  std::string field;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      if (!paragraphs.back().empty()) paragraphs.emplace_back();
    } else if (line.front() == ' ') {
      paragraphs.back()[field] += "\n" + line.substr(1);
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
      field = line.substr(0, colon);
      paragraphs.back()[field] = line.substr(std::min(colon + 2, line.size()));
    }
  }
  if (paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

// The last Files paragraph whose patterns match the path decides; "*"
// and "?" match "/" too.
std::ptrdiff_t GoverningParagraph(const std::vector<Paragraph>& paragraphs, const std::string& path) {
  std::ptrdiff_t governing = -1;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const auto files = paragraphs[i].find("Files");
    if (files == paragraphs[i].end()) continue;
    std::istringstream patterns(files->second);
    for (std::string pattern; patterns >> pattern;) {
      if (fnmatch(pattern.c_str(), path.c_str(), 0) == 0) governing = static_cast<std::ptrdiff_t>(i);
    }
  }
  return governing;
}

TEST(InstalledPackage, TheCopyrightFileCoversEveryThirdPartyFile) {
  constexpr std::string_view kSourcesFile = "SOURCES.md";
  const auto paragraphs = ParagraphsOf(ReadFile(kDocs / "copyright"));
  ASSERT_GE(paragraphs.size(), 3u);
  EXPECT_TRUE(paragraphs[0].contains("Format"));
  ASSERT_EQ(paragraphs[1].at("Files"), "*");  // the project's own
  EXPECT_EQ(paragraphs[1].at("License"), "Expat");

  std::set<std::string> licences_given;
  std::set<std::string> licences_named;
  for (const Paragraph& paragraph : paragraphs) {
    if (!paragraph.contains("License")) continue;
    const std::string& licence = paragraph.at("License");
    const auto name_end = licence.find('\n');
    if (paragraph.contains("Files")) {
      EXPECT_TRUE(paragraph.contains("Copyright")) << paragraph.at("Files");
      licences_named.insert(licence.substr(0, name_end));
      if (name_end != std::string::npos) licences_given.insert(licence.substr(0, name_end));
    } else {
      licences_given.insert(licence.substr(0, name_end));
    }
  }
  EXPECT_EQ(licences_given, licences_named) << "every licence named once in full";

  // Third-party files stand beside a SOURCES.md that says where they came
  // from; each needs a paragraph of its own after the project's.
  const fs::path source = test::SourcePath("");
  std::vector<fs::path> third_party;
  for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.starts_with(".") || name.starts_with("build") || name == "node_modules")) {
      it.disable_recursion_pending();
      continue;
    }
    if (name != kSourcesFile || !it->is_regular_file()) continue;
    for (const auto& file : fs::recursive_directory_iterator(it->path().parent_path())) {
      if (file.is_regular_file() && file.path().filename() != kSourcesFile) third_party.push_back(file.path());
    }
  }
  ASSERT_FALSE(third_party.empty()) << "no " << kSourcesFile << " found below " << source;
  for (const fs::path& file : third_party) {
    const std::string relative = fs::relative(file, source).string();
    EXPECT_GT(GoverningParagraph(paragraphs, relative), 1)
        << relative << " stands beside a SOURCES.md: give it a Files paragraph, with its source and "
        << "licence, in packaging/copyright.in";
  }
}

TEST(InstalledPackage, FilesPatternsMatchAsInTheCopyrightFormat) {
  const std::vector<Paragraph> paragraphs{
      {{"Format", "x"}},
      {{"Files", "*"}},
      {{"Files", "tests/reports/*.txt\n samples/today/*"}},
      {{"Files", "tests/reports/local-?.txt"}},
  };
  struct Case {
    const char* path;
    std::ptrdiff_t governing;
  } cases[] = {
      {"app/main.cpp", 1},
      {"tests/reports/metar.txt", 2},
      {"tests/reports/deeper/taf.txt", 2},  // "*" crosses directories
      {"samples/today/reports.txt", 2},
      {"tests/reports/local-1.txt", 3},  // the last match decides
      {"tests/reports/local-12.txt", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(GoverningParagraph(paragraphs, c.path), c.governing) << c.path;
}

}  // namespace
}  // namespace xav
