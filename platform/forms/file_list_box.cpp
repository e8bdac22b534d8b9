/*
 * Keeps a filtered list of file names with at most one selected, draws it inside a one-cell frame
 * and turns keys and mouse events into selection, scrolling and activation. Refresh rebuilds
 * names_ and then brings selected_ and top_ back into range for the new list. Keys that move the
 * selection go through Select, which scrolls just far enough to show the name. The wheel goes
 * through ScrollTop, which leaves the selection alone, so the selected name can be out of sight.
 */
#include "platform/forms/file_list_box.h"

#include <algorithm>

#include "failure/failure.h"
#include "platform/forms/access_key.h"
#include "platform/forms/dos_file_pattern.h"

namespace xav::forms {

FileListBox::FileListBox(Rect bounds, TextColours colours, FileSystem& files, std::string_view pattern)
    : Control(bounds, colours), files_(files), pattern_(pattern) {
  Refresh();
}

// The rows between the top and bottom frame lines, but at least 1, so that the scrolling
// arithmetic never works with zero or less: a height of 10 gives 8, a height of 2 gives 1.
std::size_t FileListBox::visible_rows() const { return static_cast<std::size_t>(std::max(1, bounds().rows - 2)); }

void FileListBox::SetPattern(std::string_view pattern) {
  // The same pattern lists what is listed; Refresh lists the files again.
  if (pattern == pattern_) return;
  pattern_ = std::string(pattern);
  Refresh();
}

void FileListBox::Refresh() {
  // Remembered by name and before names_ is replaced, because the same file can have another index
  // in the new list.
  const std::optional<std::string> was_selected = selected();
  std::vector<std::string> names;
  try {
    for (std::string& name : files_.ListFiles()) {
      if (MatchesAnyDosPattern(pattern_, name)) names.push_back(std::move(name));
    }
  } catch (const Failure&) {
    // A directory that cannot be read (no read permission) lists nothing;
    // its files can still be opened by name, so the window goes on.
  }
  names_ = std::move(names);
  selected_.reset();
  if (was_selected) {
    const auto found = std::find(names_.begin(), names_.end(), *was_selected);
    if (found != names_.end()) selected_ = static_cast<std::size_t>(found - names_.begin());
  }
  const std::size_t rows = visible_rows();
  // A shorter list can leave top_ too far down: with 8 rows, 20 names allow at most 12, and 5
  // names only 0.
  top_ = std::min(top_, names_.size() > rows ? names_.size() - rows : 0);
  Changed();
}

std::optional<std::string> FileListBox::selected() const {
  if (!selected_) return std::nullopt;
  // Needs no range check: Refresh resets selected_ whenever it replaces names_, and Select clamps
  // the index.
  return names_[*selected_];
}

void FileListBox::Select(std::size_t index) {
  if (names_.empty()) return;
  // An index past the end means the last name, so OnKey can add a step or a page without checking.
  index = std::min(index, names_.size() - 1);
  selected_ = index;
  const std::size_t rows = visible_rows();
  if (index < top_) top_ = index;
  // Makes the name the bottom row: with 8 rows and top_ at 0, index 10 gives top_ 3, which shows 3
  // to 10.
  if (index >= top_ + rows) top_ = index - rows + 1;
  Changed();
}

void FileListBox::OnTabbedInto() {
  if (!selected_) Select(0);
}

// Signed, because a wheel step up from the first row asks for -1, which is clamped to 0.
void FileListBox::ScrollTop(long top) {
  const std::size_t rows = visible_rows();
  const long last = names_.size() > rows ? static_cast<long>(names_.size() - rows) : 0;
  const auto clamped = static_cast<std::size_t>(std::clamp(top, 0L, last));
  if (clamped == top_) return;
  top_ = clamped;
  Changed();
}

// Enter gets here with no name selected too, so the callback has to allow for an empty selected().
void FileListBox::Activate() {
  if (on_activate_) on_activate_();
}

void FileListBox::SelectNextStartingWith(int character) {
  const std::size_t count = names_.size();
  // From the name after the selected one, round to the selected one itself.
  const std::size_t first = selected_ ? *selected_ + 1 : 0;
  // With 5 names and index 3 selected, the order is 4, 0, 1, 2, 3. An empty list never reaches the
  // division by count.
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t index = (first + i) % count;
    const std::string& name = names_[index];
    if (!name.empty() && SameAccessKey(name.front(), static_cast<char>(character))) return Select(index);
  }
}

void FileListBox::Draw(const Canvas& canvas, bool focused) const {
  const TextColours colours = this->colours();
  canvas.Fill(colours);
  canvas.Frame(colours, focused ? FrameStyle::kFocused : FrameStyle::kSingle);
  const Canvas inside = canvas.Part({1, 1, canvas.rows() - 2, canvas.cols() - 2});
  for (int row = 0; row < inside.rows(); ++row) {
    const std::size_t index = top_ + static_cast<std::size_t>(row);
    if (index >= names_.size()) break;
    const bool is_selected = selected_ && *selected_ == index;
    const TextColours look = is_selected ? Reversed(colours) : colours;
    if (is_selected) inside.Part({row, 0, 1, inside.cols()}).Fill(look);
    inside.Text(row, 0, names_[index], look);
  }
  canvas.ScrollThumb(canvas.cols() - 1, 1, canvas.rows() - 2, static_cast<long>(top_),
                     static_cast<long>(visible_rows()), static_cast<long>(names_.size()), colours);
}

bool FileListBox::OnKey(const InputEvent& key) {
  if (key.kind != InputEvent::Kind::kKey) return false;
  // One row less than is shown, so a name stays in sight across a page: with 8 rows, PgDn from 7
  // at the bottom goes to 14 and shows 7 to 14.
  const std::size_t page = std::max<std::size_t>(1, visible_rows() - 1);
  const std::size_t current = selected_.value_or(0);
  // Without a selection current is 0 as well, so this makes the first Down choose index 0 instead
  // of 1.
  const bool none = !selected_;
  switch (key.key) {
    case Key::kEnter: Activate(); return true;
    case Key::kUp: Select(none || current == 0 ? 0 : current - 1); return true;
    case Key::kDown: Select(none ? 0 : current + 1); return true;
    case Key::kPageUp: Select(current > page ? current - page : 0); return true;
    case Key::kPageDown: Select(none ? 0 : current + page); return true;
    case Key::kHome: Select(0); return true;
    case Key::kEnd: Select(names_.empty() ? 0 : names_.size() - 1); return true;
    case Key::kCharacter: SelectNextStartingWith(key.character); return true;
    default: return false;
  }
}

void FileListBox::OnMouse(const MouseEvent& mouse) {
  switch (mouse.action) {
    case MouseAction::kWheelUp: ScrollTop(static_cast<long>(top_) - 1); return;
    case MouseAction::kWheelDown: ScrollTop(static_cast<long>(top_) + 1); return;
    case MouseAction::kPress:
    case MouseAction::kClick:
    case MouseAction::kDoubleClick: break;
    default: return;
  }
  // Only a name takes a click: the frame and the rows below the names do not.
  if (mouse.row < 1 || mouse.row > static_cast<int>(visible_rows()) || mouse.col < 1 ||
      mouse.col >= bounds().cols - 1) {
    return;
  }
  // Mouse row 0 is the frame, so row 3 with top_ at 5 is index 7.
  const std::size_t index = top_ + static_cast<std::size_t>(mouse.row - 1);
  if (index >= names_.size()) return;
  // Selected before Activate, so that the callback finds the clicked name in selected().
  Select(index);
  if (mouse.action == MouseAction::kDoubleClick) Activate();
}

}  // namespace xav::forms
