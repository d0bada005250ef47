// Damaged and hostile group files, as a table shared by the store's and the main window's tests: each
// case is the bytes of a group file and, where the file says it plainly, the account names a listing
// must show. Records are enciphered under the password the tests' vault holds.
#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "vault/password_vault.h"

namespace damaged_files {

// Each case is written as group 1's file, "data1.db", beside an ordinary group 2, and every store
// command in the tests is run against it.
struct GroupFileCase {
  const char* what;
  // The whole file as raw bytes; a std::string, because several cases hold NUL bytes that a C
  // string would cut short.
  std::string bytes;
  // The names of the accounts a listing shows, row by row; nothing when the file decides it at
  // random.
  std::optional<std::vector<std::string>> names;
};

// A whole record as the program writes it: section k with the five keys.
inline std::string record(const PasswordVault& vault, int k, const std::string& name) {
  // The name is written as plain text and the other four values enciphered under the vault's
  // password, each line ending in CRLF. For example, record(v, 3, "r3") gives
  // "[3]\r\nname=r3\r\nid=" followed by the enciphered "id-r3", and so on down to cptinfo.
  return "[" + std::to_string(k) + "]\r\nname=" + name + "\r\nid=" + vault.encryptText("id-" + name) +
         "\r\npassword=" + vault.encryptText("pw-" + name) + "\r\nemail=" + vault.encryptText(name + "@example.com") +
         "\r\ncptinfo=" + vault.encryptText("info of " + name) + "\r\n";
}

// The count is taken as text, not as an int, so that malformed counts such as "-5", "0x10" or
// twenty nines can be written exactly as given.
inline std::string info(const std::string& name, const std::string& count) {
  return "[info]\r\nname=" + name + "\r\nn=" + count + "\r\n";
}

// Inclusive on both ends, with account k named "r" + k; records(v, 2, 3) gives sections [2] and
// [3], and from > to gives nothing.
inline std::string records(const PasswordVault& vault, int from, int to) {
  std::string bytes;
  for (int k = from; k <= to; ++k) {
    bytes += record(vault, k, "r" + std::to_string(k));
  }
  return bytes;
}

// Gives the listing that records(from, to) should produce; names(1, 2) is {"r1", "r2"}.
inline std::vector<std::string> names(int from, int to) {
  std::vector<std::string> result;
  for (int k = from; k <= to; ++k) {
    result.push_back("r" + std::to_string(k));
  }
  return result;
}

// A fixed seed to std::mt19937 gives the same bytes on every run, so a failing case can be
// repeated. Each byte is the low eight bits of one output.
inline std::string randomBytes(size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(generator() & 0xFF);
  }
  return bytes;
}

// Every case of the table. Sizes are large enough to show a quadratic walk or a walk through the
// count, small enough to keep the tests quick.
inline std::vector<GroupFileCase> groupFileCases(const PasswordVault& vault) {
  using std::string;
  // Two MiB of 'x', shared by every case that needs a value far longer than any real line.
  const string mb(2 * 1024 * 1024, 'x');
  std::vector<GroupFileCase> cases;
  cases.push_back({"random bytes", randomBytes(256 * 1024, 1), std::nullopt});
  // The "\r\n" after the noise makes record 3's section header start on a line of its own,
  // whatever the last random byte was.
  cases.push_back({"random bytes between good records",
                   info("g", "3") + records(vault, 1, 2) + randomBytes(64 * 1024, 2) + "\r\n" + records(vault, 3, 3),
                   std::nullopt});
  cases.push_back({"nothing but NUL bytes", string(64 * 1024, '\0'), std::vector<string>{}});
  // std::string(ptr, n) is needed because building from a bare literal would stop at the first
  // NUL. The expected name keeps its NUL, so a listing must not cut a name there.
  cases.push_back({"NUL bytes inside names and values",
                   info(string("g\0h", 3), "3") + "[1]\r\nname=" + string("a\0b", 3) + "\r\nid=" + string("1\0,2", 4) +
                       "\r\n" + records(vault, 2, 3) + string(10, '\0'),
                   std::vector<string>{string("a\0b", 3), "r2", "r3"}});
  // The section whose header holds no number, at the end, with its name line unterminated, must
  // not add a row: only three names are expected.
  cases.push_back({"cut-off GBK sequences",
                   info("\xD6\xD0\xB9", "3") + "[1]\r\nname=\xB9\r\nid=\xD6\r\n[2]\r\nname=a\xD6\r\n" +
                       records(vault, 3, 3) + "[\xD6]\r\nname=\xD6",
                   std::vector<string>{"\xB9", "a\xD6", "r3"}});
  cases.push_back({"a line of megabytes without any break", info("g", "2") + records(vault, 1, 2) + mb, names(1, 2)});
  cases.push_back({"a group name of megabytes", info(mb, "2") + records(vault, 1, 2), names(1, 2)});
  cases.push_back({"a group name of megabytes of bytes that are no character",
                   info(string(mb.size(), '\xFF'), "1") + records(vault, 1, 1), names(1, 1)});
  // The expected first name is the whole two-MiB value, so a listing must not shorten it.
  cases.push_back({"an account name of megabytes", info("g", "2") + "[1]\r\nname=" + mb + "\r\n" + records(vault, 2, 2),
                   std::vector<string>{mb, "r2"}});
  cases.push_back(
      {"an identifier of megabytes of commas",
       info("g", "2") + "[1]\r\nname=commas\r\nid=" + string(mb.size(), ',') + "\r\n" + records(vault, 2, 2),
       std::vector<string>{"commas", "r2"}});
  cases.push_back({"thousands of records", info("g", "3000") + records(vault, 1, 3000), names(1, 3000)});
  {
    // 5000 more "[1]" sections and 5000 unnumbered ones follow. Row 1 must still read "r1", so a
    // repeated section number must not replace the first section's values.
    string bytes = info("g", "2") + records(vault, 1, 2);
    for (int k = 0; k < 5000; ++k) {
      bytes += "[1]\r\nname=again" + std::to_string(k) + "\r\n[s" + std::to_string(k) + "]\r\nk=v\r\n";
    }
    cases.push_back({"thousands of repeated and unnumbered sections", bytes, names(1, 2)});
  }
  // With three records present, a negative count still means nothing is listed.
  cases.push_back({"a count of -5", info("g", "-5") + records(vault, 1, 3), std::vector<string>{}});
  // The listing stops at the three sections present instead of walking toward the count.
  cases.push_back({"a count of 2147483647", info("g", "2147483647") + records(vault, 1, 3), names(1, 3)});
  // A count below the highest record hides record 3.
  cases.push_back({"a count one below the highest record", info("g", "2") + records(vault, 1, 3), names(1, 2)});
  // The count parses to INT_MAX, as the DecimalText cases show, so this behaves like the
  // 2147483647 case.
  cases.push_back(
      {"a count beyond every integer", info("g", "99999999999999999999") + records(vault, 1, 3), names(1, 3)});
  // Leading spaces are skipped by the parse, so the count is 7.
  cases.push_back({"a count of \"  7\"", info("g", "  7") + records(vault, 1, 7), names(1, 7)});
  // The parse reads "0" and stops at 'x', so the count is 0 and nothing is listed.
  cases.push_back({"a count of \"0x10\"", info("g", "0x10") + records(vault, 1, 3), std::vector<string>{}});
  cases.push_back(
      {"a count of thousands of commas", info("g", string(5000, ',')) + records(vault, 1, 3), std::vector<string>{}});
  // No info section means no count, which is 0, so the three records are not listed.
  cases.push_back({"no info section", records(vault, 1, 3), std::vector<string>{}});
  // Section [1] has no keys and [3] only an id, so both list with a blank name but still take
  // their rows.
  cases.push_back({"sections whose keys are missing",
                   info("g", "4") + "[1]\r\n[2]\r\nname=only a name\r\n[3]\r\nid=" + vault.encryptText("lonely id") +
                       "\r\n" + records(vault, 4, 4),
                   std::vector<string>{"", "only a name", "", "r4"}});
  // The count of 4 lists the missing sections 2 and 3 as blank rows.
  cases.push_back({"a gap in the numbering", info("g", "4") + records(vault, 1, 1) + records(vault, 4, 4),
                   std::vector<string>{"r1", "", "", "r4"}});
  // Values that are not enciphered text, shaped like numbers, commas or hex, still leave each name
  // listed.
  cases.push_back({"value texts with odd pieces",
                   info("g", "3") +
                       "[1]\r\nname=odd\r\nid=-1\r\npassword=  7\r\nemail=0x10\r\ncptinfo=FFFFFFFFFFFFFFFF\r\n" +
                       "[2]\r\nname=odder\r\nid=" + string(10000, ',') + "\r\npassword=1,,2,\r\nemail=G,Z,zz\r\n" +
                       "cptinfo=7FFFFFFFFFFFFFFFFFFFFFFF,-,+1\r\n" + records(vault, 3, 3),
                   std::vector<string>{"odd", "odder", "r3"}});
  // The file starts with lines broken by CR alone, and record 2 uses CRLF; both accounts must be
  // found.
  cases.push_back({"lines broken by CR alone",
                   "[info]\rname=g\rn=2\r[1]\rname=cr\rid=" + vault.encryptText("id-cr") + "\r" + records(vault, 2, 2),
                   std::vector<string>{"cr", "r2"}});
  return cases;
}

}  // namespace damaged_files
