#pragma once
// An EditorView without a screen: the recording of a conversion's effects,
// plus the window's own captions, selection and unloading.
#include <optional>
#include <string>

#include "app/editor_view.h"
#include "tests/support/recording_conversion_view.h"

namespace xav::test {

class RecordingView final : public RecordingEffects<EditorView> {
 public:
  void SetConvertCaption(std::string_view caption) override { convert_caption = std::string(caption); }
  void SetActiveFileCaption(std::string_view caption) override { label1 = std::string(caption); }
  std::string ActiveFileName() const override { return active_file; }
  std::optional<std::string> SelectedFileName() const override { return selected; }
  void Unload() override { unloaded = true; }

  std::string convert_caption;
  std::optional<std::string> selected;
  bool unloaded = false;
};

}  // namespace xav::test
