#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("lock-");
    path_ = (dir_ / ".p.gpr.lock").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string path_;
};

TEST_F(FileLockTest, ASecondProcessWaitsThenFailsNamingTheHolderAndGetsItOnceReleased) {
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TFileLock lock;
    char c = lock.Acquire(path_, 0) == 0 ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
    n = ::read(go[0], &c, 1);
    lock.Release();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  TFileLock lock;
  std::string holder;
  EXPECT_EQ(lock.Acquire(path_, 150, &holder), ETIMEDOUT);
  EXPECT_FALSE(lock.Held());
  EXPECT_NE(holder.find("process " + std::to_string(child)), std::string::npos) << holder;
  ASSERT_EQ(::write(go[1], "x", 1), 1);
  EXPECT_EQ(lock.Acquire(path_, 10000, &holder), 0);
  EXPECT_TRUE(lock.Held());
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(fs::exists(path_));
  lock.Release();
  EXPECT_FALSE(fs::exists(path_));
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

TEST_F(FileLockTest, HoldersInOneProcessShareTheLock) {
  TFileLock a, b;
  ASSERT_EQ(a.Acquire(path_, 0), 0);
  ASSERT_EQ(b.Acquire(path_, 0), 0);
  a.Release();
  EXPECT_TRUE(fs::exists(path_));
  TFileLock moved(std::move(b));
  EXPECT_FALSE(b.Held());
  moved.Release();
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(FileLockTest, ALockFileThatCannotBeMadeGivesTheSystemsReason) {
  TFileLock lock;
  EXPECT_EQ(lock.Acquire((dir_ / "none" / "x.lock").string(), 0), ENOENT);
  EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace gs
