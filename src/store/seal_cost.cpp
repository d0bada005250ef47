/*
 * Chooses and checks the Argon2id cost of a master password and derives the key with it.
 * tuneSealCost times one derivation at minimumSealCost and scales memory and passes from that
 * single measurement, so tuning runs only one derivation. isAcceptedCost is the test that every
 * cost read from or written to a key file must pass.
 */
#include "store/seal_cost.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace store {

bool isAcceptedCost(const SealCost& cost, const SealCost& floor) {
  return cost.passes >= floor.passes && cost.passes <= maximumSealCost.passes &&
         cost.memoryBytes >= floor.memoryBytes && cost.memoryBytes <= maximumSealCost.memoryBytes &&
         cost.memoryBytes % 1024 == 0;
}

SealCost tuneSealCost(double targetSeconds, const std::function<double(const SealCost&)>& secondsFor) {
  SealCost cost = minimumSealCost;
  double seconds = secondsFor(cost);
  // The negated test also sends zero, a negative failure time and NaN to the minimum cost.
  if (!(seconds > 0) || seconds >= targetSeconds) {
    return cost;
  }
  // The time of a derivation grows in proportion to its memory and to its passes.
  while (cost.memoryBytes * 2 <= tunedMemoryCeiling && seconds * 2 <= targetSeconds) {
    cost.memoryBytes *= 2;
    seconds *= 2;
  }
  // Example: 0.05 s at 64 MiB against a 0.5 s target doubles the memory to 128 MiB (0.1 s), then
  // to 256 MiB (0.2 s), which is the ceiling; the passes become floor(3 × 0.5 / 0.2) = 7.
  const double passes = std::floor(static_cast<double>(cost.passes) * targetSeconds / seconds);
  cost.passes = static_cast<std::uint64_t>(
      std::clamp(passes, static_cast<double>(minimumSealCost.passes), static_cast<double>(maximumSealCost.passes)));
  return cost;
}

SealCost tuneSealCost() {
  return tuneSealCost(tunedSeconds, [](const SealCost& cost) {
    const unsigned char salt[sealSaltSize] = {};
    SecretKey key;
    const auto start = std::chrono::steady_clock::now();
    if (!derivePasswordKey("a password to time", salt, cost, key)) {
      return -1.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
}

Outcome derivePasswordKey(const Text& password, const unsigned char* salt, const SealCost& cost, SecretKey& key) {
  if (Outcome ready = initializeSodium(); !ready) {
    return ready;
  }
  return key.fill([&](unsigned char* bytes) {
    if (crypto_pwhash(bytes, SecretKey::size, password.data(), password.size(), salt, cost.passes,
                      static_cast<std::size_t>(cost.memoryBytes), crypto_pwhash_ALG_ARGON2ID13) != 0) {
      return Outcome::failure(ENOMEM, "derive the key of the master password");
    }
    return Outcome::success();
  });
}

}  // namespace store
