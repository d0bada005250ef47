// The account search: which texts match (case, Chinese text, the bytes of double-byte and four-byte
// characters, which fields), what a hit tells, and that a search after any command of the program
// shows the data as the command left it, never what the index read before.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "committed_writes.h"
#include "failing_operations.h"
#include "search_cases.h"
#include "store/account_commands.h"
#include "store/account_search.h"
#include "store/rekey.h"
#include "store_fixture.h"

namespace {

// 工作 in the code page.
const std::string kWork = "\xB9\xA4\xD7\xF7";

// The hits of `typed`, the search asserted to have read the folder.
std::vector<store::SearchHit> found(store::AccountSearch& search, std::string_view typed) {
  // Collects the hits into a local vector and returns it whatever the outcome, so a caller
  // comparing hits still runs after a failed search.
  std::vector<store::SearchHit> hits;
  const Outcome searched = search.find(typed, hits);
  // EXPECT rather than ASSERT, because this helper returns a value: a failed search is recorded
  // with its message, and the caller goes on with whatever hits were filled in.
  EXPECT_TRUE(searched) << searched.what;
  return hits;
}

// Each hit as "group/account group-name name id".
std::vector<std::string> described(const std::vector<store::SearchHit>& hits) {
  std::vector<std::string> lines;
  for (const store::SearchHit& hit : hits) {
    // Builds one line per hit, for example group 1, account 2 in the group named kWork becomes
    // "1/2 " + kWork + " wiki me"; a hit found through the notes or e-mail still shows only the
    // name and the id.
    lines.push_back(std::to_string(hit.group) + "/" + std::to_string(hit.account) + " " + std::string(hit.groupName) +
                    " " + std::string(hit.name) + " " + std::string(hit.id));
  }
  return lines;
}

using AccountSearchTest = StoreFixture;

// A data folder of its own for each case of a table.
struct Folder {
  // The members are built before this body runs, so the vault and the store are constructed on the
  // path of a folder that only this line creates.
  Folder() { std::filesystem::create_directory(data); }

  TempFolder folder;
  // Ends with a slash so file names are appended directly, as in the vault's path below.
  const std::string data = folder.path() + "/data/";
  PasswordVault vault{data + "bsFsSs.EDU"};
  // Declared after the vault because the store is built with it; members are initialised in
  // declaration order.
  AccountStore store{data, vault};
};

TEST_F(AccountSearchTest, MatchesAnyPartOfTheFourFieldsAsWholeCharacters) {
  using namespace search_cases;
  // The group comes first so that every account added below lands in group 1.
  committed(store, [&] { store.addGroup("g"); });
  for (const SearchCase& c : kSearchCases) {
    // Only the field the case names carries its stored text; the other fields hold "-".
    std::string fields[5] = {"-", "-", "-", "-", "-"};
    fields[c.field] = c.stored;
    // One account per case, in table order, so case k becomes account k + 1 of group 1.
    committed(store, [&] { store.addAccount(fields[0], fields[1], fields[2], fields[3], fields[4]); });
  }
  store::AccountSearch search(store);
  // Each case is searched on its own; hits on other cases' accounts are ignored, so a text that
  // also matches another case's stored text does not decide this one.
  for (std::size_t k = 0; k < std::size(kSearchCases); ++k) {
    bool hit = false;
    for (const store::SearchHit& each : found(search, kSearchCases[k].typed)) {
      // Case k counts as found only when some hit names account k + 1, for example case 0 needs a
      // hit on account 1.
      hit = hit || each.account == static_cast<int>(k) + 1;
    }
    EXPECT_EQ(hit, kSearchCases[k].matches) << kSearchCases[k].what;
  }
}

TEST_F(AccountSearchTest, HitsNameTheirGroupAndRowInOrderAndLeaveTheCursorAlone) {
  committed(store, [&] { store.addGroup(kWork); });
  committed(store, [&] { store.addAccount("mail", "me@work", "pw", "", ""); });
  committed(store, [&] { store.addAccount("wiki", "me", "pw", "", "see mail"); });
  committed(store, [&] { store.addGroup("home"); });
  committed(store, [&] { store.addAccount("bank", "me", "pw", "mail@home", ""); });
  committed(store, [&] { store.addAccount("shop", "me", "pw", "", ""); });
  // The cursor is moved off its default before searching so the checks at the end can tell whether
  // a search changed it.
  store.selectGroup(1);
  store.setCurrentAccount(2);

  store::AccountSearch search(store);
  // Upper-case "MAIL" must find the name "mail", the notes "see mail" and the e-mail "mail@home",
  // listed by group and then by row; "shop" holds no "mail" and is absent.
  EXPECT_EQ(
      described(found(search, "MAIL")),
      (std::vector<std::string>{"1/1 " + kWork + " mail me@work", "1/2 " + kWork + " wiki me", "2/1 home bank me"}));
  // An empty text gives no hits rather than every account.
  EXPECT_TRUE(found(search, "").empty());
  EXPECT_TRUE(found(search, "nowhere").empty());
  EXPECT_EQ(store.currentGroup(), 1);
  EXPECT_EQ(store.currentAccount(), 2);
}

TEST_F(AccountSearchTest, FollowsEveryChangeTheProgramMakes) {
  const struct {
    const char* what;
    std::function<void(Folder&)> change;
    std::string typed;
    std::vector<std::string> hits;
  } cases[] = {
      {"add an account",
       [](Folder& f) {
         ASSERT_TRUE(store::addAccount(f.store, 2, {"anna", "id-anna", "pw", "", ""}));
       },
       "anna",
       {"2/2 g2 anna id-anna"}},
      {"edit an account",
       [](Folder& f) {
         ASSERT_TRUE(store::updateAccount(f.store, 1, 2, {"bobby", "new-id", "pw", "bob@example.com", ""}));
       },
       "b",
       {"1/2 g1 bobby new-id"}},
      {"edit only the notes",
       [](Folder& f) {
         ASSERT_TRUE(store::updateAccount(f.store, 1, 1, {"alice", "id-alice", "pw", "", "zebra"}));
       },
       "zebra",
       {"1/1 g1 alice id-alice"}},
      {"delete an account",
       [](Folder& f) { ASSERT_TRUE(store::deleteAccounts(f.store, 1, {1})); },
       "i",
       {"1/1 g1 bob id-bob", "2/1 g2 carol id-carol"}},
      {"move an account",
       [](Folder& f) { ASSERT_TRUE(store::moveAccounts(f.store, 1, {1}, 2)); },
       "alice",
       {"2/2 g2 alice id-alice"}},
      {"rename a group",
       [](Folder& f) { ASSERT_TRUE(store::renameGroup(f.store, 2, kWork)); },
       "carol",
       {"2/1 " + kWork + " carol id-carol"}},
      {"delete a group",
       [](Folder& f) { ASSERT_TRUE(store::deleteGroup(f.store, 1)); },
       "i",
       {"1/1 g2 carol id-carol"}},
      {"change the master password",
       [](Folder& f) { ASSERT_TRUE(store::changePassword(f.vault, f.store, "new")); },
       "id-",
       {"1/1 g1 alice id-alice", "1/2 g1 bob id-bob", "2/1 g2 carol id-carol"}},
      {"a write through another store",
       [](Folder& f) {
         // A second store on the same folder and vault writes an account that the searched store
         // never handled itself; the search must still see it as account 3 of group 1.
         AccountStore other(f.data, f.vault);
         ASSERT_TRUE(store::addAccount(other, 1, {"dave", "id-dave", "pw", "", ""}));
       },
       "dave",
       {"1/3 g1 dave id-dave"}},
      {"an edit that does not reach the disk",
       [](Folder& f) {
         // While this object lives, "write" operations fail with ENOSPC, so the edit reports
         // failure and the search must keep showing alice rather than the name the edit tried to
         // store.
         const FailingOperations failing(ENOSPC, "write");
         ASSERT_FALSE(store::updateAccount(f.store, 1, 1, {"alison", "id-alison", "pw", "", ""}));
       },
       "ali",
       {"1/1 g1 alice id-alice"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case, so no change carries over into the next one.
    Folder f;
    // The verifier is written under "old" so that the change-password case has an old password to
    // replace.
    f.vault.setPassword("old");
    ASSERT_TRUE(f.vault.writeVerifier());
    ASSERT_TRUE(store::addGroup(f.store, "g1"));
    ASSERT_TRUE(store::addAccount(f.store, 1, {"alice", "id-alice", "pw", "alice@example.com", ""}));
    ASSERT_TRUE(store::addAccount(f.store, 1, {"bob", "id-bob", "pw", "bob@example.com", ""}));
    ASSERT_TRUE(store::addGroup(f.store, "g2"));
    ASSERT_TRUE(store::addAccount(f.store, 2, {"carol", "id-carol", "pw", "", ""}));
    // The search is built once, before the change, so any record it read earlier could only be
    // refreshed by the change itself.
    store::AccountSearch search(f.store);
    // Every record is in the index before the change.
    ASSERT_EQ(found(search, "id-").size(), 3U);

    c.change(f);
    // Expected hits use the numbers as they stand after the change: once group 1 is deleted, g2
    // becomes group 1 and carol shows as 1/1.
    EXPECT_EQ(described(found(search, c.typed)), c.hits);
  }
}

TEST_F(AccountSearchTest, ClearDropsTheIndexAndTheNextSearchReadsItAgain) {
  committed(store, [&] { store.addGroup("g"); });
  committed(store, [&] { store.addAccount("alice", "id-alice", "pw", "", ""); });
  store::AccountSearch search(store);
  ASSERT_EQ(found(search, "ali").size(), 1U);
  // The first search leaves the index held, which is what clear() has to drop.
  ASSERT_TRUE(search.holdsIndex());

  search.clear();
  EXPECT_FALSE(search.holdsIndex());
  // The search after clear() reads the folder again and still matches without regard to case.
  EXPECT_EQ(described(found(search, "ALI")), std::vector<std::string>{"1/1 g alice id-alice"});
}

TEST_F(AccountSearchTest, AGroupFileThatCannotBeReadFailsTheSearchNamingIt) {
  ASSERT_TRUE(store::addGroup(store, "g1"));
  ASSERT_TRUE(store::addAccount(store, 1, {"alice", "id-alice", "pw", "", ""}));
  ASSERT_TRUE(store::addGroup(store, "g2"));
  store::AccountSearch search(store);
  // The index is built while every group file reads, so a later failure cannot come from the first
  // read.
  ASSERT_EQ(found(search, "ali").size(), 1U);
  // A group file that is a link to a folder counts as a group and cannot be read.
  std::filesystem::create_directory(data + "elsewhere");
  std::filesystem::remove(groupFile(2));
  // Group 2's file is replaced by a link to a folder, which the search still treats as a group and
  // cannot read.
  std::filesystem::create_directory_symlink(data + "elsewhere", groupFile(2));
  // Cleared so that the next find has to read the folder, including the broken file.
  search.clear();

  std::vector<store::SearchHit> hits;
  const Outcome failed = search.find("ali", hits);
  EXPECT_FALSE(failed);
  // The failure message must name the group file that could not be read.
  EXPECT_NE(failed.what.find("data2.db"), std::string::npos) << failed.what;
  EXPECT_TRUE(hits.empty()) << "no part of the folder passes for all of it";
  // A failed read leaves no index behind, so nothing partial is served to later searches.
  EXPECT_FALSE(search.holdsIndex());

  // Mended, the next search reads the folder again.
  std::filesystem::remove(groupFile(2));
  ASSERT_TRUE(store::addGroup(store, "g2"));
  // The search is not cleared here; because the failed read kept no index, this find reads the
  // mended folder afresh.
  EXPECT_EQ(described(found(search, "ali")), std::vector<std::string>{"1/1 g1 alice id-alice"});
}

}  // namespace
