// The cost of turning a sealed folder's master password into a key (Argon2id, libsodium's
// crypto_pwhash): how many passes over how much memory. The cost is chosen when a folder is sealed,
// tuned so that this machine spends about half a second on one derivation, and kept in the key file,
// so that every later unlock pays the same.
//
// No cost below minimumSealCost is ever written or accepted by the program; the `floor` parameters
// of the key file's functions exist only so that tests can use a cheaper one.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/outcome.h"
#include "platform/text.h"
#include "store/seal_format.h"
#include "store/secret_key.h"

namespace store {

struct SealCost {
  // Argon2id's passes over its memory (libsodium's opslimit).
  std::uint64_t passes = 0;
  // Argon2id's memory in bytes (libsodium's memlimit), a whole number of KiB.
  std::uint64_t memoryBytes = 0;
  bool operator==(const SealCost&) const = default;
};

// The least cost the program writes or accepts: 3 passes over 64 MiB.
inline constexpr SealCost minimumSealCost{3, 64ULL << 20};
// The most a key file may ask for; a larger cost is a damaged file, not a cost to pay.
inline constexpr SealCost maximumSealCost{32, 1ULL << 30};
// The most memory tuning chooses (the rest of the time goes to passes), so that a folder sealed on a
// large machine still opens on a small one.
inline constexpr std::uint64_t tunedMemoryCeiling = 256ULL << 20;
// The time one derivation should take on the machine that seals.
inline constexpr double tunedSeconds = 0.5;

// Whether `cost` lies between `floor` and maximumSealCost, its memory a whole number of KiB.
bool isAcceptedCost(const SealCost& cost, const SealCost& floor = minimumSealCost);

// The cost that takes about `targetSeconds` on this machine, as `secondsFor` measures one derivation
// at a given cost: starting from minimumSealCost, the memory doubles while that stays within the
// target and tunedMemoryCeiling, then the passes grow to fill the rest, up to maximumSealCost's. Never
// below minimumSealCost: a slow machine (or a measurement that failed, a negative time) keeps it.
SealCost tuneSealCost(double targetSeconds, const std::function<double(const SealCost&)>& secondsFor);
// tuneSealCost(tunedSeconds, one derivation timed on this machine's clock): what sealing uses.
SealCost tuneSealCost();

// Derives the SecretKey::size-byte key of `password` (its bytes as they are, in the program's code
// page) and `salt` (sealSaltSize bytes) at `cost` with Argon2id version 1.3. ENOMEM when the memory
// could not be had.
Outcome derivePasswordKey(const Text& password, const unsigned char* salt, const SealCost& cost, SecretKey& key);

}  // namespace store
