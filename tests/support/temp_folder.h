// TempFolder: a fresh, empty folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  // The folder's path, without a trailing "/".
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Whole content of a file as bytes; empty when it cannot be read.
  static std::string read(const std::string& path);
  // Writes `bytes` as the whole content of `path`, creating it; fails the test when it cannot.
  static void write(const std::string& path, const std::string& bytes);

 private:
  std::string path_;
};
