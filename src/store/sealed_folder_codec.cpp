/*
 * Adapts the sealed format to profile::FolderCodec. Names map through sealedNameOf and
 * plainNameOf. Bytes are opened in place or sealed with the held data key, the folder identity and
 * the disk name. cost_ and floor_ are only stored for their getters.
 */
#include "store/sealed_folder_codec.h"

#include <utility>

#include "store/file_seal.h"

namespace store {

SealedFolderCodec::SealedFolderCodec(SecretKey dataKey, const FolderIdentity& folder, const SealCost& cost,
                                     const SealCost& floor)
    : dataKey_(std::move(dataKey)), folder_(folder), cost_(cost), floor_(floor) {}

Text SealedFolderCodec::diskNameOf(std::string_view name) const {
  return sealedNameOf(name);
}

Text SealedFolderCodec::nameOf(std::string_view diskName) const {
  return plainNameOf(diskName);
}

Outcome SealedFolderCodec::open(std::string_view diskName, std::string& bytes, std::string_view& plain) const {
  return openBytesInPlace(dataKey_, folder_, diskName, bytes, plain);
}

Outcome SealedFolderCodec::seal(std::string_view diskName, std::string_view plain, std::string& bytes) const {
  return sealBytes(dataKey_, folder_, diskName, plain, bytes);
}

// The result is also null when the folder's codec is of another type, since dynamic_pointer_cast
// gives null then.
std::shared_ptr<const SealedFolderCodec> sealedCodecOf(const Text& directory) {
  return std::dynamic_pointer_cast<const SealedFolderCodec>(profile::folderCodec(directory));
}

}  // namespace store
