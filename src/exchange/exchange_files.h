// The files of an export and an import, for the window and quorvel-cli alike: an import file read
// whole, within a bound, and an export file written whole or not at all, readable by its owner only.
// Paths are bytes as the file system spells them (UTF-8), never text in the records' code page.
#pragma once

#include <cstddef>
#include <string>

#include "platform/outcome.h"
#include "platform/text.h"

namespace exchange {

// The largest import file read: no password database comes near it, and the readers hold several
// copies of what they read.
inline constexpr std::size_t maxImportFileBytes = std::size_t{64} << 20;

// The whole content of the regular file at `path`. A file larger than maxImportFileBytes is refused
// with EFBIG, a folder with EISDIR, any other kind of file with EINVAL, and a file that cannot be
// opened or read with the system's error; `what` is then the path and `bytes` empty (what had been
// read of it wiped). The bytes hold whatever the file holds, passwords in clear: wipe them after use.
Outcome readImportFile(const Text& path, std::string& bytes);

// Whether the file `path` names (existing or not, through any links) would lie inside the folder
// `dataFolder` or below it. An export never goes there: the data folder is what a person copies to
// move the program, and every password would travel in clear with it.
bool liesInDataFolder(const Text& path, const Text& dataFolder);

// Writes `bytes` as the file at `path` readable by its owner only (0600), whole or not at all, as
// platform::writeOutputFile writes a file a person names: a regular file (or a link to one) replaced
// by a synced unnamed file, a FIFO or a terminal written directly, any other kind of file refused;
// no named file with the content is left behind if the process dies. A path that lies in
// `dataFolder` is refused (EPERM) before anything is written. `what` is "write " and the path on
// failure.
Outcome writeExportFile(const Text& path, const std::string& bytes, const Text& dataFolder);

}  // namespace exchange
