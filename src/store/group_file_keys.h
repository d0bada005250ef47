// The section and key names of a group file. Section "info" holds the group's name and its account
// count; account k is the section named by k in decimal, holding the five keys of its record.
#pragma once

#include "platform/text.h"

namespace store {

inline const Text infoSection = "info";
inline const Text groupNameKey = "name";
inline const Text countKey = "n";

inline const Text nameKey = "name";
inline const Text idKey = "id";
inline const Text passwordKey = "password";
inline const Text emailKey = "email";
inline const Text infoKey = "cptinfo";

}  // namespace store
