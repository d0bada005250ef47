#include "store/seal_format.h"

#include <sodium.h>

#include "platform/random_bytes.h"
#include "profile/data_folder_names.h"
#include "store/group_files.h"

namespace store {

namespace {

constexpr std::string_view verifierName = profile::verifierFileName;
constexpr std::string_view sealedVerifierName = "bsFsSs.qvs";
constexpr std::string_view groupExtension = ".db";

}  // namespace

Text sealedNameOf(std::string_view plainName) {
  if (plainName == verifierName) {
    return Text(sealedVerifierName);
  }
  if (profile::isGroupFileName(plainName) && plainName.find('/') == std::string_view::npos) {
    plainName.remove_suffix(groupExtension.size());
    return Text(plainName) + Text(sealedExtension);
  }
  return {};
}

Text plainNameOf(std::string_view sealedName) {
  if (sealedName == sealedVerifierName) {
    return Text(verifierName);
  }
  if (!sealedName.ends_with(sealedExtension)) {
    return {};
  }
  sealedName.remove_suffix(sealedExtension.size());
  Text plain = Text(sealedName) + Text(groupExtension);
  // Only a name whose old-format twin is a group file ("x.qvs" is none).
  return sealedNameOf(plain).empty() ? Text() : plain;
}

Outcome makeFolderIdentity(FolderIdentity& identity) {
  return platform::randomBytes(identity.bytes.data(), identity.bytes.size());
}

Outcome initializeSodium() {
  // sodium_init() is safe to call from several threads and again; its result is kept for the
  // failure's sake only.
  static const int started = sodium_init();
  return started < 0 ? Outcome::failure(EIO, "start libsodium") : Outcome::success();
}

}  // namespace store
