#include "profile/document_cache.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include "platform/memory_privacy.h"
#include "platform/private_stack_thread.h"
#include "profile/folder_codec.h"

namespace profile::detail {

using namespace platform;

// A file as read from disk, before the cache has it. Bytes a codec opened are wiped when it goes.
struct DiskRead {
  DiskRead() = default;
  DiskRead(DiskRead&&) = default;
  DiskRead& operator=(DiskRead&&) = default;
  ~DiskRead() {
    if (opened) {
      wipe(bytes);
    }
  }

  // The file's content: its bytes, or the part of them that its codec opened.
  std::string_view content() const { return std::string_view(bytes).substr(contentAt, contentSize); }

  Outcome outcome = Outcome::success();
  // The failure is the codec's: the file was read, and did not open.
  bool refused = false;
  FileStamp stamp;
  bool racy = false;
  // The bytes on disk, until a codec opens them where they lie (`opened`).
  std::string bytes;
  bool opened = false;
  std::size_t contentAt = 0;
  std::size_t contentSize = std::string::npos;
  // The bytes on disk of a racy file that a codec opened.
  std::string racyBytes;
  // Nothing was opened: the bytes were those the cache knew.
  bool unchanged = false;
};

namespace {

// Beyond this many files the cache starts afresh; the program itself touches a few dozen at most.
constexpr size_t maximumEntries = 512;

// Reads the disk file `disk` and opens it with its codec, unless its bytes are `known` (not null).
// Touches nothing of the engine's own, so it may run on any thread.
DiskRead readDiskFile(const DiskFile& disk, const std::string* known) {
  DiskRead read;
  read.outcome = readWholeFile(disk.path, read.bytes, read.stamp, read.racy);
  if (!read.outcome) {
    return read;
  }
  if (known != nullptr && *known == read.bytes) {
    read.unchanged = true;
  } else if (disk.codec != nullptr) {
    if (read.racy) {
      read.racyBytes = read.bytes;
    }
    read.opened = true;
    std::string_view content;
    read.outcome = disk.codec->open(disk.name, read.bytes, content);
    read.refused = !read.outcome;
    read.contentAt = read.outcome ? static_cast<std::size_t>(content.data() - read.bytes.data()) : 0;
    read.contentSize = read.outcome ? content.size() : 0;
  }
  return read;
}

// Whether the machine has a core for a second thread.
bool secondCore() {
  static const bool present = std::thread::hardware_concurrency() > 1;
  return present;
}

// Reads and opens files on a second thread for the thread that made it, while that thread parses
// the ones before: take() gives the files in order. The second thread runs on a stack of its own,
// given back when it ends (platform/private_stack_thread.h), so that nothing of the files it opened
// stays behind in a stack kept for the next thread. Each file is read by whichever thread begins it
// first; a taker that finds its file begun but not done reads the files after it meanwhile, and
// waits only when there is none left to begin. Neither thread begins a file more than `aheadLimit`
// beyond the one last taken, so that few opened contents wait in memory. The end of a ReadAhead
// stops its thread and wipes whatever was not taken. Without a thread (none could be started)
// take() reads every file itself.
class ReadAhead {
 public:
  static constexpr std::size_t aheadLimit = 2;
  // Reading and opening a file needs little stack; the mapping is touched only as far as used.
  static constexpr std::size_t threadStackBytes = std::size_t{1} << 20;

  struct Job {
    const DiskFile* disk;
    const std::string* known;  // as readDiskFile() takes it
  };

  explicit ReadAhead(std::vector<Job> jobs) : jobs_(std::move(jobs)), slots_(jobs_.size()) {
    // Without a thread take() reads each file itself.
    static_cast<void>(thread_.start([this] { run(); }, threadStackBytes));
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  ~ReadAhead() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // The next job's file, as readDiskFile() reads it; what reading it threw is thrown here.
  DiskRead take() {
    std::unique_lock lock(mutex_);
    const std::size_t k = taken_++;
    changed_.notify_all();
    while (!slots_[k].done) {
      if (claimed_ < jobs_.size() && claimed_ <= k + aheadLimit) {
        const std::size_t next = claimed_++;
        lock.unlock();
        read(next);
        lock.lock();
      } else {
        changed_.wait(lock);
      }
    }
    Slot slot = std::move(slots_[k]);
    lock.unlock();
    if (slot.thrown) {
      std::rethrow_exception(slot.thrown);
    }
    return std::move(slot.read);
  }

 private:
  struct Slot {
    DiskRead read;
    std::exception_ptr thrown;
    bool done = false;
  };

  // Reads job `k`, which the calling thread has begun, into its slot.
  void read(std::size_t k) {
    Slot slot;
    try {
      slot.read = readDiskFile(*jobs_[k].disk, jobs_[k].known);
    } catch (...) {
      slot.thrown = std::current_exception();
    }
    slot.done = true;
    {
      std::lock_guard lock(mutex_);
      slots_[k] = std::move(slot);
    }
    changed_.notify_all();
  }

  void run() {
    for (;;) {
      std::size_t k = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || claimed_ == jobs_.size() || claimed_ < taken_ + aheadLimit; });
        if (stopped_ || claimed_ == jobs_.size()) {
          return;
        }
        k = claimed_++;
      }
      read(k);
    }
  }

  const std::vector<Job> jobs_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_.
  std::vector<Slot> slots_;
  std::size_t claimed_ = 0;  // the jobs begun, by either thread
  std::size_t taken_ = 0;
  bool stopped_ = false;
  platform::PrivateStackThread thread_;
};

}  // namespace

bool DocumentCache::holds(const std::string& path, const DiskFile& disk, CachedDocument& found, Known& known) {
  auto entry = entries_.find(path);
  if (entry == entries_.end()) {
    return false;
  }
  FileStamp now;
  bool racy = false;
  // A file that cannot be examined any more is read afresh, which tells why.
  if (!currentStamp(disk.path, now, racy).ok() || now != entry->second.stamp) {
    entries_.erase(entry);
    return false;
  }
  if (entry->second.racy) {
    known.racy = true;
    known.bytes = std::move(entry->second.racyBytes);
    known.document = std::move(entry->second.document);
    entries_.erase(entry);
    return false;
  }
  found.stamp = entry->second.stamp;
  found.racy = false;
  found.document = entry->second.document;
  return true;
}

Outcome DocumentCache::settle(const std::string& path, const DiskFile& disk, DiskRead& read, Known& known,
                              CachedDocument& found) {
  if (!read.outcome) {
    if (!read.refused) {
      return isMissingFile(read.outcome) ? Outcome::success() : read.outcome;
    }
    // Named with its folder.
    Outcome opened = std::move(read.outcome);
    if (const size_t name = opened.what.find(disk.name); name != std::string::npos) {
      opened.what.replace(name, disk.name.size(), disk.path);
    }
    return opened;
  }
  CachedDocument fresh;
  fresh.stamp = read.stamp;
  fresh.racy = read.racy;
  if (read.unchanged) {
    fresh.document = std::move(known.document);
  } else {
    fresh.document = std::make_shared<ProfileDocument>(read.content());
  }
  if (fresh.racy) {
    fresh.racyBytes = std::move(read.opened ? read.racyBytes : read.bytes);
  }
  found.stamp = fresh.stamp;
  found.racy = fresh.racy;
  found.document = fresh.document;
  put(path, std::move(fresh));
  return Outcome::success();
}

Outcome DocumentCache::load(const std::string& path, CachedDocument& found) {
  found.document.reset();
  // Stamps and bytes are the disk file's; the document is its content as the folder's codec opens it.
  const DiskFile disk = diskFileOf(path);
  Known known;
  if (holds(path, disk, found, known)) {
    return Outcome::success();
  }
  DiskRead read = readDiskFile(disk, known.racy ? &known.bytes : nullptr);
  return settle(path, disk, read, known, found);
}

Outcome DocumentCache::loadAll(const std::vector<std::string>& paths,
                               std::vector<std::shared_ptr<ProfileDocument>>& documents) {
  documents.clear();
  // What the cache holds is taken first; the files it does not hold are read in order, those a codec
  // opens ahead of the parsing when they are worth a thread.
  struct File {
    DiskFile disk;
    CachedDocument found;
    bool held = false;
    Known known;
  };
  std::vector<File> files(paths.size());
  std::vector<ReadAhead::Job> opened;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    File& file = files[i];
    file.disk = diskFileOf(paths[i]);
    file.held = holds(paths[i], file.disk, file.found, file.known);
    if (!file.held && file.disk.codec != nullptr) {
      opened.push_back({&file.disk, file.known.racy ? &file.known.bytes : nullptr});
    }
  }
  std::optional<ReadAhead> ahead;
  if (opened.size() >= 2 && secondCore()) {
    ahead.emplace(std::move(opened));
  }
  documents.reserve(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    File& file = files[i];
    if (!file.held) {
      DiskRead read = ahead && file.disk.codec != nullptr
                          ? ahead->take()
                          : readDiskFile(file.disk, file.known.racy ? &file.known.bytes : nullptr);
      if (Outcome settled = settle(paths[i], file.disk, read, file.known, file.found); !settled) {
        return settled;
      }
    }
    documents.push_back(std::move(file.found.document));
  }
  return Outcome::success();
}

Outcome DocumentCache::take(const std::string& path, CachedDocument& found) {
  Outcome loaded = load(path, found);
  if (auto entry = entries_.find(path); entry != entries_.end()) {
    found = std::move(entry->second);
    entries_.erase(entry);
  }
  return loaded;
}

void DocumentCache::put(const std::string& path, CachedDocument entry) {
  if (entries_.size() >= maximumEntries && !entries_.contains(path)) {
    entries_.clear();
  }
  entries_[path] = std::move(entry);
}

void DocumentCache::putWritten(const std::string& path, std::shared_ptr<ProfileDocument> document, std::string bytes) {
  CachedDocument entry;
  // A file that cannot be examined is left out of the cache: the next read reads it afresh.
  if (currentStamp(diskFileOf(path).path, entry.stamp, entry.racy).ok()) {
    entry.document = std::move(document);
    if (entry.racy) {
      entry.racyBytes = std::move(bytes);
    }
    put(path, std::move(entry));
  } else {
    forget(path);
  }
}

void DocumentCache::forget(const std::string& path) {
  entries_.erase(path);
}

void DocumentCache::clear() {
  entries_.clear();
}

std::mutex& engineMutex() {
  static std::mutex mutex;
  return mutex;
}

DocumentCache& documentCache() {
  static DocumentCache cache;
  return cache;
}

}  // namespace profile::detail
