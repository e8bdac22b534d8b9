/*
 * Runs EditorController::Load on real files in a scratch directory, with a view that records what
 * it is told. The failing cases follow the order in which Load checks its files: no capture, no
 * configuration, then a configuration that is cut short. Each of them must return false and show
 * exactly one box. The last case loads both files and checks the window's text, the log and the
 * time zone.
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

// Members are built in the order they are declared and destroyed in reverse. The controller is
// made from the others, so it stays last.
struct Editor {
  explicit Editor(std::string capture) : controller(view, {files, clock, random, {}}, std::move(capture)) {}
  test::ScratchDirectory dir;
  PosixFileSystem files;
  test::FixedClock clock;
  SeededRandom random;
  test::RecordingView view;
  EditorController controller;
};

TEST(EditorLoad, TheCaptureIsCheckedBeforeTheConfiguration) {
  Editor editor("CAPTURE.LOG");
  EXPECT_FALSE(editor.controller.Load());
  // Neither file exists here, so a single box that speaks of the capture shows that Load stops
  // before it reports XAV.CNF.
  ASSERT_EQ(editor.view.boxes.size(), 1u);
  EXPECT_EQ(editor.view.boxes[0].title, "FILE NOT FOUND");
  EXPECT_EQ(editor.view.boxes[0].text,
            "OOPS! Couldn't find CAPTURE.LOG capture file.\r\n\r\n"
            "Be sure the capture file is in the proper directory\r\n"
            "and that you have spelled the name correctly.\r\n");
  EXPECT_TRUE(editor.view.boxes[0].beeped);
}

TEST(EditorLoad, AMissingConfigurationEndsTheProgramWithoutABeep) {
  Editor editor("CAPTURE.LOG");
  WriteFile("CAPTURE.LOG", "");
  std::filesystem::create_directory("XAV.CNF");  // a directory is no file
  EXPECT_FALSE(editor.controller.Load());
  ASSERT_EQ(editor.view.boxes.size(), 1u);
  EXPECT_EQ(editor.view.boxes[0].title, "CONFIG FILE NOT FOUND- Fatal Error");
  EXPECT_EQ(editor.view.boxes[0].text,
            "Couldn't find XAV.CNF - Must be in Skyvane directory.\r\n\r\n"
            "XAVCIS can only be used with XAV - Fenwick Labs.\r\n");
  EXPECT_FALSE(editor.view.boxes[0].beeped);
}

TEST(EditorLoad, AConfigurationEndingInsideAGroupIsAFatalError) {
  Editor editor("CAPTURE.LOG");
  WriteFile("CAPTURE.LOG", "");
  // Three items, then the end of the file, where a group takes 14. An entirely empty file is no
  // error, as the fixture of the EditorViewFile tests shows.
  WriteFile("XAV.CNF", "1,2,3\r\n");
  EXPECT_FALSE(editor.controller.Load());
  ASSERT_EQ(editor.view.boxes.size(), 1u);
  EXPECT_EQ(editor.view.boxes[0].title, "XAVCIS - FATAL ERROR");
  EXPECT_EQ(editor.view.boxes[0].text, "Input past end of file (error 62)\r\nwhile reading XAV.CNF.\r\n");
  EXPECT_EQ(editor.view.boxes[0].detail, "read XAV.CNF: the file ends inside a group of 14 items");
}

TEST(EditorLoad, FillsTheWindowWithTheCapture) {
  Editor editor("SUB/MY-CAPTURE.LOG");
  // The names on disk are lower case while the controller is given capitals, so the directory and
  // the file must both be found without regard to case.
  std::filesystem::create_directory("sub");
  WriteFile("sub/my-capture.log", "A\r\n\r\nB");
  // One whole group of 14. Items 10 and 11 leave the count to be 3 and 2: time zone code 3 stands
  // for 6 hours, daylight code 2 adds one, which makes the 7 checked below.
  WriteFile("xav.cnf", "1,2,3,4,5,6,7,8,9,3,2,12,13,14\r\n");
  ASSERT_TRUE(editor.controller.Load());
  EXPECT_TRUE(editor.view.boxes.empty());
  // Load keeps the empty line between A and B, and B gains the line end that it lacks in the file.
  EXPECT_EQ(editor.view.text,
            "This should be your original CIS CAPTURE data file.\r\n"
            "If it is, click \"Convert SUB/MY-CAPTURE.LOG\" button below.\r\n"
            "The report will be DECODED and MET files will be updated.\r\n" +
                std::string(59, '-') + "\r\n\r\nA\r\n\r\nB\r\n");
  EXPECT_EQ(editor.view.ActiveFileName(), "SUB/MY-CAPTURE.LOG");
  EXPECT_EQ(editor.view.log, (std::vector<std::string>{"load started", "loaded SUB/MY-CAPTURE.LOG"}));
  EXPECT_EQ(UtcOffsetHours(editor.controller.configuration()), 7);
}

}  // namespace
}  // namespace xav
