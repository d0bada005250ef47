// ToolbarButton: the five buttons of the main window's toolbar, named by what they do. The toolbar
// names its buttons by this value, and each button's image is drawn for it.
#pragma once

enum class ToolbarButton { View, Add, Edit, Delete, Move };
