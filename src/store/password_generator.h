// Passwords the program makes up for a new record: letters and digits drawn uniformly from the
// system's random generator (rejection sampling, so no character is likelier than another).
#pragma once

#include "platform/outcome.h"
#include "platform/text.h"

namespace store {

// The length a generated password has when none is asked for.
inline constexpr int defaultPasswordLength = 20;
// The longest password generatePassword makes.
inline constexpr int maxGeneratedLength = 4096;

// The characters a generated password is drawn from: A–Z, a–z and 0–9.
inline constexpr char generatedAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Sets `password` to `length` characters of generatedAlphabet, each drawn independently and
// uniformly. EINVAL for a length below 1 or above maxGeneratedLength; the system's error when its
// random generator fails. `password` is changed only on success.
Outcome generatePassword(int length, Text& password);

}  // namespace store
