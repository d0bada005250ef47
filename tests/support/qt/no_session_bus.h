// A test program that includes this header runs without a session bus and without a system bus,
// whatever the machine has: the lock's screen-saver watch and sleep watch in the main window would
// otherwise talk to the desktop's and to logind. The one test that needs a bus (the screen saver's)
// starts a private one and does not include it.
#pragma once

#include <cstdlib>

namespace widget_driver {

inline const bool withoutSessionBus = [] {
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("XDG_RUNTIME_DIR");
  // An address where no bus listens: the sleep watch tries it and finds none.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-test/system_bus_socket", 1);
  return true;
}();

}  // namespace widget_driver
