// A window and its controls may go in either order: a control destroyed
// first must leave the window, or the window's destructor, drawing and
// focus would reach into a destroyed object (ASan and UBSan report it).
#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/command_button.h"
#include "platform/forms/form_window.h"
#include "tests/forms/test_screen.h"

namespace xav::forms {
namespace {

TEST(FormsLifetime, AControlDestroyedBeforeItsWindowLeavesIt) {
  test::TestScreen screen;
  auto window = std::make_unique<Window>(screen.desktop(), "LIFETIME", TextColours{7, 0});
  CommandButton stays{{20, 20, 3, 12}, {7, 0}, "&Stays"};
  auto goes = std::make_unique<CommandButton>(Rect{20, 0, 3, 12}, TextColours{7, 0}, "&Goes");
  window->Add(*goes);
  window->Add(stays);
  window->Focus(*goes);
  ASSERT_EQ(window->focused(), goes.get());
  goes.reset();
  EXPECT_EQ(window->focused(), nullptr);
  window->Show();  // draws what is left, and focuses it
  EXPECT_EQ(window->focused(), &stays);
  window.reset();  // and the window goes with a control still in place
}

}  // namespace
}  // namespace xav::forms
