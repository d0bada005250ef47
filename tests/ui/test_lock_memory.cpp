// What a locked window leaves in the process's memory: a scan of every readable private mapping of
// the process (/proc/self/maps, read through /proc/self/mem) for the master password (typed into the
// start-up's password box) and for the fields of a record that was viewed before the lock, each in UTF-8 and
// in UTF-16, while the lock's password box is up.
//
// The secrets are made up afresh at every run and never spelled in this file; the scan knows them
// only from a scratch mapping it leaves out of the scan and overwrites afterwards, and the test hands
// them to the program in the forms the program would get them (the folder's code page, a typed
// QString) and overwrites its own copies. What the scan may still find is what the program cannot
// reach: Qt's own copies of a box's text (see ui/dialogs/protected_box.h), counted below.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QRandomGenerator>

#include "main_window_test_support.h"
#include "platform/memory_privacy.h"
#include "qt/no_session_bus.h"
#include "ui/dialogs/master_password_prompt.h"
#include "ui/dialogs/qt_prompter.h"
#include "ui/dialogs/wiped_text.h"
#include "ui/main/lock_controller.h"

namespace {

using namespace ui_test;

// A secret as the test knows it: code points, never a string until handed over.
struct Secret {
  std::vector<char32_t> points;

  // The forms the scan looks for: the secret from its code point kTail on, so that a copy whose first
  // bytes the heap (or the sanitizer's allocator) wrote over when it was freed is still found.
  static constexpr std::size_t kTail = 8;
  std::string utf8() const {
    std::string bytes;
    for (std::size_t i = kTail; i < points.size(); ++i) {
      const char32_t c = points[i];
      if (c < 0x80) {
        bytes += static_cast<char>(c);
      } else {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return bytes;
  }
  std::string utf16() const {
    std::string bytes;
    for (std::size_t i = kTail; i < points.size(); ++i) {
      const char32_t c = points[i];
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
    return bytes;
  }
  // The folder's code page: ASCII as itself, the one Chinese character by its two GB18030 bytes.
  Text codePage() const {
    Text text;
    for (const char32_t c : points) {
      if (c < 0x80) {
        text += static_cast<char>(c);
      } else {
        text += gb18030Of(c);
      }
    }
    return text;
  }
  // As typed into a box.
  QString typed() const {
    QString text;
    text.reserve(static_cast<qsizetype>(points.size()));
    for (const char32_t c : points) {
      text.append(QChar(static_cast<char16_t>(c)));
    }
    return text;
  }

  // The Chinese characters the secrets end with, and their GB18030 bytes.
  static constexpr char32_t kChinese[] = {0x5BC6, 0x53E3, 0x90AE, 0x5907};
  static std::string gb18030Of(char32_t c) {
    switch (c) {
      case 0x5BC6:
        return "\xC3\xDC";
      case 0x53E3:
        return "\xBF\xDA";
      case 0x90AE:
        return "\xD3\xCA";
      case 0x5907:
        return "\xB1\xB8";
      default:
        return "?";
    }
  }

  // A new secret: twenty random letters and digits, then one Chinese character.
  static Secret made(char32_t chinese) {
    static const char32_t alphabet[] = U"abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    Secret secret;
    for (int i = 0; i < 20; ++i) {
      secret.points.push_back(alphabet[QRandomGenerator::global()->bounded(int(std::size(alphabet) - 1))]);
    }
    secret.points.push_back(chinese);
    return secret;
  }
};

// How often each needle was found, and where.
struct Found {
  std::vector<int> counts;
  std::vector<std::string> places;
};

// Reads every readable private mapping of this process through /proc/self/mem and counts where each
// of the needles occurs. The needles and the reading buffer live in one scratch mapping, left out of
// the scan and overwritten and unmapped at the end.
class MemoryScan {
 public:
  static constexpr std::size_t kChunk = 1 << 20;
  static constexpr std::size_t kRoom = 1 << 16;

  MemoryScan() {
    scratch_ =
        static_cast<char*>(mmap(nullptr, kChunk + kRoom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  }
  ~MemoryScan() {
    if (scratch_ != MAP_FAILED) {
      explicit_bzero(scratch_, kChunk + kRoom);
      munmap(scratch_, kChunk + kRoom);
    }
  }
  bool usable() const { return scratch_ != MAP_FAILED; }

  // Places a needle in the scratch mapping; its index in the result.
  std::size_t add(const std::string& bytes) {
    char* at = scratch_ + kChunk + used_;
    std::memcpy(at, bytes.data(), bytes.size());
    needles_.push_back({at, bytes.size()});
    used_ += bytes.size();
    return needles_.size() - 1;
  }

  Found run() {
    Found found;
    found.counts.assign(needles_.size(), 0);
    std::size_t longest = 0;
    for (const auto& needle : needles_) {
      longest = std::max(longest, needle.size);
    }
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0) {
      return found;
    }
    std::ifstream maps("/proc/self/maps");
    std::string line;
    const auto scratchStart = reinterpret_cast<std::uintptr_t>(scratch_);
    const auto scratchEnd = scratchStart + kChunk + kRoom;
    while (std::getline(maps, line)) {
      std::istringstream fields(line);
      std::string range, perms, offset, device, inode, path;
      fields >> range >> perms >> offset >> device >> inode;
      std::getline(fields >> std::ws, path);
      if (perms.size() < 4 || perms[0] != 'r' || perms[3] != 'p' || path == "[vvar]" || path == "[vsyscall]") {
        continue;
      }
      const std::size_t dash = range.find('-');
      std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
      const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
      std::size_t overlap = 0;  // how many bytes at the chunk's start the chunk before searched
      // The sanitizer's shadow memory: terabytes reserved, never holding a program's data.
      if (end - start > (std::uintptr_t(1) << 34)) {
        continue;
      }
      while (start < end) {
        // The scratch mapping is left out.
        if (start >= scratchStart && start < scratchEnd) {
          start = scratchEnd;
          continue;
        }
        std::uintptr_t stop = std::min<std::uintptr_t>(end, start + kChunk);
        if (start < scratchStart && stop > scratchStart) {
          stop = scratchStart;
        }
        const ssize_t got = pread(memory, scratch_, stop - start, static_cast<off_t>(start));
        if (got <= 0) {
          start += 4096;  // a page that cannot be read
          overlap = 0;
          continue;
        }
        search(static_cast<std::size_t>(got), overlap, start, path, found);
        // Overlapping, so that nothing across two chunks is missed.
        const std::uintptr_t next = start + static_cast<std::uintptr_t>(got);
        overlap = next<end&& static_cast<std::size_t>(got)> longest ? longest - 1 : 0;
        start = next - overlap;
      }
    }
    close(memory);
    return found;
  }

 private:
  struct Needle {
    const char* bytes;
    std::size_t size;
  };

  void search(std::size_t size, std::size_t searched, std::uintptr_t at, const std::string& path, Found& found) const {
    for (std::size_t i = 0; i < needles_.size(); ++i) {
      const Needle& needle = needles_[i];
      const char* from = scratch_;
      const char* const end = scratch_ + size;
      while (const void* hit = memmem(from, static_cast<std::size_t>(end - from), needle.bytes, needle.size)) {
        const auto* byte = static_cast<const char*>(hit);
        from = byte + 1;
        // A hit wholly inside the part the chunk before searched was counted there.
        if (static_cast<std::size_t>(byte - scratch_) + needle.size <= searched) {
          continue;
        }
        ++found.counts[i];
        char place[160];
        std::snprintf(place, sizeof place, "needle %zu at %#lx in %s", i,
                      static_cast<unsigned long>(at + static_cast<std::uintptr_t>(byte - scratch_)),
                      path.empty() ? "(anonymous)" : path.c_str());
        found.places.emplace_back(place);
      }
    }
  }

  char* scratch_ = static_cast<char*>(MAP_FAILED);
  std::size_t used_ = 0;
  std::vector<Needle> needles_;
};

class LockMemoryTest : public MainWindowTest {};

TEST_F(LockMemoryTest, ALockedWindowLeavesNoCopyOfTheMasterPasswordOrOfAViewedRecordsPassword) {
  MemoryScan scan;
  ASSERT_TRUE(scan.usable());
  const Secret master = Secret::made(Secret::kChinese[0]);
  const Secret password = Secret::made(Secret::kChinese[1]);
  const Secret email = Secret::made(Secret::kChinese[2]);
  const Secret notes = Secret::made(Secret::kChinese[3]);
  const struct {
    const char* what;
    const Secret& secret;
  } secrets[] = {
      {"the master password", master}, {"the password", password}, {"the e-mail", email}, {"the notes", notes}};
  std::vector<std::size_t> utf8Needles, utf16Needles;
  for (const auto& s : secrets) {
    std::string bytes = s.secret.utf8();
    utf8Needles.push_back(scan.add(bytes));
    platform::wipe(bytes);
    bytes = s.secret.utf16();
    utf16Needles.push_back(scan.add(bytes));
    platform::wipe(bytes);
  }

  // The folder under the master password, one group holding the record.
  Text text = master.codePage();
  vault.setPassword(text);
  platform::wipe(text);
  ASSERT_TRUE(vault.writeVerifier());
  addGroup("工作");
  {
    AccountRecord record{gbk(QStringLiteral("保密")), gbk(QStringLiteral("id-保密")), password.codePage(),
                         email.codePage(), notes.codePage()};
    ASSERT_TRUE(store::addAccount(store, 1, record));
    for (Text* field : {&record.password, &record.email, &record.info}) {
      platform::wipe(*field);
    }
  }
  // The start-up's password gate, the same loop as the unlock's, with the master password typed key by
  // key into the real password box.
  session.lock();
  bool unlocked = false;
  EXPECT_TRUE(whileModal(
      [&] {
        QtPrompter gate;
        unlocked = askUntilUnlocked(session, gate, QStringLiteral("Quorvel"), QStringLiteral("密码"));
      },
      [&](QWidget& box) {
        showActive(box);
        QString typed = master.typed();
        widget_driver::typeText(box, typed);
        overwrite(typed);
        pressKey(box, Qt::Key_Return);
      }));
  ASSERT_TRUE(unlocked);

  openWindow();
  auto* lock = window->findChild<LockController*>();
  ASSERT_NE(lock, nullptr);
  selectAccountRows({0});

  // The record viewed, then the lock from inside the dialog; the scan runs while the lock's password
  // box is up, and only then is the password typed.
  Found found;
  bool scanned = false;
  prompter.onPrompt = [&](const RecordedPrompt& p) {
    if (p.kind != RecordedPrompt::Kind::Password || scanned) {
      return;
    }
    scanned = true;
    found = scan.run();
    prompter.answerPasswords({master.typed()});
  };
  bool shown = false;
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::ViewAccount); },
                         [&](QWidget& dialog) {
                           showActive(dialog);
                           // Its length only: comparing texts would make the test a copy of its own.
                           shown = dialog.findChild<QLineEdit*>("编辑框_密码")->text().size() ==
                                   static_cast<qsizetype>(password.points.size());
                           pressKey(dialog, Qt::Key_L, Qt::ControlModifier);
                         }));
  for (int i = 0; i < 5 && !scanned; ++i) {
    QApplication::processEvents();
  }
  ASSERT_TRUE(shown) << "the dialog showed the record's password";
  ASSERT_TRUE(scanned) << "the lock's password box never came";
  ASSERT_FALSE(found.counts.empty()) << "/proc/self/mem could not be read";
  std::string report;
  for (std::size_t i = 0; i < std::size(secrets); ++i) {
    report += std::string("\n") + secrets[i].what + ": " + std::to_string(found.counts[utf8Needles[i]]) +
              " in UTF-8, " + std::to_string(found.counts[utf16Needles[i]]) + " in UTF-16";
  }
  for (const std::string& place : found.places) {
    report += "\n" + place;
  }
  // Ours to overwrite: every copy of the master password, and every UTF-8 copy of a field (the
  // conversions between the code page and QString go through UTF-8).
  EXPECT_EQ(found.counts[utf8Needles[0]], 0) << "the master password in UTF-8" << report;
  EXPECT_EQ(found.counts[utf16Needles[0]], 0) << "the master password in UTF-16" << report;
  for (std::size_t i = 1; i < std::size(secrets); ++i) {
    EXPECT_EQ(found.counts[utf8Needles[i]], 0) << secrets[i].what << " in UTF-8" << report;
  }
  // Qt's: the line edits lay their text out for painting in a copy of their own, given back to the
  // heap unwritten when the text changes or the box goes; that one copy is all that may stay of the
  // password and of the e-mail address. The notes box's document keeps its text in a buffer of its
  // own and lays each line out in a copy of its own at every layout pass, none of which the program
  // can reach: how many of those stayed is only recorded.
  EXPECT_LE(found.counts[utf16Needles[1]], 1) << "the viewed password in UTF-16, beyond Qt's own copy" << report;
  EXPECT_LE(found.counts[utf16Needles[2]], 1) << "the e-mail in UTF-16, beyond Qt's own copy" << report;
  RecordProperty("notes_copies_left_by_qt", found.counts[utf16Needles[3]]);
  EXPECT_FALSE(lock->isLocked()) << "unlocked after the scan";
}

}  // namespace
