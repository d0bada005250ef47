// GlobalHotkey: Ctrl+Enter for the whole desktop, held while an account dialog is open for adding or
// editing, so that the record can be saved whichever application has the keyboard focus.
//
// On X11 the key is taken with a passive grab on the root window; every press then reaches this
// program and no other. Where there is no X11 display (Qt's offscreen platform, Wayland) or another
// client already holds the key, registration fails with id 0 and nothing else happens.
// The header is Qt-free; the object must be used on the thread that runs the QGuiApplication.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class GlobalHotkey {
 public:
  // `onPress` runs once for every press while the key is registered. It is called from the event
  // loop, never from inside registerCtrlEnter, release or the destructor, and never after release.
  explicit GlobalHotkey(std::function<void()> onPress);
  GlobalHotkey(const GlobalHotkey&) = delete;
  GlobalHotkey& operator=(const GlobalHotkey&) = delete;
  // Releases the key when it is still registered.
  ~GlobalHotkey();

  // Takes Ctrl+Enter (the main Enter key and the keypad's, whatever the state of Num Lock and Caps
  // Lock). Returns the registration's id, greater than 0, or 0 when the key could not be taken; on
  // failure nothing stays grabbed. While registered, a further call returns the same id.
  int registerCtrlEnter();
  // Gives the key back to the desktop; the X server has let go of it when this returns. Harmless
  // when nothing is registered.
  void release();
  // The id of the current registration, 0 when none.
  int id() const;

 private:
  class Grab;
  std::function<void()> onPress_;
  std::unique_ptr<Grab> grab_;
};

}  // namespace platform
