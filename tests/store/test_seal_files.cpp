// The sealed files of a sealed folder and what they rest on: the names sealed files take; a key that
// stays in its locked memory, unreadable outside use(), which several threads may run at once; a
// file's bytes that come back whole under the folder's key, folder and name, opened apart or where
// they lie, and a file damaged, cut, renamed, swapped or moved in from another folder that is
// refused, naming it.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "seal_fixture.h"
#include "store/file_seal.h"
#include "store/seal_format.h"
#include "store/secret_key.h"

using namespace store;

namespace {

// ---- Names ----

TEST(SealedNames, EachFileOfRecordsOrTheVerifierHasASealedTwin) {
  // Names with one or two digits, with no digit at all, and the verifier's name must each map to
  // their sealed twin and back.
  const std::pair<const char*, const char*> twins[] = {
      {"data1.db", "data1.qvs"}, {"data12.db", "data12.qvs"}, {"data.db", "data.qvs"}, {"bsFsSs.EDU", "bsFsSs.qvs"}};
  for (const auto& [plain, sealed] : twins) {
    EXPECT_EQ(sealedNameOf(plain), sealed);
    EXPECT_EQ(plainNameOf(sealed), plain);
    EXPECT_TRUE(isSealedFileName(sealed));
  }
}

TEST(SealedNames, NoOtherFileHasOne) {
  // A wrong-case extension, an extra suffix, an already-sealed name, paths with a separator and
  // the empty name must all map to an empty result.
  for (const char* plain : {"quorvel.key", "quorvel.lock", ".quorvel-journal", "bsFsSs.edu", "data1.dbx", "x.db",
                            "data1.qvs", "sub/data1.db", "data/1.db", ""}) {
    EXPECT_EQ(sealedNameOf(plain), "") << plain;
  }
  // Neither a plain name, nor a wrong-case name or extension, nor a bare ".qvs", nor a path counts
  // as sealed.
  for (const char* sealed : {"quorvel.key", "data1.db", "bsFsSs.EDU", "x.qvs", ".qvs", "bsfsss.qvs", "data1.QVS",
                             "sub/data1.qvs", "data/1.qvs", ""}) {
    EXPECT_EQ(plainNameOf(sealed), "") << sealed;
    EXPECT_FALSE(isSealedFileName(sealed)) << sealed;
  }
}

// ---- The key in its memory ----

TEST(SecretKeyMemory, AKeyIsHeldFromGenerationToWipe) {
  // Two generated keys differ. A moved-from key is no longer held, and both move construction and
  // move assignment carry the bytes along. wipe() leaves nothing held.
  SecretKey key;
  EXPECT_FALSE(key.held());
  ASSERT_TRUE(key.generate());
  EXPECT_TRUE(key.held());
  SecretKey other;
  ASSERT_TRUE(other.generate());
  EXPECT_NE(bytesOf(key), bytesOf(other));

  const std::string bytes = bytesOf(key);
  SecretKey moved(std::move(key));
  EXPECT_FALSE(key.held());
  EXPECT_EQ(bytesOf(moved), bytes);
  other = std::move(moved);
  EXPECT_EQ(bytesOf(other), bytes);
  other.wipe();
  EXPECT_FALSE(other.held());
}

TEST(SecretKeyMemory, AFillThatFailsLeavesNoKey) {
  SecretKey key;
  ASSERT_TRUE(key.generate());
  // A fill whose callback fails also drops the key generated before it, not only the new bytes.
  const Outcome outcome = key.fill([](unsigned char*) { return Outcome::failure(EIO, "test"); });
  EXPECT_EQ(outcome.error, EIO);
  EXPECT_FALSE(key.held());
}

TEST(SecretKeyMemory, SeveralThreadsUseTheKeyAtOnce) {
  SecretKey key;
  ASSERT_TRUE(key.generate());
  const std::string bytes = bytesOf(key);
  // Four threads each use the key 2000 times and compare what they see with a copy taken
  // beforehand. The atomic counter tallies each mismatch.
  std::atomic<int> wrong = 0;
  std::vector<std::thread> users(4);
  for (std::thread& user : users) {
    user = std::thread([&] {
      for (int use = 0; use < 2000; ++use) {
        key.use([&](const unsigned char* k) {
          if (std::string(reinterpret_cast<const char*>(k), SecretKey::size) != bytes) {
            ++wrong;
          }
        });
      }
    });
  }
  for (std::thread& user : users) {
    user.join();
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SecretKeyMemoryDeathTest, TheKeyCannotBeReadOutsideUse) {
  // The threadsafe style runs each death test in a freshly started process instead of a plain
  // fork, as this test starts a thread of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SecretKey key;
  ASSERT_TRUE(key.generate());
  // The pointer is kept past use(). Reading it after use() returns must kill the process. It is
  // volatile so the read is not dropped.
  const volatile unsigned char* seen = nullptr;
  key.use([&](const unsigned char* bytes) { seen = bytes; });
  EXPECT_DEATH(static_cast<void>(seen[0]), "");
  // Nor after uses on several threads at once have all returned.
  std::thread other([&] { key.use([](const unsigned char*) {}); });
  key.use([](const unsigned char*) {});
  other.join();
  EXPECT_DEATH(static_cast<void>(seen[0]), "");
}

// ---- Sealing and opening ----

// openBytes(), and openBytesInPlace() on a copy of `bytes`, which must tell the same.
Outcome openBothWays(const SecretKey& key, const FolderIdentity& folder, std::string_view name,
                     const std::string& bytes, std::string& plaintext) {
  // Opens the bytes once into a copy and once in place on a second copy. The view starts as "left
  // over", so a failed in-place open that leaves the view unset shows up when it is compared with
  // the copied plaintext.
  Outcome apart = openBytes(key, folder, name, bytes, plaintext);
  std::string inPlace = bytes;
  std::string_view seen = "left over";
  const Outcome where = openBytesInPlace(key, folder, name, inPlace, seen);
  EXPECT_EQ(where.error, apart.error);
  EXPECT_EQ(where.what, apart.what);
  EXPECT_EQ(seen, plaintext);
  return apart;
}

class FileSeal : public ::testing::Test {
 protected:
  // Supplies the data key and folder identity that every sealing in this fixture uses. A failed
  // seal fails the test.
  SealedKeys keys;

  std::string sealed(std::string_view name, std::string_view plaintext) {
    std::string bytes;
    EXPECT_TRUE(sealBytes(keys.dataKey, keys.folder, name, plaintext, bytes));
    return bytes;
  }
};

TEST_F(FileSeal, EveryFileComesBackWhole) {
  // Covers empty content, text with high bytes, embedded zero bytes and one MiB.
  const std::string contents[] = {
      "",
      "[data]\r\nn=2\r\n[\xb7\xd6\xd7\xe9\x31]\r\nname=\xd2\xf8\xd0\xd0\r\n",
      std::string("\0\x01\xff\0", 4),
      std::string(1 << 20, 'r'),
  };
  for (const std::string& content : contents) {
    for (const char* name : {"data1.qvs", "bsFsSs.qvs"}) {
      const std::string bytes = sealed(name, content);
      // The overhead is fixed whatever the size. None of the first 64 content bytes may appear in
      // the sealed bytes, except that find("") is 0.
      EXPECT_EQ(bytes.size(), content.size() + sealedOverhead);
      EXPECT_EQ(bytes.find(content.substr(0, 64)), content.empty() ? 0 : std::string::npos);
      std::string plaintext = "left over";
      ASSERT_TRUE(openBothWays(keys.dataKey, keys.folder, name, bytes, plaintext));
      EXPECT_EQ(plaintext, content);
    }
  }
}

TEST_F(FileSeal, EveryWriteTakesAFreshNonce) {
  const std::string first = sealed("data1.qvs", "the same content");
  const std::string second = sealed("data1.qvs", "the same content");
  // The same content sealed twice keeps its 12 leading bytes and changes the 24 bytes after them
  // and everything beyond.
  EXPECT_EQ(first.substr(0, 12), second.substr(0, 12));
  EXPECT_NE(first.substr(12, 24), second.substr(12, 24));
  EXPECT_NE(first.substr(36), second.substr(36));
}

// Flips the high bit of the byte at `at`.
std::string flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x80);
  return bytes;
}

TEST_F(FileSeal, ADamagedOrAlteredFileIsRefusedAndNamed) {
  const std::string content = "[data]\r\nn=1\r\n";
  const std::string good = sealed("data1.qvs", content);
  // The tag is the last sealTagSize bytes.
  const std::size_t tagAt = good.size() - sealTagSize;
  // The empty file, a flip in each region, a cut at any length and an added byte all get the same
  // error and the same message, and they leave the plaintext empty.
  const std::pair<const char*, std::string> damages[] = {
      {"empty", ""},
      {"magic flipped", flipped(good, 3)},
      {"version flipped", flipped(good, 8)},
      {"nonce flipped", flipped(good, 20)},
      {"ciphertext flipped", flipped(good, 40)},
      {"tag flipped", flipped(good, tagAt + 5)},
      {"last byte flipped", flipped(good, good.size() - 1)},
      {"cut by one", good.substr(0, good.size() - 1)},
      {"cut to the header", good.substr(0, sealedHeaderSize)},
      {"cut below the overhead", good.substr(0, sealedOverhead - 1)},
      {"one byte added", good + 'x'},
      {"the ciphertext alone", good.substr(sealedHeaderSize)},
  };
  for (const auto& [how, bytes] : damages) {
    std::string plaintext;
    const Outcome outcome = openBothWays(keys.dataKey, keys.folder, "data1.qvs", bytes, plaintext);
    EXPECT_EQ(outcome.error, sealDamagedError) << how;
    EXPECT_EQ(outcome.what, "open data1.qvs (damaged or altered)") << how;
    EXPECT_TRUE(plaintext.empty()) << how;
  }
}

// The name, the folder identity and the key all enter the seal. Changing any one of them refuses
// the file as damaged.
TEST_F(FileSeal, AFileOpensOnlyUnderItsOwnNameInItsOwnFolderWithItsKey) {
  const std::string group = sealed("data1.qvs", "[data]\r\nn=1\r\n");
  std::string plaintext;
  // Renamed, or swapped with another group or with the verifier.
  for (const char* other : {"data2.qvs", "data10.qvs", "bsFsSs.qvs"}) {
    const Outcome outcome = openBothWays(keys.dataKey, keys.folder, other, group, plaintext);
    EXPECT_EQ(outcome.error, sealDamagedError) << other;
    EXPECT_EQ(outcome.what, "open " + Text(other) + " (damaged or altered)");
  }
  // From another folder that shares its key (a copy of this folder, sealed again), and another key.
  FolderIdentity otherFolder;
  ASSERT_TRUE(makeFolderIdentity(otherFolder));
  EXPECT_EQ(openBothWays(keys.dataKey, otherFolder, "data1.qvs", group, plaintext).error, sealDamagedError);
  SealedKeys otherKeys;
  EXPECT_EQ(openBothWays(otherKeys.dataKey, keys.folder, "data1.qvs", group, plaintext).error, sealDamagedError);
  EXPECT_TRUE(plaintext.empty());
}

TEST_F(FileSeal, OnlySealedNamesAndAHeldKeyAreTaken) {
  std::string bytes = "left alone";
  std::string plaintext;
  // Plain names, the key file's name, a relative path and the empty name are refused with EINVAL,
  // both when sealing and when opening.
  for (const char* name : {"data1.db", "bsFsSs.EDU", "quorvel.key", "../data1.qvs", ""}) {
    EXPECT_EQ(sealBytes(keys.dataKey, keys.folder, name, "x", bytes).error, EINVAL) << name;
    EXPECT_EQ(openBothWays(keys.dataKey, keys.folder, name, sealed("data1.qvs", "x"), plaintext).error, EINVAL) << name;
  }
  SecretKey none;
  EXPECT_EQ(sealBytes(none, keys.folder, "data1.qvs", "x", bytes).error, EINVAL);
  // A key that was never generated is also EINVAL. The output string stays untouched throughout.
  EXPECT_EQ(openBothWays(none, keys.folder, "data1.qvs", sealed("data1.qvs", "x"), plaintext).error, EINVAL);
  EXPECT_EQ(bytes, "left alone");
}

TEST_F(FileSeal, NothingLargerThanTheBoundIsSealedOrOpened) {
  // Content just fits when its sealed size equals maxSealedFileSize. One byte more is EFBIG,
  // either way round, with a message that has no "(damaged or altered)" suffix.
  const std::string largest(maxSealedFileSize - sealedOverhead, 'x');
  std::string bytes;
  ASSERT_TRUE(sealBytes(keys.dataKey, keys.folder, "data1.qvs", largest, bytes));
  EXPECT_EQ(bytes.size(), maxSealedFileSize);
  std::string plaintext;
  EXPECT_TRUE(openBothWays(keys.dataKey, keys.folder, "data1.qvs", bytes, plaintext));
  EXPECT_EQ(plaintext.size(), largest.size());

  std::string tooLarge = "left alone";
  const Outcome sealing = sealBytes(keys.dataKey, keys.folder, "data1.qvs", largest + 'x', tooLarge);
  EXPECT_EQ(sealing.error, EFBIG);
  EXPECT_EQ(sealing.what, "seal data1.qvs");
  EXPECT_EQ(tooLarge, "left alone");
  const Outcome opening = openBothWays(keys.dataKey, keys.folder, "data1.qvs", bytes + 'x', plaintext);
  EXPECT_EQ(opening.error, EFBIG);
  EXPECT_EQ(opening.what, "open data1.qvs");
  EXPECT_TRUE(plaintext.empty());
}

TEST_F(FileSeal, ResealingMovesAFileToANewKeyAndKeepsADamagedOneRefused) {
  const std::string group = sealed("data2.qvs", "content");
  SecretKey newKey;
  ASSERT_TRUE(newKey.generate());
  std::string resealed;
  // Resealing opens the file under the old key and seals it under the new one. Afterwards the old
  // key no longer opens it.
  ASSERT_TRUE(resealBytes(keys.dataKey, newKey, keys.folder, "data2.qvs", group, resealed));
  std::string plaintext;
  ASSERT_TRUE(openBothWays(newKey, keys.folder, "data2.qvs", resealed, plaintext));
  EXPECT_EQ(plaintext, "content");
  EXPECT_EQ(openBothWays(keys.dataKey, keys.folder, "data2.qvs", resealed, plaintext).error, sealDamagedError);
  // A damaged input fails with the opening message, so damaged content is never sealed under the
  // new key.
  EXPECT_EQ(resealBytes(keys.dataKey, newKey, keys.folder, "data2.qvs", flipped(group, 40), resealed).what,
            "open data2.qvs (damaged or altered)");
}

}  // namespace
