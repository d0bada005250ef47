// The cheap cost the tests seal data folders with, never the program's: one pass over 8 KiB, so that
// a key derivation takes microseconds. Given to a session as both its floor and its cost
// (store::DataFolder::setSealCosts), or as the `floor` of the key file's functions, which is the
// only way a cost this cheap is written or accepted.
#pragma once

#include "store/seal_cost.h"

inline constexpr store::SealCost cheapCost{1, 8 * 1024};
