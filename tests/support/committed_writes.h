// The store's cursor writes in tests. AccountStore's own writes run only inside a file transaction,
// as the commands of account_commands.h run them (outside one, a debug build stops at the write);
// a test that prepares files through the cursor, or checks the cursor's writes themselves, runs them
// through committed(), which opens the transaction and commits it.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "profile/file_transaction.h"
#include "store/account_store.h"

// Runs `writes` inside one file transaction on `store`'s data folder and commits it; a commit that
// fails fails the test.
inline void committed(const AccountStore& store, const std::function<void()>& writes) {
  profile::FileTransaction transaction(store.dataDirectory());
  writes();
  const Outcome done = transaction.commit();
  EXPECT_TRUE(done.ok()) << done.what;
}
