// The names of the program's files, for every layer that needs one; the window program, the
// command-line tool and the tests build every path from these. The program's folder (the one
// store/data_location.h chooses) holds the data folder "data/" and the layout file "config.ini". The
// data folder holds the verifier "bsFsSs.EDU", the groups "data1.db", "data2.db", …, the lock
// "quorvel.lock", and, after a crash, the commit record of a file transaction and temporary files,
// all of which recovery (file_transaction.h) finishes or throws away.
#pragma once

#include <string>
#include <string_view>

#include "platform/paths.h"
#include "platform/text.h"

namespace profile {

// Inside the data folder.
inline constexpr std::string_view verifierFileName = "bsFsSs.EDU";
inline constexpr std::string_view lockFileName = "quorvel.lock";
// The commit record of a file transaction, in the folder the transaction was opened on.
inline constexpr std::string_view journalFileName = ".quorvel-journal";
// The temporary files of atomic replacement and of the proof that a folder is writable:
// ".quorvel-<unique>.tmp", hidden, and known to recovery as leftovers.
inline constexpr platform::TemporaryNames temporaryFileNames{".quorvel-", ".tmp"};

// Group n's file: "data<n>.db".
inline Text groupFileName(int n) {
  return "data" + std::to_string(n) + ".db";
}
// The names that count as groups: beginning with "data" and ending with ".db" ("data.db" and
// "database.db" too), as the group count has always matched them.
inline bool isGroupFileName(std::string_view name) {
  return name.size() >= 7 && name.starts_with("data") && name.ends_with(".db");
}

// A sealed folder's key file, and the names its sealed files have on disk ("data<N>.qvs" for a group,
// "bsFsSs.qvs" for the verifier): store/seal_format.h maps the names both ways.
inline constexpr std::string_view sealKeyFileName = "quorvel.key";
inline constexpr std::string_view sealedFileExtension = ".qvs";
inline constexpr std::string_view sealedVerifierFileName = "bsFsSs.qvs";

// Every file of the data folder that holds records or proves the password, in either form: what a
// commit record may name.
inline bool isRecordFileName(std::string_view name) {
  const bool sealedGroup = name.size() >= 8 && name.starts_with("data") && name.ends_with(sealedFileExtension);
  return isGroupFileName(name) || name == verifierFileName || sealedGroup || name == sealedVerifierFileName ||
         name == sealKeyFileName;
}

// Paths inside the program's folder `folder` (given without its trailing "/").

// folder + "/data/": the data folder, with its trailing separator.
inline Text dataDirectoryOf(const Text& folder) {
  return folder + "/data/";
}
// folder + "/config.ini": the layout file.
inline Text layoutPathOf(const Text& folder) {
  return folder + "/config.ini";
}

// Paths inside the data folder `dataDirectory` (given with its trailing "/").

inline Text verifierPathIn(const Text& dataDirectory) {
  return dataDirectory + Text(verifierFileName);
}
inline Text lockPathIn(const Text& dataDirectory) {
  return dataDirectory + Text(lockFileName);
}
inline Text groupPathIn(const Text& dataDirectory, int n) {
  return dataDirectory + groupFileName(n);
}

// folder + "/data/bsFsSs.EDU": the verifier file of the program's folder `folder`.
inline Text verifierPathOf(const Text& folder) {
  return verifierPathIn(dataDirectoryOf(folder));
}

}  // namespace profile
