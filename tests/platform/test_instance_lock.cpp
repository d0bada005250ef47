#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_folder.h"

using platform::InstanceLock;

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempFolder folder;
  InstanceLock first;
  InstanceLock second;
  ASSERT_EQ(first.acquire(folder.path()), InstanceLock::Result::Acquired);
  EXPECT_EQ(second.acquire(folder.path() + "/"), InstanceLock::Result::HeldByAnother);
  EXPECT_FALSE(second.held());
  first.release();
  EXPECT_EQ(second.acquire(folder.path()), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, AnotherProcessIsRefusedAndAKilledHolderLeavesNoStaleLock) {
  TempFolder folder;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock lock;
    char ok = lock.acquire(folder.path()) == InstanceLock::Result::Acquired ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  InstanceLock lock;
  EXPECT_EQ(lock.acquire(folder.path()), InstanceLock::Result::HeldByAnother);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(lock.acquire(folder.path()), InstanceLock::Result::Acquired);
  close(ready[0]);
  close(ready[1]);
}

TEST(InstanceLock, MissingFolderFails) {
  TempFolder folder;
  InstanceLock lock;
  EXPECT_EQ(lock.acquire(folder.file("absent")), InstanceLock::Result::Failed);
  EXPECT_FALSE(lock.held());
}
