// Each program's exit statuses stand three times: in its enumeration in the
// code, in the EXIT STATUS section of its manual page (man/PROGRAM.1, one
// .TP or .IP entry per status) and in the README's table headed
// "`PROGRAM` exit status". The two tables must say the same, of exactly
// the statuses that the code has.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

#include "app/exit_status.h"
#include "importer/import_program.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

namespace fs = std::filesystem;
using Table = std::vector<std::pair<std::string, std::string>>;

// Only spaces and tabs are cut, so a carriage return stays. All-blank text returns early, because
// the arithmetic below would otherwise work with npos.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The search resumes behind the text just put in, so a replacement is never searched again. `from`
// must not be empty: it would be found at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The arguments of a macro line, quotes removed.
std::vector<std::string> MacroArguments(std::string_view rest) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < rest.size()) {
    if (rest[i] == ' ') {
      ++i;
      continue;
    }
    std::string argument;
    if (rest[i] == '"') {
      // Blanks inside quotes belong to the argument, so `" or "` keeps both of its own. Without a
      // closing quote the argument runs to the end of the line, and the step after it leaves i
      // past the end, where the outer loop stops.
      for (++i; i < rest.size() && rest[i] != '"'; ++i) argument += rest[i];
      ++i;
    } else {
      for (; i < rest.size() && rest[i] != ' '; ++i) argument += rest[i];
    }
    arguments.push_back(argument);
  }
  return arguments;
}

// A line of troff as the reader sees its words: font macros and escapes gone.
std::string PlainTroff(const std::string& line) {
  std::string text = line;
  if (line.starts_with(".")) {
    const auto space = line.find(' ');
    const std::string macro = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    const auto arguments = MacroArguments(space == std::string::npos ? "" : std::string_view(line).substr(space));
    // The length of the name alone decides. `.B 128 + n` has three arguments that are joined again
    // with spaces; the parts of a `.BR` line are run together, and any space between them has to
    // come from a quoted argument.
    const bool alternating = macro.size() == 2;  // BR, IR, RB, BI...: no space between the parts
    text.clear();
    for (const std::string& argument : arguments) {
      if (!text.empty() && !alternating) text += ' ';
      text += argument;
    }
  }
  for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP", "\\&"}) ReplaceAll(text, font, "");
  ReplaceAll(text, "\\-", "-");
  for (const char* quote : {"\\(lq", "\\(rq", "\\(dq"}) ReplaceAll(text, quote, "\"");
  ReplaceAll(text, "\\(aq", "'");
  // This has to come last, since the backslash it leaves could form a new escape with the letters
  // after it: `\efB` is to end as the visible text `\fB`, which the font pass would delete if it
  // ran later.
  ReplaceAll(text, "\\e", "\\");
  return Trimmed(text);
}

Table ManualPageTable(const fs::path& page) {
  std::istringstream in(test::ReadFile(page));
  Table table;
  bool in_section = false;
  bool tag_next = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH")) {
      // Any other heading clears the flag again, so entries of later sections stay out of the
      // table.
      in_section = Trimmed(line.substr(3)) == "\"EXIT STATUS\"" || Trimmed(line.substr(3)) == "EXIT STATUS";
      continue;
    }
    if (!in_section) continue;
    if (line.starts_with(".TP")) {
      tag_next = true;
    } else if (line.starts_with(".IP")) {
      const auto arguments = MacroArguments(std::string_view(line).substr(3));
      // .IP carries its tag on its own line, so the row is opened at once; after .TP the tag is
      // the following line. Either way the meaning starts empty and grows from the lines below.
      table.emplace_back(arguments.empty() ? "" : PlainTroff(arguments.front()), "");
    } else if (line.starts_with(".PP") || line.starts_with(".LP") || line.starts_with(".P ") || line == ".P") {
      tag_next = false;
    } else if (tag_next) {
      table.emplace_back(PlainTroff(line), "");
      tag_next = false;
    } else if (!table.empty() && !line.starts_with(".\\\"")) {
      // Text before the first entry has no row to join and is skipped. Lines of one meaning are
      // joined with a space, to compare with a README cell that stands on a single line.
      std::string& meaning = table.back().second;
      meaning += (meaning.empty() ? "" : " ") + PlainTroff(line);
    }
  }
  return table;
}

std::string PlainMarkdown(std::string text) {
  ReplaceAll(text, "`", "");
  ReplaceAll(text, "**", "");
  return Trimmed(text);
}

// The rows of the README's table for a program; nothing when it has none.
Table ReadmeTable(const std::string& program) {
  std::istringstream in(test::ReadFile(test::SourcePath("README.md")));
  Table table;
  bool in_table = false;
  for (std::string line; std::getline(in, line);) {
    const std::string row = Trimmed(line);
    // Without a matching heading row the loop runs to the end of the file and the table stays
    // empty.
    if (!in_table) {
      in_table =
          row.starts_with("| `" + program + "` exit status |") || row.starts_with("| " + program + " exit status |");
      continue;
    }
    if (!row.starts_with("|")) break;
    if (row.starts_with("|---") || row.starts_with("| ---")) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar avoids an empty first cell, and getline yields nothing after the
    // closing one: `| 0 | Done |` gives "0" and "Done". Cells after the second are ignored.
    std::istringstream cells_in(row.substr(1));
    for (std::string cell; std::getline(cells_in, cell, '|');) cells.push_back(PlainMarkdown(cell));
    if (cells.size() >= 2) table.emplace_back(cells[0], cells[1]);
  }
  return table;
}

std::string Shown(const Table& table) {
  std::string text;
  for (const auto& [status, meaning] : table) text += "  " + status + ": " + meaning + "\n";
  return text;
}

// The pages found in man decide which programs are compared. Each table is checked for rows first,
// since two empty ones would be equal. The order of the rows counts too.
TEST(ExitStatusTables, EachManualPageAndTheReadmeAgree) {
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(test::SourcePath("man"))) {
    if (entry.path().extension() != ".1") continue;
    ++pages;
    const std::string program = entry.path().stem().string();
    const Table page = ManualPageTable(entry.path());
    EXPECT_FALSE(page.empty()) << entry.path() << " has no EXIT STATUS section of .TP entries";
    const Table readme = ReadmeTable(program);
    EXPECT_FALSE(readme.empty()) << "README.md has no table headed `" << program << "` exit status";
    EXPECT_EQ(page, readme) << program << "(1) says\n" << Shown(page) << "README.md says\n" << Shown(readme);
  }
  EXPECT_GT(pages, 0);
}

// The statuses of a table, as they stand in its first column.
std::vector<std::string> Statuses(const Table& table) {
  // Order and repeats are kept, so a status listed twice or out of turn fails the comparison.
  std::vector<std::string> statuses;
  for (const auto& row : table) statuses.push_back(row.first);
  return statuses;
}

// The elements must convert to int implicitly, which those of a scoped enumeration do not.
template <class Statuses>
std::vector<std::string> Numbers(const Statuses& every_status) {
  std::vector<std::string> numbers;
  for (const int status : every_status) numbers.push_back(std::to_string(status));
  return numbers;
}

TEST(ExitStatusTables, TheTablesNameEveryStatusOfTheCodeAndNoOther) {
  std::vector<std::string> window = Numbers(window_exit::kEveryStatus);
  // This entry is text, not a plain number, so Numbers cannot make it. Appended here, it must be
  // the last row of both tables.
  window.push_back(std::to_string(window_exit::kSignal) + " + n");
  // These programs are listed by hand, unlike the pages above: a new program needs a line here
  // before its tables are held against its code.
  const std::pair<std::string, std::vector<std::string>> programs[] = {
      {"xavcis", window},
      {"xavcis-convert", Numbers(convert_exit::kEveryStatus)},
      {"xavcis-import", Numbers(import::exit_status::kEveryStatus)},
  };
  for (const auto& [program, statuses] : programs) {
    EXPECT_EQ(Statuses(ReadmeTable(program)), statuses) << program;
    EXPECT_EQ(Statuses(ManualPageTable(test::SourcePath("man/" + program + ".1"))), statuses) << program;
  }
}

TEST(ExitStatusTables, TroffAndMarkdownReadAlike) {
  struct Case {
    const char* troff;
    const char* plain;
  } cases[] = {
      {".B 128 + n", "128 + n"},
      {".BR \\-\\-help \" or \" \\-\\-version", "--help or --version"},
      {"the \\fBXAV.CNF\\fR file (\\(lqDOPAR\\(rq)", "the XAV.CNF file (\"DOPAR\")"},
      {".I \"two words\" more", "two words more"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainTroff(c.troff), c.plain) << c.troff;
  EXPECT_EQ(PlainMarkdown(" `--help` or **`XAV.CNF`** "), "--help or XAV.CNF");
}

}  // namespace
}  // namespace xav
