/*
 * Turns the group a user gave into its number, counting from 1. The store's group names are read
 * once. A "#N" is checked against how many names there are. Any other text must equal exactly one
 * name, and none or several matches are refused with a message.
 */
#include "cli/cli_group_choice.h"

#include <algorithm>
#include <vector>

#include "cli/cli_failure.h"
#include "platform/code_page.h"
#include "store/folder_snapshot.h"

namespace cli {

namespace {

// The number "#N" stands for; nothing for any other text.
std::optional<int> groupNumber(const std::string& given) {
  // Only '#' followed by one to nine digits counts as a number, so std::stoi cannot overflow. "#",
  // "#1a" and "#-2" fall through to matching by name.
  if (given.size() < 2 || given.size() > 10 || given[0] != '#' ||
      !std::all_of(given.begin() + 1, given.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(given.substr(1));
}

}  // namespace

std::optional<std::string> chooseGroup(const AccountStore& store, const std::string& given, int& group) {
  group = 0;
  std::vector<Text> names;
  if (const Outcome read = store::readGroupNames(store, names); !read) {
    return describe(read);
  }
  if (const std::optional<int> number = groupNumber(given)) {
    // "#0" and numbers past the last group are refused. With three groups, "#4" gives "no group #4
    // (the data folder has 3 groups)".
    if (*number < 1 || *number > static_cast<int>(names.size())) {
      return "no group " + given + " (the data folder has " + std::to_string(names.size()) +
             (names.size() == 1 ? " group)" : " groups)");
    }
    group = *number;
    return std::nullopt;
  }
  // The stored names are in the code page, so the UTF-8 text is converted before comparing.
  const Text wanted = platform::fromUtf8(given);
  std::vector<int> bearers;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == wanted) {
      bearers.push_back(static_cast<int>(i) + 1);
    }
  }
  if (bearers.empty()) {
    return "no group named " + given;
  }
  if (bearers.size() > 1) {
    std::string numbers;
    for (const int n : bearers) {
      numbers += (numbers.empty() ? "#" : ", #") + std::to_string(n);
    }
    return "several groups are named " + given + " (" + numbers + "); give the one meant by its number, as " + "#" +
           std::to_string(bearers.front());
  }
  group = bearers.front();
  return std::nullopt;
}

}  // namespace cli
