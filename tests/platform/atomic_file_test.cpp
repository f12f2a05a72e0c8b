#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace gs {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gs-atomic-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    target_ = (dir_ / "data.txt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Read() {
    std::ifstream in(target_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  size_t Entries() { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  fs::path dir_;
  std::string target_;
};

TEST_F(AtomicFileTest, CommitReplacesAndKeepsTheMode) {
  std::ofstream(target_) << "old";
  ::chmod(target_.c_str(), 0640);
  EXPECT_EQ(WriteFileAtomically(target_, "new"), 0);
  EXPECT_EQ(Read(), "new");
  struct stat st {};
  ::stat(target_.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), 1u);
  EXPECT_EQ(WriteFileAtomically(target_, "private", 0600), 0);
  ::stat(target_.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, AnUncommittedOrFailedWriteLeavesTheTargetAndNoTemporaryFile) {
  std::ofstream(target_) << "old";
  {
    TAtomicFile file(target_);
    ASSERT_TRUE(file.Ok());
    EXPECT_TRUE(file.Write("half"));
    EXPECT_TRUE(fs::exists(file.TempName()));
  }
  EXPECT_EQ(Read(), "old");
  EXPECT_EQ(Entries(), 1u);
  // A folder where the target should be: the rename fails.
  std::string folderTarget = (dir_ / "sub").string();
  fs::create_directories(dir_ / "sub" / "x");
  EXPECT_NE(WriteFileAtomically(folderTarget, "x"), 0);
  EXPECT_EQ(Entries(), 2u);
  // A missing folder: nothing can be created.
  TAtomicFile missing((dir_ / "nope" / "f").string());
  EXPECT_FALSE(missing.Ok());
  EXPECT_FALSE(missing.Write("x"));
  EXPECT_FALSE(missing.Commit());
}

}  // namespace
}  // namespace gs
