// The program's one process-wide object: the session on its data folder (store/data_folder.h), which
// owns the password vault and the account store.
//
// It is built once, before any other code of the program runs, and is destroyed by an exit callback
// registered right after it is built, so the master password is overwritten and the folder's lock
// released however the process ends: by returning from main or by "退出(&Q)", which calls std::exit.
#pragma once

#include "platform/text.h"

namespace store {
class DataFolder;
}

// Builds the session on runDirectory + "/data/" (nothing touched on disk yet, no password held), then
// registers the exit callback. Call once.
void buildProcessObjects(const Text& runDirectory);

// The session built by buildProcessObjects; it exists until the process ends.
store::DataFolder& processDataFolder();

// True from buildProcessObjects until the exit callback has destroyed the session.
bool processObjectsExist();
