#pragma once
// What the terminal hands the forms: keys, mouse actions, a new size, or the
// end of input. The curses key codes stay inside the curses back end.
namespace xav::forms {

enum class Key {
  kCharacter,  // a byte, in InputEvent::character
  kEnter,
  kTab,
  kBackTab,
  kEscape,
  kUp,
  kDown,
  kLeft,
  kRight,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kOther,
};

enum class MouseAction { kPress, kRelease, kClick, kDoubleClick, kWheelUp, kWheelDown, kOther };

struct MouseEvent {
  int row = 0;  // screen cell, or relative to a control once dispatched
  int col = 0;
  MouseAction action = MouseAction::kOther;
};

struct InputEvent {
  enum class Kind {
    kKey,
    kAltKey,  // Escape followed at once by a key: Alt held with it
    kMouse,
    kResize,
    kEnd,  // input has ended: the terminal closed, or a signal asked to stop
  };
  Kind kind = Kind::kEnd;
  Key key = Key::kOther;
  int character = 0;  // for Key::kCharacter and kAltKey: the byte 0..255
  MouseEvent mouse;
};

}  // namespace xav::forms
