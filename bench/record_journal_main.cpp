// xavcis-record-journal CAPTURE JOURNAL: does what xavcis-convert CAPTURE
// does (load, Convert, Exit) in the working directory, through a file
// system that notes every request, and writes the journal of those
// requests for xavcis-floor. Exit status as xavcis-convert's, 6 when the
// journal cannot be written.
#include <fstream>
#include <iostream>
#include <string>

#include "app/batch_view.h"
#include "app/command_line.h"
#include "app/editor_controller.h"
#include "bench/file_journal.h"
#include "platform/posix_file_system.h"
#include "platform/seeded_random.h"
#include "platform/system_clock.h"

int main(int argc, char** argv) {
  using namespace xav;
  if (argc != 3) {
    std::cerr << "usage: xavcis-record-journal CAPTURE JOURNAL\n";
    return 2;
  }
  PosixFileSystem posix;
  bench::RecordingFileSystem files(posix);
  SystemClock clock;
  SeededRandom random;
  std::string boxes;
  BatchView view([&](std::string_view text) { boxes += text; });
  int status = 1;
  {
    EditorController editor(view, EditorServices{files, clock, random, {}}, CaptureNameFromArguments(2, argv));
    if (editor.Load()) {
      editor.ConvertClick();
      editor.ExitClick();
      status = BatchExitStatus(*editor.last_conversion());
    }
  }
  std::cerr << boxes;

  std::ofstream journal(argv[2], std::ios::binary | std::ios::trunc);
  const std::string text = bench::SerializeJournal(files.journal());
  journal.write(text.data(), static_cast<std::streamsize>(text.size()));
  journal.close();
  if (!journal) {
    std::cerr << "xavcis-record-journal: cannot write " << argv[2] << '\n';
    return 6;
  }
  return status;
}
