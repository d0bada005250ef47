// RC4 against published test vectors, and the parts of the algorithm the value cipher relies on.
#include "vault/rc4.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each byte becomes two lower-case digits, high nibble first, so byte 0x0A reads "0a" and the
// vectors compare as text.
std::string hexOf(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

struct Vector {
  const char* key;
  const char* plain;
  const char* cipherHex;
};

TEST(Rc4, MatchesPublishedVectors) {
  const Vector vectors[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(hexOf(vault::rc4(v.key, v.plain)), v.cipherHex) << "key " << v.key;
  }
}

TEST(Rc4, KeystreamOfFortyBitKeyMatchesRfc6229) {
  // RFC 6229, key 0x0102030405, keystream bytes 0 to 15 (enciphering zero bytes yields the keystream).
  const std::string key("\x01\x02\x03\x04\x05", 5);
  EXPECT_EQ(hexOf(vault::rc4(key, std::string(16, '\0'))), "b2396305f03dc027ccc3524a0a1118a8");
}

TEST(Rc4, DecipheringIsEnciphering) {
  const std::string key = "any key";
  // The length is given explicitly because the literal starts with a zero byte, which would
  // otherwise end the string at once.
  const std::string plain("\x00\xff\x80 text with every kind of byte \xc7\xe0", 34);
  const std::string cipher = vault::rc4(key, plain);
  EXPECT_EQ(cipher.size(), plain.size());
  EXPECT_NE(cipher, plain);
  EXPECT_EQ(vault::rc4(key, cipher), plain);
}

TEST(Rc4, EveryValueStartsFromAFreshSchedule) {
  // Three bytes enciphered alone must equal the first three of six, so each call restarts the
  // keystream from the key.
  EXPECT_EQ(vault::rc4("k", "abc"), vault::rc4("k", "abcdef").substr(0, 3));
  EXPECT_EQ(vault::rc4("k", "abc"), vault::rc4("k", "abc"));
}

TEST(Rc4, EmptyDataGivesEmptyData) {
  EXPECT_EQ(vault::rc4("key", ""), "");
}

TEST(Rc4, OnlyTheFirst256KeyBytesTakePart) {
  // A 256-byte base fills every counted key position, so the appended tails below must leave the
  // output unchanged.
  const std::string base(256, 'k');
  const std::string data = "some data to encipher";
  EXPECT_EQ(vault::rc4(base + "tail one", data), vault::rc4(base + "another tail", data));
  EXPECT_EQ(vault::rc4(base + "x", data), vault::rc4(base, data));
  // The 256th byte still counts.
  std::string changed = base;
  // Index 255 is the last counted position, so a change there must show, proving the cut falls
  // after 256 bytes and not earlier.
  changed[255] = 'j';
  EXPECT_NE(vault::rc4(changed, data), vault::rc4(base, data));
}

}  // namespace
