// The main window's composition root: the one place that knows every panel. It builds the group and
// account panels, the export and import commands, sealing and unsealing, the search field and the
// lock on the window, ties them to one another through their narrow interfaces, and fills the lists.
#pragma once

class MainWindow;

// The main window's PanelInstaller (main_window.h): builds everything above as children of `window`
// and lists the groups, the first one chosen.
void installMainPanels(MainWindow& window);
