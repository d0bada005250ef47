// The layout file "config.ini": where the main window and its lists were when it was last closed,
// and the user's settings.
//
// One section, "winfo", with nine integer pixel values, read and written in this order: the left
// edges and widths of the lists and the splitter in client coordinates, then the window's outer
// rectangle in screen coordinates.
//
// Settings of the program live in the same file in a section of their own, "options", which the
// layout never reads or writes, so a copy of the program that knows only the layout leaves them be.
// The user writes them by hand; the program only reads them: "clipboard.seconds", how long a copied
// identifier or password stays on the clipboard, and "lock.minutes", the time without input after
// which the program locks.
#pragma once

#include <optional>

#include "platform/text.h"

struct WindowLayout {
  int groupX = 0;    // group.x: left edge of the group list
  int groupW = 0;    // group.w: width of the group list
  int splitX = 0;    // fgt.x: left edge of the splitter bar
  int accountX = 0;  // id.x: left edge of the account list
  int accountW = 0;  // id.w: width of the account list
  int windowX = 0;   // wdo.x, wdo.y, wdo.w, wdo.h: the window's outer rectangle
  int windowY = 0;
  int windowW = 0;
  int windowH = 0;
};

// Reads the layout file at `path`. Nothing when no file exists there; otherwise every key, a missing
// or non-numeric one reading as 0 (an empty file gives nine zeros).
std::optional<WindowLayout> readLayoutFile(const Text& path);

// Writes all nine keys to the layout file at `path`, creating the file and the section when missing.
// False when some value could not be written.
[[nodiscard]] bool writeLayoutFile(const Text& path, const WindowLayout& layout);

// The section of the layout file that holds the program's settings.
inline constexpr const char* optionsSection = "options";

// The whole number that `key` of the options section holds in the file at `path`: `fallback` when
// the file or the key is missing, or the value is not a number made of decimal digits only (blanks
// around it allowed) within minimum..maximum.
int readOption(const Text& path, const Text& key, int fallback, int minimum, int maximum);

inline const Text kClipboardSecondsKey = "clipboard.seconds";
inline constexpr int kDefaultClipboardSeconds = 20;
inline constexpr int kMaximumClipboardSeconds = 999999999;
