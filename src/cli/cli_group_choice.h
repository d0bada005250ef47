// How a command of quorvel-cli is told which group it works on: by name, or by number as "#N" (N
// counting from 1 in the order ls lists the groups). A number names a group that shares its name
// with another, as older copies of Quorvel let two groups do, or whose name reads like a number.
#pragma once

#include <optional>
#include <string>

#include "store/account_store.h"

namespace cli {

// Sets `group` to the number of the group `given` (UTF-8, checked already) names: "#N" for group
// N, any other text for the one group of that name. The problem, as told to the user, when there
// is no such group, when several groups bear the name (listing their numbers), or when the names
// cannot be read.
std::optional<std::string> chooseGroup(const AccountStore& store, const std::string& given, int& group);

}  // namespace cli
