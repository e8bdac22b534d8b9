#include "app/main_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/text_keeping_view.h"
#include "tests/forms/listed_files.h"
#include "tests/forms/test_screen.h"

namespace xav {
namespace {

using forms::Key;
using forms::MouseAction;
using forms::PointerShape;
using forms::TextColours;
using test::Alt;
using test::KeyPress;
using test::Mouse;
using test::Typed;

// Records the events; Load and the clicks run what the test gives them.
class FakeEvents final : public EditorEvents {
 public:
  bool Load() override {
    calls.push_back("Load");
    return load ? load() : true;
  }
  void ExitClick() override { Run("Exit", exit); }
  void ConvertClick() override { Run("Convert", convert); }
  void FileDoubleClick() override { Run("DblClick", double_click); }
  void PrintClick() override { Run("Print", print); }

  std::function<bool()> load;
  std::function<void()> exit, convert, double_click, print;
  std::vector<std::string> calls;

 private:
  void Run(const char* name, const std::function<void()>& handler) {
    calls.push_back(name);
    if (handler) handler();
  }
};

struct Editor {
  Editor() {
    events.exit = [this] { window.Unload(); };
  }
  test::TestScreen screen;
  test::ListedFiles files{{"1_XAV.DAT", "ABC-MET.DAT", "CAPTURE.LOG", "XAV.CNF"}};
  MainWindow window{screen.desktop(), files};
  FakeEvents events;
};

// The window as the layout draws it in an 80 x 25 terminal, where client
// (r, c) is screen (r + 1, c + 1): Text1 has the focus (a double frame),
// File1 lists every file ("*.*"), ConvLabel is hidden.
const std::vector<std::string> kLoadedWindow = {
    "                SKYVANE - CompuServe Aviation Weather Conversion                ",
    "│                                                                              │",
    "│                                                               Active File    │",
    "│╔══════════════════════════════════════════════════════════╗ Label1           │",
    "│║Text1                                                     ║                  │",
    "│║                                                          ║                  │",
    "│║                                                          ║                  │",
    "│║                                                          ║   View Files     │",
    "│║                                                          ║ ┌──────────────┐ │",
    "│║                                                          ║ │1_XAV.DAT     │ │",
    "│║                                                          ║ │ABC-MET.DAT   │ │",
    "│║                                                          ║ │CAPTURE.LOG   │ │",
    "│║                                                          ║ │XAV.CNF       │ │",
    "│║                                                          ║ │              │ │",
    "│║                                                          ║ │              │ │",
    "│║                                                          ║ │              │ │",
    "│║                                                          ║ │              │ │",
    "│║                                                          ║ │              │ │",
    "│║                                                          ║ │              │ │",
    "│╚══════════════════════════════════════════════════════════╝ └──────────────┘ │",
    "│                                                                              │",
    "│┌─────────────────────────────────────────────┐  ┌─────────┐     ┌──────────┐ │",
    "││      Convert to \"Skyvane\" MET Reports       │  │  Print  │     │   Exit   │ │",
    "│└─────────────────────────────────────────────┘  └─────────┘     └──────────┘ │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
};

struct Placed {
  const char* name;
  forms::Rect client;
  TextColours colours;
};

TEST(MainWindow, ControlsStandWhereTheLayoutPutsThemInTheirColours) {
  Editor editor;
  editor.screen.Script({[&] {
    const test::TestScreen& s = editor.screen;
    EXPECT_EQ(s.Rows({0, 0, 25, 80}), kLoadedWindow);
    // Each control's colours, from its first cell to its last.
    for (const Placed& p : {
             Placed{"QUITcmd", {20, 65, 3, 12}, {7, 0}},
             Placed{"Text1", {2, 0, 17, 60}, {15, 0}},
             Placed{"PARSEDATcmd", {20, 0, 3, 47}, {7, 0}},
             Placed{"File1", {7, 61, 12, 16}, {1, 15}},
             Placed{"PRINTcmd", {20, 49, 3, 11}, {7, 0}},
             Placed{"Label1", {2, 61, 3, 16}, {1, 15}},
             Placed{"Label2", {6, 63, 1, 12}, {7, 0}},
             Placed{"Label3", {1, 63, 1, 12}, {7, 0}},
         }) {
      const int top = p.client.row + 1;
      const int left = p.client.col + 1;
      EXPECT_EQ(s.At(top, left).colours, p.colours) << p.name;
      EXPECT_EQ(s.At(top + p.client.rows - 1, left + p.client.cols - 1).colours, p.colours) << p.name;
    }
    // The access keys underlined, and only they.
    for (int col = 0; col < 80; ++col) EXPECT_EQ(s.At(22, col).underline, col == 8 || col == 53 || col == 71) << col;
    // ConvLabel is hidden: its cells show the window.
    EXPECT_EQ(s.At(2, 2).colours, (TextColours{7, 0}));
    EXPECT_EQ(s.At(2, 23).colours, (TextColours{7, 0}));
    // Caption bar and window.
    EXPECT_EQ(s.At(0, 0).colours, (TextColours{1, 15}));
    EXPECT_EQ(s.At(0, 79).colours, (TextColours{1, 15}));
    EXPECT_EQ(s.At(12, 61).colours, (TextColours{7, 0}));
    EXPECT_EQ(s.At(24, 79).colours, (TextColours{7, 0}));
  }});
  editor.window.Run(editor.events);
  EXPECT_TRUE(editor.screen.terminal().script_done());
  EXPECT_EQ(editor.events.calls, (std::vector<std::string>{"Load"}));
}

TEST(MainWindow, TheStatusLabelShowsRedOnWhiteWhenVisible) {
  Editor editor;
  editor.events.load = [&] {
    editor.window.FileViewStarted();
    return true;
  };
  editor.window.Run(editor.events);
  EXPECT_EQ(editor.screen.Text(2, 2, 22), "Reading...            ");
  EXPECT_EQ(editor.screen.At(2, 2).colours, (TextColours{7, 4}));
  EXPECT_EQ(editor.screen.At(2, 23).colours, (TextColours{7, 4}));
}

TEST(MainWindow, TabGoesTextConvertExitFilesPrint) {
  Editor editor;
  const MainWindow& w = editor.window;
  std::vector<const forms::Control*> focus;
  std::vector<std::function<void()>> steps;
  for (int i = 0; i < 6; ++i) {
    steps.push_back([&] {
      focus.push_back(w.editor().focused());
      editor.screen.Push({KeyPress(Key::kTab)});
    });
  }
  editor.screen.Script(steps);
  editor.window.Run(editor.events);
  EXPECT_EQ(focus, (std::vector<const forms::Control*>{&w.text1(), &w.convert_button(), &w.quit_button(), &w.file1(),
                                                       &w.print_button(), &w.text1()}));
}

// The manual's "Tab moves to the file list, Enter shows 1_XAV.DAT": Tab
// or Shift+Tab into the list selects its first name when none is, and a
// name selected before stays so.
TEST(MainWindow, TabIntoTheFileListSelectsItsFirstNameForEnter) {
  Editor editor;
  std::vector<std::string> shown;
  editor.events.double_click = [&] { shown.push_back(editor.window.SelectedFileName().value_or("(none)")); };
  test::TestScreen& s = editor.screen;
  s.Script({
      [&] {
        s.Push({KeyPress(Key::kTab), KeyPress(Key::kTab), KeyPress(Key::kTab)});
      },  // Convert, Exit, File1
      [] {},
      [] {},
      [&] {
        ASSERT_EQ(editor.window.editor().focused(), &editor.window.file1());
        EXPECT_EQ(s.At(9, 63).colours, (TextColours{15, 1}));  // 1_XAV.DAT, drawn as selected
        s.Push({KeyPress(Key::kEnter), KeyPress(Key::kDown)});
      },
      [] {},
      [&] {
        s.Push({KeyPress(Key::kTab), KeyPress(Key::kBackTab), KeyPress(Key::kEnter)});
      },  // out and back
      [] {},
      [] {},
  });
  editor.window.Run(editor.events);
  EXPECT_EQ(shown, (std::vector<std::string>{"1_XAV.DAT", "ABC-MET.DAT"}));
}

TEST(MainWindow, EventsGoToTheirHandlersAndUnloadEndsTheLoop) {
  Editor editor;
  editor.events.load = [&] {
    editor.window.CaptureLoaded("CAPTURE.LOG");
    return true;
  };
  std::vector<std::string> selected;
  editor.events.double_click = [&] { selected.push_back(editor.window.SelectedFileName().value_or("(none)")); };
  test::TestScreen& s = editor.screen;
  s.Script({
      [&] { s.Push({Alt('c')}); },                                 // Convert from the text box
      [&] { s.Push({Typed('p')}); },                               // the focus is on Convert: a plain letter
      [&] { s.Push({Mouse(9, 64, MouseAction::kDoubleClick)}); },  // File1's first name
      [&] {
        s.Push({KeyPress(Key::kDown), KeyPress(Key::kEnter)});
      },  // the next name, and Enter
      [] {},
      [&] { s.Push({Mouse(22, 55, MouseAction::kClick)}); },  // Print
      [&] { s.Push({Typed('x')}); },                          // the focus is on Print: Exit
      [&] { ADD_FAILURE() << "the loop went on after Unload"; },
  });
  editor.window.Run(editor.events);
  EXPECT_EQ(editor.events.calls,
            (std::vector<std::string>{"Load", "Convert", "Print", "DblClick", "DblClick", "Print", "Exit"}));
  EXPECT_EQ(selected, (std::vector<std::string>{"1_XAV.DAT", "ABC-MET.DAT"}));
}

TEST(MainWindow, PlainLettersOnTheFileListSelectNamesAndRunNoCommand) {
  Editor editor;
  editor.events.load = [&] {
    editor.window.CaptureLoaded("CAPTURE.LOG");
    return true;
  };
  test::TestScreen& s = editor.screen;
  s.Script({
      [&] {
        s.Push({KeyPress(Key::kTab), KeyPress(Key::kTab), KeyPress(Key::kTab)});
      },  // Text1, Convert, Exit, File1
      [] {},
      [] {},
      [&] {
        ASSERT_EQ(editor.window.editor().focused(), &editor.window.file1());
        s.Push({Typed('c'), Typed('x'), Typed('p')});  // the access keys of Convert, Exit and Print
      },
      [] {},
      [] {},
      [&] {
        EXPECT_EQ(editor.window.SelectedFileName(), "CAPTURE.LOG");
        EXPECT_EQ(s.Text(11, 63, 11), "CAPTURE.LOG");
        EXPECT_EQ(s.At(11, 63).colours, (TextColours{15, 1}));  // drawn as selected
        s.Push({Alt('x')});                                     // Alt+letter still works from the list
      },
  });
  editor.window.Run(editor.events);
  EXPECT_EQ(editor.events.calls, (std::vector<std::string>{"Load", "Exit"}));
}

TEST(MainWindow, ALoadThatFailsShowsItsBoxOnTheDesktopAndNeverTheWindow) {
  Editor editor;
  editor.events.load = [&] {
    editor.window.MessageShown(
        {.title = "FILE NOT FOUND", .text = "OOPS! Couldn't find X.LOG capture file.\r\n", .beep = true});
    return false;
  };
  bool box_seen = false;
  editor.screen.Script({[&] {
    EXPECT_EQ(editor.screen.terminal().beeps(), 1);
    EXPECT_NE(editor.screen.Find("OOPS! Couldn't find X.LOG capture file.").first, -1);
    EXPECT_NE(editor.screen.Find("FILE NOT FOUND").first, -1);
    EXPECT_EQ(editor.screen.Find("SKYVANE").first, -1);
    // The desktop has its look before Load runs.
    EXPECT_EQ(editor.screen.Text(0, 0, 1), "▒");
    EXPECT_EQ(editor.screen.At(0, 0).colours, (TextColours{1, 7}));
    box_seen = true;
    editor.screen.Push({KeyPress(Key::kEnter)});
  }});
  editor.window.Run(editor.events);
  EXPECT_TRUE(box_seen);
  EXPECT_EQ(editor.events.calls, (std::vector<std::string>{"Load"}));
  EXPECT_FALSE(editor.window.editor().shown());
  EXPECT_EQ(editor.screen.Find("SKYVANE").first, -1);
}

TEST(MainWindow, AConversionsCaptionsReachTheScreenWhileItRuns) {
  Editor editor;
  test::TestScreen& s = editor.screen;
  MainWindow& view = editor.window;
  std::size_t appended = 0;
  auto List = [&](const std::string& text) {
    view.ReportLineListed(text);
    appended += text.size();
  };
  editor.events.convert = [&] {
    view.ConversionRequested();
    EXPECT_EQ(s.Text(0, 73, 6), "[Busy]");
    EXPECT_EQ(s.terminal().pointer(), PointerShape::kBusy);
    view.ConversionStarted("CAPTURE.LOG");
    EXPECT_EQ(s.Text(2, 2, 22), "Reading...            ");
    EXPECT_EQ(s.Text(3, 62, 16), "CAPTURE.LOG     ");
    for (int i = 1; i <= 2000; ++i) List("LINE " + std::to_string(i) + "\r\n");
    view.StepStarted(ConversionStep::kDecoding);
    // A caption draws everything, the text waiting to be drawn included.
    EXPECT_EQ(s.Text(2, 2, 11), "Decoding...");
    EXPECT_EQ(s.Text(17, 2, 10), "LINE 2000 ");
    for (int i = 1; i <= 50; ++i) List("MORE " + std::to_string(i) + "\r\n");
    view.ConversionEnded(ConversionOutcome::kFailed);
    EXPECT_EQ(s.Text(2, 2, 22), std::string(22, ' '));
    EXPECT_EQ(s.Text(21, 66, 1), "╔");  // QUITcmd has the focus
    EXPECT_EQ(s.Text(0, 73, 6), "      ");
    EXPECT_EQ(s.terminal().pointer(), PointerShape::kDefault);
  };
  s.Script({[&] { s.Push({Alt('c')}); },
            [&] {
              // Before input is read, the last text is on the screen.
              EXPECT_EQ(s.Text(17, 2, 10), "MORE 50   ");
              EXPECT_EQ(view.text1().size(), appended);
            }});
  editor.window.Run(editor.events);
  EXPECT_TRUE(s.terminal().script_done());
}

// How the window shows each step and each end of a conversion on its
// controls: ConvLabel's caption, QUITcmd's focus, the file list listed
// afresh after a completed conversion only; a busy directory changes
// nothing but the pointer.
TEST(MainWindow, EachEndOfAConversionLeavesTheControlsAsItCallsFor) {
  struct Case {
    ConversionOutcome outcome;
    bool listed_afresh;
    bool ended;  // ConvLabel hidden, QUITcmd focused
  } cases[] = {
      {ConversionOutcome::kCompleted, true, true},
      {ConversionOutcome::kLineLimit, false, true},
      {ConversionOutcome::kFailed, false, true},
      {ConversionOutcome::kBusy, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    Editor editor;
    test::TestScreen& s = editor.screen;
    MainWindow& w = editor.window;
    editor.events.load = [&] {
      w.CaptureLoaded("CAPTURE.LOG");
      return true;
    };
    std::vector<std::string> captions;
    editor.events.convert = [&] {
      w.FileViewStarted();  // a viewing left ConvLabel visible, with an empty caption
      w.FileViewEnded("CAPTURE.LOG");
      w.ConversionRequested();
      if (c.outcome != ConversionOutcome::kBusy) {
        w.ConversionStarted("CAPTURE.LOG");
        captions.push_back(s.Text(2, 2, 22));
        for (const ConversionStep step :
             {ConversionStep::kDecoding, ConversionStep::kScanning, ConversionStep::kUpdating}) {
          w.StepStarted(step);
          captions.push_back(s.Text(2, 2, 22));
        }
      }
      editor.files.names.push_back("DCA-MET.DAT");  // written by the conversion
      w.ConversionEnded(c.outcome);
    };
    s.Script({[&] { s.Push({Alt('c')}); },
              [&] {
                EXPECT_EQ(s.Text(12, 63, 11), c.listed_afresh ? "DCA-MET.DAT" : "           ");
                EXPECT_EQ(s.At(2, 2).colours, c.ended ? (TextColours{7, 0}) : (TextColours{7, 4}));
                EXPECT_EQ(w.editor().focused(),
                          c.ended ? static_cast<const forms::Control*>(&w.quit_button()) : &w.convert_button());
                EXPECT_EQ(s.terminal().pointer(), PointerShape::kDefault);
              }});
    w.Run(editor.events);
    EXPECT_TRUE(s.terminal().script_done());
    if (c.outcome != ConversionOutcome::kBusy) {
      EXPECT_EQ(captions, (std::vector<std::string>{"Reading...            ", "Decoding...           ",
                                                    "Scanning Array...     ", "Updating MET Files... "}));
    }
  }
}

// Every echo cuts Text1 back to its last 2048 characters once it holds
// more than 4096, and only an echo does: the window and the views without a
// screen hold the same text whatever came, and the window's caret (and
// view) stands at the end.
TEST(MainWindow, TheTextBoxHoldsWhatEveryViewHolds) {
  const std::string line(46, 'x');
  const std::vector<std::function<void(EditorView&)>> events = {
      [](EditorView& v) { v.ConversionStarted("CAPTURE.LOG"); },
      [&](EditorView& v) {
        for (int i = 0; i < 89; ++i) v.LineEchoed(line + "\r\n");  // cut back to 2048 at 4128
        v.LineEchoed("LAST STORED\r\n");
      },
      [](EditorView& v) { v.TextReplaced("BANNER\r\n"); },
      [&](EditorView& v) {
        for (int i = 0; i < 100; ++i) v.ReportLineListed(line + "\r\n");  // the listing is not cut
      },
      [](EditorView& v) { v.TextReplaced({}); },
      [&](EditorView& v) {
        for (int i = 0; i < 85; ++i) v.LineEchoed(line + "\r\n");  // 4080: not beyond the limit
        v.LineEchoed("0123456789ABCDEF\r\n");                      // 4098: beyond it
      },
  };
  Editor editor;
  TextKeepingView kept;
  std::vector<std::size_t> sizes;
  for (const auto& event : events) {
    event(editor.window);
    event(kept);
    EXPECT_EQ(editor.window.text1().text(), kept.text());
    sizes.push_back(kept.text().size());
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 2205, 8, 4808, 0, 2048}));
  EXPECT_TRUE(kept.text().ends_with("0123456789ABCDEF\r\n"));
  editor.window.Run(editor.events);
  EXPECT_EQ(editor.screen.Text(17, 2, 18), "0123456789ABCDEF  ");
}

TEST(MainWindow, LoadNamesTheCaptureOnTheConvertButtonAndInLabel1) {
  Editor editor;
  test::TestScreen& s = editor.screen;
  editor.events.load = [&] {
    editor.window.CaptureLoadStarted();
    editor.window.FileTextRead("INTRO\r\n");
    editor.window.FileTextRead("A\r\n");
    editor.window.CaptureLoaded("SUB/MY-CAPTURE.LOG");
    return true;
  };
  editor.window.Run(editor.events);
  EXPECT_EQ(editor.window.ActiveFileName(), "SUB/MY-CAPTURE.LOG");
  EXPECT_EQ(editor.window.label1().caption(), "-CAPTURE.LOG");
  EXPECT_EQ(s.Text(3, 62, 16), "-CAPTURE.LOG    ");
  EXPECT_EQ(editor.window.convert_button().caption(), "&Convert \"-CAPTURE.LOG\" into MET Reports");
  EXPECT_EQ(s.Text(22, 1, 47), "│   Convert \"-CAPTURE.LOG\" into MET Reports   │");
  EXPECT_EQ(s.Text(4, 2, 7), "INTRO  ");
  // File1 lists the .DAT files and the capture, which this directory lacks.
  EXPECT_EQ(s.Rows({9, 63, 3, 11}), (std::vector<std::string>{"1_XAV.DAT  ", "ABC-MET.DAT", "           "}));
  EXPECT_FALSE(editor.window.conv_label().visible());
  for (const auto& [name, shown] : std::vector<std::pair<std::string, std::string>>{
           {"CAPTURE.LOG", "CAPTURE.LOG"}, {"123456789012", "123456789012"}, {"1234567890123", "234567890123"}}) {
    EXPECT_EQ(ShortCaptureName(name), shown);
  }
}

// The active file is what Print prints: Label1 shows it in full while a
// conversion runs and once a viewed file is shown; a file that could not
// be shown leaves it as it was.
TEST(MainWindow, TheActiveFileIsKeptAndLabel1ShowsItInFull) {
  Editor editor;
  test::TestScreen& s = editor.screen;
  MainWindow& w = editor.window;
  editor.events.load = [&] {
    w.CaptureLoaded("SOME/DIRECTORY/A-LONG-CAPTURE.LOG");
    w.ConversionStarted("SOME/DIRECTORY/A-LONG-CAPTURE.LOG");
    w.ConversionEnded(ConversionOutcome::kCompleted);
    return true;
  };
  w.Run(editor.events);
  EXPECT_EQ(w.ActiveFileName(), "SOME/DIRECTORY/A-LONG-CAPTURE.LOG");
  EXPECT_EQ(s.Text(3, 62, 16), "SOME/DIRECTORY/A");
  EXPECT_EQ(s.Text(4, 62, 16), "-LONG-CAPTURE.LO");
  EXPECT_EQ(s.Text(5, 62, 16), "G               ");

  w.FileViewStarted();
  w.FileViewEnded(std::nullopt);
  EXPECT_EQ(w.ActiveFileName(), "SOME/DIRECTORY/A-LONG-CAPTURE.LOG");
  w.FileViewStarted();
  w.FileViewEnded("1_XAV.DAT");
  EXPECT_EQ(w.ActiveFileName(), "1_XAV.DAT");
  EXPECT_EQ(w.label1().caption(), "1_XAV.DAT");
}

// Viewing a file and printing show on ConvLabel and the pointer: a viewing
// leaves the label visible with an empty caption, a print hides it.
TEST(MainWindow, ViewingAndPrintingShowOnTheStatusLabel) {
  Editor editor;
  test::TestScreen& s = editor.screen;
  MainWindow& w = editor.window;
  struct Seen {
    std::string caption;
    bool visible;
    PointerShape pointer;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  const auto look = [&] { seen.push_back({s.Text(2, 2, 11), w.conv_label().visible(), s.terminal().pointer()}); };
  editor.events.print = [&] {
    w.FileViewStarted();
    look();
    w.FileTextRead("ONE\r\n");
    w.FileTextRead("TWO\r\n");
    w.FileViewEnded("ABC-MET.DAT");
    look();
    w.PrintStarted();
    look();
    w.PrintEnded();
    look();
  };
  s.Script({[&] { s.Push({Alt('p')}); }, [] {}});
  w.Run(editor.events);
  EXPECT_EQ(seen, (std::vector<Seen>{{"Reading... ", true, PointerShape::kBusy},
                                     {"           ", true, PointerShape::kDefault},
                                     {"Printing...", true, PointerShape::kBusy},
                                     {"           ", false, PointerShape::kDefault}}));
  EXPECT_EQ(w.text1().text(), "ONE\r\nTWO\r\n");
}

TEST(MainWindow, ABoxDuringAHandlerStandsOverTheWindow) {
  Editor editor;
  test::TestScreen& s = editor.screen;
  editor.events.print = [&] {
    editor.window.MessageShown({.title = "RECOVERABLE PRINT ERROR", .text = "Your printer is not ready."});
  };
  s.Script({[&] { s.Push({Alt('p')}); },
            [&] {
              EXPECT_NE(s.Find("Your printer is not ready.").first, -1);
              EXPECT_EQ(s.Find(std::string(kEditorCaption)).first, 0);
              s.Push({Alt('x')});  // swallowed by the box
            },
            [&] { s.Push({KeyPress(Key::kEscape)}); },
            [&] { EXPECT_EQ(s.Find("Your printer is not ready.").first, -1); }});
  editor.window.Run(editor.events);
  EXPECT_TRUE(s.terminal().script_done());
  EXPECT_EQ(editor.events.calls, (std::vector<std::string>{"Load", "Print"}));
}

TEST(MainWindow, UsageBoxThenAClearedScreen) {
  test::TestScreen screen;
  ApplyEditorAppearance(screen.desktop());
  EXPECT_EQ(screen.terminal().flushes(), 0);  // nothing is drawn before the box
  screen.Script({[&] {
    EXPECT_EQ(screen.terminal().beeps(), 1);
    EXPECT_NE(screen.Find("Skyvane MET Converter - USAGE").first, -1);
    EXPECT_EQ(screen.Text(0, 0, 1), "▒");
    screen.Push({Typed(' ')});
  }});
  ShowUsage(screen.desktop(), "Skyvane MET Converter - USAGE", "Convert a CompuServe weather report.\r\n");
  EXPECT_TRUE(screen.terminal().script_done());
  for (int row = 0; row < 25; ++row) EXPECT_EQ(screen.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(screen.At(24, 79).colours, (TextColours{0, 7}));
  EXPECT_TRUE(screen.terminal().leaves_blank());  // and so is the terminal once the program ends
}

}  // namespace
}  // namespace xav
