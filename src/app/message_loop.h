// The program's message loop.
#pragma once

class QApplication;

// Dispatches events until the last window has closed and returns its exit code; returns 0 at once
// when no window of the program is open (the start-up ended without one).
int runMessageLoop(QApplication& application);
