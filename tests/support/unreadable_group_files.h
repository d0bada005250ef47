// Group files that exist, count as groups and cannot be read: each planted in place of a group file,
// with the error its read fails with. For the tables of the commands and reads that must then fail
// naming the file.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "temp_folder.h"

struct UnreadableGroupFile {
  const char* what;
  int error;
  // Plants the file at `groupFile` (where nothing lies); `spare` is a path of the test's own, outside
  // the data folder, that the planting may use.
  void (*plant)(const std::string& groupFile, const std::string& spare);
};

inline const UnreadableGroupFile unreadableGroupFiles[] = {
    {"a link to a folder", EISDIR,
     [](const std::string& groupFile, const std::string& spare) {
       std::filesystem::create_directory(spare);
       std::filesystem::create_directory_symlink(spare, groupFile);
     }},
    // A terabyte, sparse so that it takes no disk: refused before any of it is read.
    {"a file beyond the bound of a read", EFBIG,
     [](const std::string& groupFile, const std::string&) {
       TempFolder::write(groupFile, "[info]\r\nname=g\r\n");
       std::filesystem::resize_file(groupFile, std::uintmax_t{1} << 40);
     }},
};
