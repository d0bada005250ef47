// The frame an X11 window manager draws around a top-level window, as the window manager itself
// states it (the _NET_FRAME_EXTENTS property of the client window), read on Qt's own connection.
//
// Qt learns a window's frame margins in its own time, and tells no one when it does; the window
// manager sets this property when it frames the window and again whenever the frame changes, so a
// watcher of the property sees every change as it happens. Off X11 (offscreen, Wayland) there is
// nothing to read and nothing to watch.
#pragma once

#include <QMargins>
#include <functional>
#include <optional>

class QObject;
class QWidget;

// The extents the window manager has put on top-level `window`: nothing when the program does not
// run on X11, the window has no native window yet or no window manager has framed it.
std::optional<QMargins> frameExtentsFromWindowManager(QWidget& window);

// Calls `changed` from the event loop each time the window manager sets, changes or removes the frame
// extents of `window`, for as long as `owner` lives. Does nothing when the program does not run on
// X11.
void watchFrameExtents(QWidget& window, QObject& owner, std::function<void()> changed);
