#pragma once
// Load and Convert as the window runs them, over the set-up of the
// conversion tests, in the working directory as it stands.
#include <string>

#include "app/editor_controller.h"
#include "tests/convert/conversion_fixture.h"

namespace xav::test {

struct EditorRun : ConversionSetUp {
  explicit EditorRun(const std::string& capture_name = "CAPTURE.LOG")
      : editor(view, {files, clock, random, {}}, capture_name) {
    capture = capture_name;
  }

  bool Load() { return editor.Load(); }
  // Convert pressed once: how that conversion ended.
  ConversionResult ConvertClick() {
    editor.ConvertClick();
    return *editor.last_conversion();
  }

  EditorController editor;
};

}  // namespace xav::test
