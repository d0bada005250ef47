// The five 24 × 24 images of the main window's toolbar, drawn by the program itself so that nothing
// outside the executable is needed: view, add, edit, delete and move.
#pragma once

#include <QIcon>

#include "ui/main/toolbar_button.h"

QIcon toolbarIcon(ToolbarButton button);
