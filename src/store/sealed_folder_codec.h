// The sealed form of a data folder as the profile engine sees it (profile/folder_codec.h): every
// group file and the verifier are kept as sealed files (file_seal.h) under the folder's data key and
// identity, "data3.db" on disk as "data3.qvs"; other files are left as they are. The session
// (data_folder.h) sets it for the folder while it is unlocked; the commands of seal_commands.h and
// the change of the master password set another one within their transaction.
#pragma once

#include <memory>

#include "profile/folder_codec.h"
#include "store/seal_cost.h"
#include "store/seal_format.h"
#include "store/secret_key.h"

namespace store {

class SealedFolderCodec final : public profile::FolderCodec {
 public:
  // `dataKey` (held) and `folder` as the key file gave them; `cost` and `floor` are what a key file
  // written for this folder from now on (a new password) uses.
  SealedFolderCodec(SecretKey dataKey, const FolderIdentity& folder, const SealCost& cost, const SealCost& floor);

  Text diskNameOf(std::string_view name) const override;
  Text nameOf(std::string_view diskName) const override;
  Outcome open(std::string_view diskName, std::string& bytes, std::string_view& plain) const override;
  Outcome seal(std::string_view diskName, std::string_view plain, std::string& bytes) const override;

  const FolderIdentity& folder() const { return folder_; }
  const SealCost& cost() const { return cost_; }
  const SealCost& floor() const { return floor_; }

 private:
  SecretKey dataKey_;
  FolderIdentity folder_;
  SealCost cost_;
  SealCost floor_;
};

// The sealed codec set for `directory`, or null when its files are kept in the old format.
std::shared_ptr<const SealedFolderCodec> sealedCodecOf(const Text& directory);

}  // namespace store
