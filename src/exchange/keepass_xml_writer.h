// The KeePass 2 XML file of a set of groups, as `keepassxc-cli import` and KeePass read it: one root
// group named "Quorvel" holding each group as a group of its own, each record an entry with Title =
// name, UserName = id, Password = password (marked to be protected), Notes = notes with LF line
// breaks, and the e-mail address as the custom field "Email". Bookkeeping that readers make up for
// themselves (times, icons) is left out; every group and entry gets a fresh random UUID.
#pragma once

#include <string>

#include "exchange/exchange_records.h"

namespace exchange {

// What writing a file had to change: texts holding control characters (other than tab and line
// breaks) that XML 1.0 cannot carry at all, left out of the file.
struct WriteTally {
  int controlCharacterTexts = 0;
};

// The root group's name in the files the program writes.
inline constexpr const char* exportRootName = "Quorvel";

// The UTF-8 bytes of the KeePass 2 XML file holding `groups`.
std::string keePassXmlOf(const ExchangeGroups& groups, WriteTally& tally);

}  // namespace exchange
