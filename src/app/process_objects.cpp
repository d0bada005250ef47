#include "app/process_objects.h"

#include <cstdlib>

#include "profile/data_folder_names.h"
#include "store/account_store.h"
#include "vault/password_vault.h"

namespace {

PasswordVault* g_vault = nullptr;
AccountStore* g_store = nullptr;

void destroyProcessObjects() {
  delete g_vault;
  g_vault = nullptr;
  delete g_store;
  g_store = nullptr;
}

}  // namespace

void buildProcessObjects(const Text& runDirectory) {
  g_vault = new PasswordVault(profile::verifierPathOf(runDirectory));
  g_store = new AccountStore(profile::dataDirectoryOf(runDirectory), *g_vault);
  std::atexit(destroyProcessObjects);
}

PasswordVault& processVault() {
  return *g_vault;
}

AccountStore& processStore() {
  return *g_store;
}

bool processObjectsExist() {
  return g_vault != nullptr || g_store != nullptr;
}
