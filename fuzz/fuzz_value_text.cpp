// Any bytes as an encrypted value text: decoding must neither crash nor hang, and a text enciphered
// by the program decodes to the same plain text up to its first zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "vault/password_vault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PasswordVault vault(fuzzFolder() + "/bsFsSs.EDU");
  std::string input(reinterpret_cast<const char*>(data), size);
  vault.setPassword(input.substr(0, std::min<size_t>(input.size(), 8)));
  std::string plain = vault.decryptText(input);
  if (plain.find('\0') != std::string::npos) {
    std::abort();
  }
  std::string again = vault.decryptText(vault.encryptText(input));
  if (again != input.substr(0, input.find('\0'))) {
    std::abort();
  }
  return 0;
}
