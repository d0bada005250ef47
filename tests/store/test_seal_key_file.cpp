// The key file of a sealed folder: what it wraps comes back under the right password only; a wrong
// password and a damaged key file are told apart, whatever byte was damaged; a cost out of bounds is
// damage; the program's cost is never below 3 passes over 64 MiB, and tuning it follows the clock it
// is given; a new password with the key kept or replaced.
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>
#include <string>
#include <vector>

#include "seal_fixture.h"
#include "store/file_seal.h"
#include "store/seal_cost.h"
#include "store/seal_key_file.h"

using namespace store;

namespace {

// ---- Opening: the right password, a wrong one, a damaged file ----

TEST(SealKeyFile, TheRightPasswordGivesBackTheKeyAndTheFolder) {
  SealedKeys keys("\xd6\xf7\xc3\xdc\xc2\xeb master");
  ASSERT_EQ(keys.keyFile.size(), keyFileSize);
  SecretKey opened;
  FolderIdentity folder;
  ASSERT_TRUE(openKeyFile(keys.keyFile, "\xd6\xf7\xc3\xdc\xc2\xeb master", opened, folder, cheapCost));
  EXPECT_EQ(bytesOf(opened), bytesOf(keys.dataKey));
  EXPECT_EQ(folder, keys.folder);
}

TEST(SealKeyFile, EverySealingMakesItsOwnKeyFolderSaltAndNonce) {
  SealedKeys first;
  SealedKeys second;
  EXPECT_NE(bytesOf(first.dataKey), bytesOf(second.dataKey));
  EXPECT_NE(first.folder, second.folder);
  // Salt (28), folder (44), nonce (60), wrapped key (84): nothing but the magic, version and cost alike.
  for (std::size_t at : {28u, 44u, 60u, 84u}) {
    EXPECT_NE(first.keyFile.substr(at, 16), second.keyFile.substr(at, 16)) << "at " << at;
  }
}

TEST(SealKeyFile, AWrongPasswordIsToldAsSuchAndGivesNoKey) {
  SealedKeys keys("master");
  for (const Text& wrong : {Text("Master"), Text("master "), Text(), Text("maste")}) {
    SecretKey opened;
    FolderIdentity folder;
    const Outcome outcome = openKeyFile(keys.keyFile, wrong, opened, folder, cheapCost);
    EXPECT_EQ(outcome.error, sealWrongPasswordError) << wrong;
    EXPECT_EQ(outcome.what, "unlock quorvel.key");
    EXPECT_FALSE(opened.held());
  }
}

struct Damage {
  const char* name;
  std::string (*damage)(std::string keyFile);
  const char* what;
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

std::string flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
  return bytes;
}

const char* const damagedWhat = "open quorvel.key (damaged)";

const Damage damages[] = {
    {"Empty", [](std::string) { return std::string(); }, damagedWhat},
    {"MagicOnly", [](std::string k) { return k.substr(0, 8); }, damagedWhat},
    {"OtherMagic", [](std::string k) { return flipped(k, 0); }, damagedWhat},
    {"OtherVersion", [](std::string k) { return flipped(k, 9); }, "open quorvel.key (of another version)"},
    {"CutByOne", [](std::string k) { return k.substr(0, k.size() - 1); }, damagedWhat},
    {"CutBeforeTheChecksum", [](std::string k) { return k.substr(0, 132); }, damagedWhat},
    {"OneByteAdded", [](std::string k) { return k + '\0'; }, damagedWhat},
    {"SaltFlipped", [](std::string k) { return flipped(k, 30); }, damagedWhat},
    {"FolderFlipped", [](std::string k) { return flipped(k, 50); }, damagedWhat},
    {"NonceFlipped", [](std::string k) { return flipped(k, 70); }, damagedWhat},
    {"WrappedKeyFlipped", [](std::string k) { return flipped(k, 90); }, damagedWhat},
    {"TagFlipped", [](std::string k) { return flipped(k, 131); }, damagedWhat},
    {"ChecksumFlipped", [](std::string k) { return flipped(k, 163); }, damagedWhat},
    {"PassesRaised", [](std::string k) { return flipped(k, 12); }, damagedWhat},
};

class DamagedKeyFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedKeyFile, IsToldAsDamagedAndNeverAsAWrongPassword) {
  SealedKeys keys("master");
  const std::string damaged = GetParam().damage(keys.keyFile);
  SecretKey opened;
  FolderIdentity folder;
  // The right password: a damaged file cannot pass for a wrong password, nor open.
  const Outcome outcome = openKeyFile(damaged, "master", opened, folder, cheapCost);
  EXPECT_EQ(outcome.error, sealDamagedError);
  EXPECT_EQ(outcome.what, GetParam().what);
  EXPECT_FALSE(opened.held());
  KeyFileHeader header;
  EXPECT_EQ(readKeyFileHeader(damaged, header, cheapCost).error, sealDamagedError);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedKeyFile, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SealKeyFile, NoSingleFlippedBitAnywhereReadsAsAWrongPassword) {
  SealedKeys keys("master");
  KeyFileHeader header;
  for (std::size_t at = 0; at < keyFileSize; ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = keys.keyFile;
      damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
      // Found before any key is derived: the header alone tells.
      ASSERT_EQ(readKeyFileHeader(damaged, header, cheapCost).error, sealDamagedError) << at << "." << bit;
    }
  }
}

// The key file `keys` with its cost set to `cost` and its checksum made right again, as a bug or a
// deliberate edit would leave it.
std::string withCost(std::string keyFile, const SealCost& cost) {
  auto* bytes = reinterpret_cast<unsigned char*>(keyFile.data());
  detail::putLittleEndian(bytes + 12, cost.passes, 8);
  detail::putLittleEndian(bytes + 20, cost.memoryBytes, 8);
  crypto_generichash(bytes + 132, 32, bytes, 132, nullptr, 0);
  return keyFile;
}

TEST(SealKeyFile, ACostOutOfBoundsIsDamageEvenWithItsChecksumRight) {
  SealedKeys keys("master");
  const SealCost outOfBounds[] = {
      {2, 64ULL << 20},           // too few passes
      {33, 64ULL << 20},          // too many
      {3, (64ULL << 20) - 1024},  // too little memory
      {3, (1ULL << 30) + 1024},   // too much
      {3, (64ULL << 20) + 1},     // not whole KiB
      {~0ULL, ~0ULL},             // what a stray write would leave
  };
  for (const SealCost& cost : outOfBounds) {
    SecretKey opened;
    FolderIdentity folder;
    const Outcome outcome = openKeyFile(withCost(keys.keyFile, cost), "master", opened, folder);
    EXPECT_EQ(outcome.error, sealDamagedError) << cost.passes << " " << cost.memoryBytes;
    EXPECT_EQ(outcome.what, damagedWhat);
  }
  // Within bounds the same edit reads, and its cost no longer fits the wrapped key: the right password
  // does not open it (bound in as associated data), so lowering the cost gains nothing.
  KeyFileHeader header;
  ASSERT_TRUE(readKeyFileHeader(withCost(keys.keyFile, {2, 16 * 1024}), header, cheapCost));
  EXPECT_EQ(header.cost, (SealCost{2, 16 * 1024}));
  SecretKey opened;
  FolderIdentity folder;
  EXPECT_EQ(openKeyFile(withCost(keys.keyFile, {2, 16 * 1024}), "master", opened, folder, cheapCost).error,
            sealWrongPasswordError);
}

// ---- The cost ----

TEST(SealCost, TheProgramNeitherWritesNorOpensACheapKeyFile) {
  SecretKey key;
  FolderIdentity folder;
  std::string keyFile;
  EXPECT_EQ(createKeyFile("master", cheapCost, key, folder, keyFile).error, EINVAL);
  EXPECT_FALSE(key.held());
  EXPECT_TRUE(keyFile.empty());
  EXPECT_EQ(createKeyFile("master", {2, 64ULL << 20}, key, folder, keyFile).error, EINVAL);
  EXPECT_EQ(createKeyFile("master", {3, 32ULL << 20}, key, folder, keyFile).error, EINVAL);
  // Even a test may not go above the most a key file may ask for.
  EXPECT_EQ(createKeyFile("master", {33, 64ULL << 20}, key, folder, keyFile, cheapCost).error, EINVAL);

  SealedKeys cheap;
  SecretKey opened;
  EXPECT_EQ(openKeyFile(cheap.keyFile, "master", opened, folder).error, sealDamagedError);
}

TEST(SealCost, TheMinimumCostSealsAndOpens) {
  ASSERT_GE(minimumSealCost.passes, 3u);
  ASSERT_GE(minimumSealCost.memoryBytes, 64ULL << 20);
  SecretKey key;
  FolderIdentity folder;
  std::string keyFile;
  ASSERT_TRUE(createKeyFile("master", minimumSealCost, key, folder, keyFile));
  KeyFileHeader header;
  ASSERT_TRUE(readKeyFileHeader(keyFile, header));
  EXPECT_EQ(header.cost, minimumSealCost);
  SecretKey opened;
  FolderIdentity openedFolder;
  ASSERT_TRUE(openKeyFile(keyFile, "master", opened, openedFolder));
  EXPECT_EQ(bytesOf(opened), bytesOf(key));
}

TEST(SealCost, TuningOnThisMachineStaysWithinBounds) {
  const SealCost tuned = tuneSealCost();
  EXPECT_GE(tuned.passes, minimumSealCost.passes);
  EXPECT_GE(tuned.memoryBytes, minimumSealCost.memoryBytes);
  EXPECT_LE(tuned.memoryBytes, tunedMemoryCeiling);
  EXPECT_TRUE(isAcceptedCost(tuned));
}

TEST(SealCost, TuningFillsTheTargetWithMemoryFirstThenPasses) {
  struct Case {
    double secondsAtMinimum;  // what one derivation at 3 passes over 64 MiB takes
    SealCost tuned;
  };
  const Case cases[] = {
      {2.0, minimumSealCost},       // a slow machine keeps the minimum
      {0.5, minimumSealCost},       // exactly the target
      {-1.0, minimumSealCost},      // the measurement failed
      {0.2, {3, 128ULL << 20}},     // 0.4 s at 128 MiB; 256 MiB would take 0.8 s
      {0.1, {3, 256ULL << 20}},     // 0.4 s at the ceiling; a fourth pass would pass the target
      {0.03, {12, 256ULL << 20}},   // 0.12 s at the ceiling, then 12 passes make 0.48 s
      {0.001, {32, 256ULL << 20}},  // no more than 32 passes, however fast
  };
  for (const Case& c : cases) {
    const auto secondsFor = [&](const SealCost& cost) {
      if (c.secondsAtMinimum < 0) {
        return c.secondsAtMinimum;
      }
      return c.secondsAtMinimum * static_cast<double>(cost.passes * (cost.memoryBytes >> 20)) / (3.0 * 64.0);
    };
    EXPECT_EQ(tuneSealCost(0.5, secondsFor), c.tuned) << c.secondsAtMinimum;
  }
}

// ---- A new password ----

TEST(SealKeyFile, RewrappingKeepsTheKeyUnderANewSaltAndNonce) {
  SealedKeys keys("old");
  std::string rewrapped;
  ASSERT_TRUE(rewrapDataKey("new", cheapCost, keys.dataKey, keys.folder, rewrapped, cheapCost));
  EXPECT_NE(rewrapped.substr(28, 16), keys.keyFile.substr(28, 16));
  EXPECT_NE(rewrapped.substr(60, 24), keys.keyFile.substr(60, 24));
  SecretKey opened;
  FolderIdentity folder;
  EXPECT_EQ(openKeyFile(rewrapped, "old", opened, folder, cheapCost).error, sealWrongPasswordError);
  ASSERT_TRUE(openKeyFile(rewrapped, "new", opened, folder, cheapCost));
  EXPECT_EQ(bytesOf(opened), bytesOf(keys.dataKey));
  EXPECT_EQ(folder, keys.folder);
  // The reason a new password replaces the key instead: the old key file still opens the same key.
  ASSERT_TRUE(openKeyFile(keys.keyFile, "old", opened, folder, cheapCost));
  EXPECT_EQ(bytesOf(opened), bytesOf(keys.dataKey));
}

TEST(SealKeyFile, ANewKeyLeavesNothingTheOldPasswordOpens) {
  SealedKeys keys("old");
  std::string sealed;
  ASSERT_TRUE(sealBytes(keys.dataKey, keys.folder, "data1.qvs", "[data]\r\nn=1\r\n", sealed));

  SecretKey newKey;
  std::string newKeyFile;
  ASSERT_TRUE(replaceDataKey("new", cheapCost, keys.folder, newKey, newKeyFile, cheapCost));
  EXPECT_NE(bytesOf(newKey), bytesOf(keys.dataKey));
  std::string resealed;
  ASSERT_TRUE(resealBytes(keys.dataKey, newKey, keys.folder, "data1.qvs", sealed, resealed));

  // The new password opens the new key file, and its key the re-sealed file.
  SecretKey opened;
  FolderIdentity folder;
  ASSERT_TRUE(openKeyFile(newKeyFile, "new", opened, folder, cheapCost));
  EXPECT_EQ(folder, keys.folder);
  std::string plaintext;
  ASSERT_TRUE(openBytes(opened, folder, "data1.qvs", resealed, plaintext));
  EXPECT_EQ(plaintext, "[data]\r\nn=1\r\n");
  // The old key file with the old password gives the old key, which opens no new file.
  ASSERT_TRUE(openKeyFile(keys.keyFile, "old", opened, folder, cheapCost));
  EXPECT_EQ(openBytes(opened, folder, "data1.qvs", resealed, plaintext).error, sealDamagedError);
  EXPECT_EQ(openKeyFile(newKeyFile, "old", opened, folder, cheapCost).error, sealWrongPasswordError);
}

TEST(SealKeyFile, NothingIsWrappedWithoutAKey) {
  SecretKey none;
  FolderIdentity folder;
  std::string keyFile = "left alone";
  EXPECT_EQ(rewrapDataKey("pw", cheapCost, none, folder, keyFile, cheapCost).error, EINVAL);
  EXPECT_EQ(keyFile, "left alone");
}

}  // namespace
