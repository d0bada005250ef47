// The program's two process-wide objects: the password vault and the account store.
//
// Both are built once, before any other code of the program runs, and are destroyed by an exit
// callback (vault first, then store) registered right after they are built, so they are released
// however the process ends: by returning from main or by "退出(&Q)", which calls std::exit.
#pragma once

#include "platform/text.h"

class AccountStore;
class PasswordVault;

// Builds the vault (verifier runDirectory + "/data/bsFsSs.EDU", no password) and the store (data
// folder runDirectory + "/data/", no group, account 0), then registers the exit callback. Call once.
void buildProcessObjects(const Text& runDirectory);

// The objects built by buildProcessObjects; they exist until the process ends.
PasswordVault& processVault();
AccountStore& processStore();

// True from buildProcessObjects until the exit callback has destroyed both objects.
bool processObjectsExist();
