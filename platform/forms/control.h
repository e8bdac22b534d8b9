#pragma once
// What every control of a window has: a place in the client area, its
// colours and visibility, and the hooks through which the window draws it
// and hands it input. A change that shows is drawn through the window at
// once (captions, visibility) or soon (bulk text); a change of a hidden
// control draws nothing.
#include <optional>

#include "platform/forms/canvas.h"
#include "platform/forms/geometry.h"
#include "platform/forms/input_event.h"
#include "platform/forms/text_colours.h"

namespace xav::forms {

class Window;

enum class Urgency { kNow, kSoon };

class Control {
 public:
  Control(Rect bounds, TextColours colours, bool visible = true)
      : bounds_(bounds), colours_(colours), visible_(visible) {}
  // A control destroyed before its window leaves the window first.
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // In the window's client area.
  const Rect& bounds() const { return bounds_; }
  TextColours colours() const { return colours_; }
  bool visible() const { return visible_; }
  void SetVisible(bool visible);

  virtual bool focusable() const { return false; }
  // Whether a plain letter works as an access key while this control has
  // the focus (Alt+letter always does).
  virtual bool plain_letters_are_access_keys() const { return false; }
  // Lower case, as AccessKeyOf gives it.
  virtual std::optional<char> access_key() const { return std::nullopt; }
  // The access key was pressed; the window has moved the focus here first.
  virtual void OnAccessKey() {}
  // Tab or Shift+Tab has just moved the focus here.
  virtual void OnTabbedInto() {}

  virtual void Draw(const Canvas& canvas, bool focused) const = 0;
  // A key while the control has the focus; true when it was used.
  virtual bool OnKey(const InputEvent& key);
  // A mouse event, its position relative to the control.
  virtual void OnMouse(const MouseEvent& mouse);

 protected:
  void Changed(Urgency urgency = Urgency::kNow);

 private:
  friend class Window;
  Window* window_ = nullptr;
  Rect bounds_;
  TextColours colours_;
  bool visible_;
};

}  // namespace xav::forms
