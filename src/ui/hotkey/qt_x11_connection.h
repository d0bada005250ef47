// The connection to the X server that Qt itself uses, for the few things the program asks of the
// server directly (the global hotkey's grab, the window manager's frame extents). Working on Qt's own
// connection keeps requests and events in the order Qt sees them.
#pragma once

struct xcb_connection_t;

// Qt's xcb connection; null when the application runs on another platform (offscreen, Wayland) or
// no QGuiApplication exists.
xcb_connection_t* qtXcbConnection();
