// PasswordVault: the value cipher under the key built from the master password, and the verifier
// file that proves a password.
#include "vault/password_vault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "profile/profile.h"
#include "temp_folder.h"
#include "vault/vault_texts.h"

namespace {

const std::string gbkPassword = "\xc3\xdc\xc2\xeb";           // 密码 in GBK
const std::string utf8Password = "\xe5\xaf\x86\xe7\xa0\x81";  // 密码 in UTF-8

// Members are built in declaration order, so folder comes before the paths built from it and vault
// comes last; the constructor body then creates data/, but not the verifier file, which stays
// absent until a case writes it. section and key let cases read and write the raw verifier entry
// through profile.
class Vault : public ::testing::Test {
 protected:
  Vault() { std::filesystem::create_directory(data); }
  TempFolder folder;
  const std::string data = folder.path() + "/data/";
  const std::string verifierPath = data + "bsFsSs.EDU";
  PasswordVault vault{verifierPath};
  const std::string section{vault::verifierSection};
  const std::string key{vault::verifierKey};
};

// valueText is the stored form: each cipher byte in upper-case hex without leading zeros, joined
// by commas (as "C" and "3" show).
struct Known {
  std::string password;
  std::string plain;
  std::string valueText;
};

// Value texts computed by an independent RC4 implementation with the key prefix + password + suffix.
TEST_F(Vault, EnciphersAsTheStoredFormatRequires) {
  // The last row has 26 values, which is where the verifier test's count of 25 commas comes from.
  const Known known[] = {
      {"abc", "alice", "1,FB,4D,64,E5"},
      {"abc", "x", "18"},
      {"abc", "\xb1\xb8\xd7\xa2\xa3\xba\xd6\xdc\xc4\xa9", "D1,2F,F3,A5,23,C,4C,94,3,B6"},
      {"", "alice", "47,4A,E1,9E,F4"},
      {"", "s3cret", "55,15,EB,8F,F4,7A"},
      {"", std::string(vault::verifierText),
       "E5,D1,44,11,45,E9,E7,62,50,3F,F9,EB,B9,5C,EF,1,B2,A,6D,F1,E5,4F,3B,11,D3,1B"},
  };
  // Each row runs both ways, so decryptText must also parse the comma-separated hex back into
  // bytes.
  for (const Known& k : known) {
    vault.setPassword(k.password);
    EXPECT_EQ(vault.encryptText(k.plain), k.valueText) << "password \"" << k.password << "\"";
    EXPECT_EQ(vault.decryptText(k.valueText), k.plain) << "password \"" << k.password << "\"";
  }
}

TEST_F(Vault, EveryTextComesBackUnderEveryPassword) {
  std::string everyByte;
  // Bytes 1 to 255 only: a zero byte would cut the deciphered text short.
  for (int b = 1; b < 256; ++b) {
    everyByte += static_cast<char>(b);
  }
  // The 300-byte password runs past the 216 password bytes the key can hold.
  const std::string passwords[] = {"", "abc", gbkPassword, std::string(300, 'p'), "with space \t"};
  const std::string plains[] = {"x", "alice@example.com", everyByte, std::string(3413, '\xb0'),
                                std::string(20000, 'z')};
  for (const std::string& password : passwords) {
    vault.setPassword(password);
    for (const std::string& plain : plains) {
      const std::string text = vault.encryptText(plain);
      EXPECT_EQ(vault.decryptText(text), plain) << "password \"" << password << "\"";
      EXPECT_EQ(vault.encryptText(plain), text);  // no salt, no nonce
    }
    // Empty in gives empty out in both directions, under every password.
    EXPECT_EQ(vault.encryptText(""), "");
    EXPECT_EQ(vault.decryptText(""), "");
  }
}

TEST_F(Vault, EveryPasswordByteCountsUpToThe216th) {
  // Long enough that a difference in the last key byte shows in the keystream.
  const std::string plain(2000, 'x');
  auto under = [&](const std::string& password) {
    vault.setPassword(password);
    return vault.encryptText(plain);
  };
  // Case, encoding and a lone space all change the keystream, so the password bytes are used as
  // given, with no folding or conversion.
  EXPECT_NE(under("abc"), under("ABC"));
  EXPECT_NE(under(gbkPassword), under(utf8Password));
  EXPECT_NE(under(""), under(" "));

  // The key is 40 + password + 32 bytes, of which RC4 uses the first 256.
  const std::string p215(215, 'a');
  // With 215 'a's the next byte lands at key position 40 + 216 = 256, the last one RC4 takes, so
  // 'b' and 'c' differ.
  EXPECT_NE(under(p215 + "b"), under(p215 + "c"));
  // The extra 'c' would be key byte 257 and is dropped.
  EXPECT_EQ(under(p215 + "b"), under(p215 + "bc"));
  const std::string p216(216, 'a');
  EXPECT_EQ(under(p216), under(p216 + "X"));
  EXPECT_EQ(under(p216 + "X"), under(p216 + "Y" + std::string(100, 'z')));
  EXPECT_NE(under(p216), under(p215));  // the 256th key byte: 'a' against the suffix's first byte
}

TEST_F(Vault, AChangedPasswordTakesEffectAtTheNextCall) {
  vault.setPassword("one");
  const std::string text = vault.encryptText("secret");
  vault.setPassword("two");
  const std::string wrong = vault.decryptText(text);
  EXPECT_NE(wrong, "secret");
  EXPECT_EQ(wrong.find('\0'), std::string::npos);  // cut at the first zero byte a wrong key yields
  vault.setPassword("one");
  EXPECT_EQ(vault.decryptText(text), "secret");
}

TEST_F(Vault, ADecipheredZeroByteEndsTheText) {
  vault.setPassword("k");
  // The length must be given, or the literal would stop at its zero byte.
  const std::string text = vault.encryptText(std::string("ab\0cd", 5));
  EXPECT_EQ(vault.decryptText(text), "ab");
}

// The verifier file does not exist before writeVerifier, and checkPassword passes under the same
// password afterwards.
TEST_F(Vault, VerifierProvesThePasswordItWasWrittenUnder) {
  vault.setPassword(gbkPassword);
  EXPECT_FALSE(vault.verifierExists());
  EXPECT_TRUE(vault.writeVerifier());
  EXPECT_TRUE(vault.verifierExists());
  EXPECT_TRUE(vault.checkPassword());

  const std::string stored = profile::readValue(verifierPath, section, key);
  EXPECT_EQ(stored, vault.encryptText(std::string(vault::verifierText)));
  EXPECT_EQ(std::count(stored.begin(), stored.end(), ','), 25);
  // The file holds one section with one key, with CRLF line ends.
  EXPECT_EQ(TempFolder::read(verifierPath), "[" + section + "]\r\n" + key + "=" + stored + "\r\n");

  // Near misses: empty, the same word in UTF-8, a trailing space, and an unrelated byte.
  for (const std::string& other : {std::string(""), utf8Password, gbkPassword + " ", std::string("x")}) {
    vault.setPassword(other);
    EXPECT_FALSE(vault.checkPassword());
  }
}

// A verifier written under the empty password proves only that password, so "a" is refused.
TEST_F(Vault, EmptyPasswordIsAPasswordToo) {
  vault.setPassword("");
  EXPECT_TRUE(vault.writeVerifier());
  EXPECT_TRUE(vault.checkPassword());
  vault.setPassword("a");
  EXPECT_FALSE(vault.checkPassword());
}

// With no entry, no password passes, the empty one included.
TEST_F(Vault, NoVerifierEntryProvesNothing) {
  for (const std::string& password : {std::string(""), std::string("abc")}) {
    vault.setPassword(password);
    EXPECT_FALSE(vault.checkPassword());
  }
  EXPECT_FALSE(std::filesystem::exists(verifierPath));  // reading creates nothing

  TempFolder::write(verifierPath, "[other]\r\nkey=1,2\r\n");
  vault.setPassword("");
  EXPECT_FALSE(vault.checkPassword());
  // A file with another section counts as existing even though it proves nothing.
  EXPECT_TRUE(vault.verifierExists());
}

// Dropping the last value, adding one, or adding one wider than a byte each make the check fail.
TEST_F(Vault, ATruncatedOrLongerVerifierFails) {
  vault.setPassword("abc");
  EXPECT_TRUE(vault.writeVerifier());
  const std::string stored = profile::readValue(verifierPath, section, key);
  EXPECT_TRUE(profile::writeValue(verifierPath, section, key, stored.substr(0, stored.rfind(','))));
  EXPECT_FALSE(vault.checkPassword());
  EXPECT_TRUE(profile::writeValue(verifierPath, section, key, stored + ",41"));
  EXPECT_FALSE(vault.checkPassword());
  EXPECT_TRUE(profile::writeValue(verifierPath, section, key, stored + ",FFFFFFFF"));
  EXPECT_FALSE(vault.checkPassword());
}

// verifierExists is true for a folder at the path as well, while reading finds no entry and
// writing fails.
TEST_F(Vault, AFolderAtTheVerifierPathExistsButHoldsNoEntry) {
  std::filesystem::create_directory(verifierPath);
  EXPECT_TRUE(vault.verifierExists());
  EXPECT_FALSE(vault.checkPassword());
  EXPECT_FALSE(vault.writeVerifier());
}

// writeVerifier does not create a missing data folder.
TEST_F(Vault, WritingWithoutTheDataFolderFails) {
  PasswordVault elsewhere(folder.path() + "/missing/bsFsSs.EDU");
  EXPECT_FALSE(elsewhere.writeVerifier());
  EXPECT_FALSE(elsewhere.verifierExists());
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/missing"));
}

TEST_F(Vault, CopyHoldsItsOwnTexts) {
  vault.setPassword("first");
  PasswordVault copy(vault);
  vault.setPassword("second");
  EXPECT_EQ(copy.masterPassword(), "first");
  EXPECT_EQ(copy.verifierPath(), verifierPath);
  // Each copy enciphers under its own password.
  EXPECT_NE(copy.encryptText("t"), vault.encryptText("t"));
}

// The old password's bytes are gone from memory once another takes its place. Only observable where
// the vault keeps its buffer for the new, shorter password (as the standard library here does); the
// destructor's overwrite cannot be seen from outside at all.
TEST_F(Vault, AReplacedPasswordLeavesNoByteBehind) {
  // A long old password gives the buffer room, so the new two-byte password can reuse it and the
  // old bytes can be checked in place.
  const std::string old(40, 'K');
  vault.setPassword(old);
  const char* buffer = vault.masterPassword().data();
  vault.setPassword("xy");
  if (vault.masterPassword().data() != buffer) {
    GTEST_SKIP() << "the password moved to a new buffer; the old one cannot be read safely";
  }
  EXPECT_EQ(std::string(buffer, 2), "xy");
  // Positions 2 to 39, where the old password's tail lay, must hold no 'K'.
  EXPECT_TRUE(std::none_of(buffer + 2, buffer + old.size(), [](char c) { return c == 'K'; }));
}

TEST_F(Vault, SettingItsOwnPasswordKeepsIt) {
  vault.setPassword(gbkPassword);
  // The argument refers to the vault's own stored password, and the value must survive the
  // overwrite of the password it replaces.
  vault.setPassword(vault.masterPassword());
  EXPECT_EQ(vault.masterPassword(), gbkPassword);
}

}  // namespace
