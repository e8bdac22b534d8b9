/*
 * Checks what the editor does after a capture has been loaded: a double click shows the selected
 * file, Print is handed on through a callback, and Exit unloads the window. The tests set the
 * view's selection, call the controller's click methods directly and then compare the view's text,
 * boxes and log. The fixture does the loading, so a broken Load makes these tests fail too.
 */
#include <gtest/gtest.h>

#include "app/editor_controller.h"
#include "platform/posix_file_system.h"
#include "platform/seeded_random.h"
#include "tests/doubles/fixed_clock.h"
#include "tests/doubles/recording_view.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

using test::WriteFile;

struct LoadedEditor {
  // The members, controller included, are built before this body runs. The files are therefore
  // written after the controller exists but before Load reads them.
  LoadedEditor() {
    WriteFile("CAPTURE.LOG", "DCA SA 1250\r\n\r\nDCA FT 121010\r\n");
    WriteFile("XAV.CNF", "");
    WriteFile("1_XAV.DAT", "ONE\r\n\r\n\r\nTWO\r\n");
    EXPECT_TRUE(controller.Load());
    // Drops the entries that Load wrote, so that a test can compare the whole log with what its
    // own click caused.
    view.log.clear();
  }
  test::ScratchDirectory dir;
  PosixFileSystem files;
  test::FixedClock clock;
  SeededRandom random;
  test::RecordingView view;
  int prints = 0;
  // The callback holds this and counts in prints, so a copied or moved fixture would go on
  // counting in the old object.
  EditorController controller{view, {files, clock, random, [this] { ++prints; }}, "CAPTURE.LOG"};
};

TEST(EditorViewFile, ShowsAListedFileWithoutItsEmptyLines) {
  LoadedEditor editor;
  editor.view.selected = "1_XAV.DAT";
  editor.controller.FileDoubleClick();
  EXPECT_EQ(editor.view.text, "ONE\r\nTWO\r\n");
  EXPECT_EQ(editor.view.ActiveFileName(), "1_XAV.DAT");
  EXPECT_EQ(editor.view.log, (std::vector<std::string>{"view started", "view ended 1_XAV.DAT"}));

  editor.controller.PrintClick();  // Print is handed the work; it reads the active file
  EXPECT_EQ(editor.prints, 1);
}

TEST(EditorViewFile, TheCaptureComesWithItsIntroLines) {
  LoadedEditor editor;
  editor.view.selected = "CAPTURE.LOG";
  editor.controller.FileDoubleClick();
  // The empty line between the two reports goes when the capture is viewed this way, although Load
  // keeps such lines.
  EXPECT_EQ(editor.view.text, IntroLines("CAPTURE.LOG") + "DCA SA 1250\r\nDCA FT 121010\r\n");
}

TEST(EditorViewFile, AFileThatHasGoneIsReportedAndTheWindowStays) {
  LoadedEditor editor;
  editor.view.selected = "GONE.DAT";
  editor.controller.FileDoubleClick();
  ASSERT_EQ(editor.view.boxes.size(), 1u);
  EXPECT_EQ(editor.view.boxes[0].title, "VIEW FILE ERROR");
  EXPECT_EQ(editor.view.boxes[0].text, "File not found (error 53)\r\nwhile reading GONE.DAT.\r\n");
  EXPECT_TRUE(editor.view.boxes[0].beeped);
  // The viewing ends before the box, and the capture stays the active file.
  EXPECT_EQ(editor.view.log,
            (std::vector<std::string>{"view started", "view ended unshown", "beep", "box VIEW FILE ERROR"}));
  EXPECT_EQ(editor.view.ActiveFileName(), "CAPTURE.LOG");
  EXPECT_FALSE(editor.view.unloaded);

  // The box about GONE.DAT has to go first, or the check for no boxes below would find it.
  editor.view.boxes.clear();
  editor.view.selected.reset();  // a double-click with nothing selected does nothing
  editor.controller.FileDoubleClick();
  EXPECT_TRUE(editor.view.boxes.empty());
}

TEST(EditorViewFile, AHugeFileIsShownUpToTheLimit) {
  LoadedEditor editor;
  std::string big;
  while (big.size() < 2 * kShownFileLimit) big += std::string(98, 'x') + "\r\n";
  WriteFile("BIG.DAT", big);
  editor.view.selected = "BIG.DAT";
  editor.controller.FileDoubleClick();
  // The margin of 100 is one line of the file: 98 times x and the two bytes of the line end. The
  // closing notice counts towards the size as well and has to fit in the same margin.
  EXPECT_LE(editor.view.text.size(), kShownFileLimit + 100);
  EXPECT_GE(editor.view.text.size(), kShownFileLimit - 100);
  EXPECT_TRUE(editor.view.text.ends_with("(The rest of BIG.DAT is not shown here.)\r\n"));
}

TEST(EditorExit, UnloadsTheWindow) {
  LoadedEditor editor;
  editor.controller.ExitClick();
  EXPECT_TRUE(editor.view.unloaded);
}

}  // namespace
}  // namespace xav
