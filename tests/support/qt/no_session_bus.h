// A test program that includes this header runs without a session bus, whatever the machine has:
// the lock's screen-saver watch in the main window would otherwise talk to the desktop's. The one
// test that needs a bus (the screen saver's) starts a private one and does not include it.
#pragma once

#include <cstdlib>

namespace widget_driver {

inline const bool withoutSessionBus = [] {
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("XDG_RUNTIME_DIR");
  return true;
}();

}  // namespace widget_driver
