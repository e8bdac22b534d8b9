#pragma once
// A file list box: the regular files of the working directory that match
// its pattern (DOS patterns separated by ";"), in the file system's order,
// with one selected name or none. A double-click on a name, or Enter,
// activates the list; arrows, PgUp/PgDn and Home/End move the selection,
// the mouse wheel scrolls. A typed character selects the next name that
// begins with it (letters without regard to case), so pressing it again
// goes round the names that share it; a list takes its characters, so
// only Alt+letter reaches the access keys from here. Tabbed into with no
// name selected, it selects its first, so that Enter shows a file at once.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/forms/control.h"

namespace xav::forms {

class FileListBox final : public Control {
 public:
  // Lists the files at once.
  FileListBox(Rect bounds, TextColours colours, FileSystem& files, std::string_view pattern = "*.*");

  // Lists the files again with a new pattern (the same one changes nothing).
  void SetPattern(std::string_view pattern);
  const std::string& pattern() const { return pattern_; }
  // Lists the files again; a selected name that is still there stays so.
  void Refresh();
  const std::vector<std::string>& names() const { return names_; }
  std::optional<std::string> selected() const;
  std::optional<std::size_t> selected_index() const { return selected_; }
  void Select(std::size_t index);
  void SetOnActivate(std::function<void()> on_activate) { on_activate_ = std::move(on_activate); }
  std::size_t top_index() const { return top_; }

  bool focusable() const override { return true; }
  void OnTabbedInto() override;
  void Draw(const Canvas& canvas, bool focused) const override;
  bool OnKey(const InputEvent& key) override;
  void OnMouse(const MouseEvent& mouse) override;

 private:
  std::size_t visible_rows() const;
  void ScrollTop(long top);
  void Activate();
  void SelectNextStartingWith(int character);

  FileSystem& files_;
  std::string pattern_;
  std::vector<std::string> names_;
  std::optional<std::size_t> selected_;
  std::size_t top_ = 0;
  std::function<void()> on_activate_;
};

}  // namespace xav::forms
