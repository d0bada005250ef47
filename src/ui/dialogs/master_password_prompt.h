// The master password asked for until it is right: the one loop behind the start-up's password gate
// and the lock's unlock.
//
// The password box comes with `firstPrompt`; after a wrong password it comes again with the
// wrong-password prompt (PasswordBox::wrongPasswordPrompt), as often as it takes. Every candidate is
// proved by DataFolder::unlock, which wipes it; the typed text's own copies are overwritten where
// this program holds the only one, so a wrong password stays nowhere in the process.
#pragma once

#include <QString>

#include "platform/text.h"

class Prompter;

namespace store {
class DataFolder;
}

// True once `folder` is unlocked with a typed password; false when the user cancelled a box (the
// folder stays locked then).
bool askUntilUnlocked(store::DataFolder& folder, Prompter& prompter, const QString& caption,
                      const QString& firstPrompt);

// The code-page text of a typed secret; `typed` is overwritten (where no other copy shares its
// characters) and emptied, and so is every intermediate copy the conversion makes.
Text takeTypedSecret(QString& typed);
