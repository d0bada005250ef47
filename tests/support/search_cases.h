// The cases of matching a typed text against the texts of a record, the window's rules for every
// searcher: run through the store's AccountSearch and through quorvel-cli's search, so both agree.
// Every text is in the program's code page (GB18030).
#pragma once

#include <string>

namespace search_cases {

// Code-page texts used below: 中国银行, 银行.
inline const std::string kBankOfChina = "\xD6\xD0\xB9\xFA\xD2\xF8\xD0\xD0";
inline const std::string kBank = "\xD2\xF8\xD0\xD0";

enum Field { Name, Id, Password, Email, Info };

// One record whose `field` holds `stored` (every other field "-"), and whether typing `typed` finds it.
struct SearchCase {
  const char* what;
  Field field;
  std::string stored;
  std::string typed;
  bool matches;
};

inline const SearchCase kSearchCases[] = {
    {"lower case finds upper case", Name, "Alice Smith", "alice", true},
    {"upper case finds lower case", Name, "alice", "ALICE", true},
    {"any part of the identifier", Id, "User42", "ER4", true},
    {"the e-mail address", Email, "bob@Example.COM", "example.com", true},
    {"the notes, past a line break", Info, "line one\r\nline two", "two", true},
    {"Chinese text inside a name", Name, kBankOfChina, kBank, true},
    {"ASCII after a double-byte character still folds", Name, kBank + "ABC",
     "\xD0\xD0"
     "abc",
     true},
    {"ASCII after a four-byte character still folds", Name, "x\x81\x30\x81\x30Y", "\x81\x30\x81\x30y", true},
    {"a double-byte character matches itself", Name, "\x81\x41", "\x81\x41", true},
    {"a full-width letter matches itself", Name, "\xA3\xD1", "\xA3\xD1", true},
    {"the password is not searched", Password, "secretword", "secretword", false},
    {"a text across two characters is no match", Name, "\xB0\xA1\xB0\xA1", "\xA1\xB0", false},
    {"an ASCII letter is no match for a second byte", Name, "\x81\x61", "a", false},
    {"second bytes are never folded", Name, "\x81\x41", "\x81\x61", false},
    {"second bytes are never folded, the other way", Name, "\x81\x61", "\x81\x41", false},
    {"full-width letters are not folded (Ｑ does not find ｑ)", Name, "\xA3\xF1", "\xA3\xD1", false},
    {"a four-byte character is one character", Name, "\x81\x31\x81\x30\x81\x30\x82\x30", "\x81\x30\x81\x30", false},
    {"a match never spans two fields", Name, "ab", "b-", false},
    {"longer than the field", Id, "abc", "abcd", false},
};

}  // namespace search_cases
