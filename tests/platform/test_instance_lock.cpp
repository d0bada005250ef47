/*
 * Checks the single-instance lock. A second holder, in the same process or in another one, is
 * refused with EWOULDBLOCK until the first releases the lock or dies. A missing folder fails with
 * the open error. A symbolic link at the lock path is refused with ELOOP and is not followed.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include "temp_folder.h"

using platform::InstanceLock;

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempFolder folder;
  InstanceLock first;
  InstanceLock second;
  ASSERT_TRUE(first.acquire(folder.file("lock")));
  // The same file under another spelling is the same lock.
  EXPECT_EQ(second.acquire(folder.path() + "//lock").error, EWOULDBLOCK);
  EXPECT_FALSE(second.held());
  first.release();
  EXPECT_TRUE(second.acquire(folder.file("lock")));
}

TEST(InstanceLock, AnotherProcessIsRefusedAndAKilledHolderLeavesNoStaleLock) {
  TempFolder folder;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The child takes the lock, reports the result through the pipe, then pauses so the lock stays
  // held until the parent kills it.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock lock;
    char ok = lock.acquire(folder.file("lock")).ok() ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  InstanceLock lock;
  EXPECT_EQ(lock.acquire(folder.file("lock")).error, EWOULDBLOCK);
  // SIGKILL gives the child no chance to release. The lock being free again after waitpid shows
  // that it ends with its holder's process.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(lock.acquire(folder.file("lock")));
  close(ready[0]);
  close(ready[1]);
}

TEST(InstanceLock, MissingFolderFails) {
  TempFolder folder;
  InstanceLock lock;
  const Outcome acquired = lock.acquire(folder.file("absent/lock"));
  EXPECT_EQ(acquired.error, ENOENT);
  EXPECT_EQ(acquired.what, "open " + folder.file("absent/lock"));
  EXPECT_FALSE(lock.held());
}

TEST(InstanceLock, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  TempFolder folder;
  TempFolder elsewhere;
  const std::string target = elsewhere.file("victim");
  ASSERT_EQ(::symlink(target.c_str(), folder.file("lock").c_str()), 0);
  platform::InstanceLock lock;
  EXPECT_EQ(lock.acquire(folder.file("lock")).error, ELOOP);
  EXPECT_EQ(::access(target.c_str(), F_OK), -1) << "no file is made where the link points";
}
