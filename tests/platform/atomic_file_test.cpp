/*
 * Checks that a file is replaced as a whole or not at all. New content goes to a temporary file in
 * the target's own folder and is renamed over the target on commit, so a reader finds the old or
 * the new text. The tests make single steps fail, abandon writes and kill writer processes, then
 * look at the target's content and count the folder's entries to find leftovers. The path helpers
 * that split and join folder and file names are tested at the end.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, which makes the number of entries exact and keeps sweeps for
// stale files away from other tests.
class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("atomic-file-");
    target_ = (dir_ / "data.txt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Reads byte for byte; a missing target reads as an empty string.
  std::string Read() {
    std::ifstream in(target_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Counts everything in the folder, hidden names too, so a forgotten temporary file shows as one
  // entry too many.
  size_t Entries() { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  fs::path dir_;
  std::string target_;
};

TEST_F(AtomicFileTest, CommitReplacesAndKeepsTheMode) {
  // The unnamed stream is destroyed at the end of the statement, so the text is on file before the
  // next line runs.
  std::ofstream(target_) << "old";
  ::chmod(target_.c_str(), 0640);
  EXPECT_EQ(WriteFileAtomically(target_, "new"), 0);
  EXPECT_EQ(Read(), "new");
  struct stat st {};
  ::stat(target_.c_str(), &st);
  // The mask strips the file type bits, leaving the permissions. A rename puts a new file in
  // place, so the old mode has to be carried over to it.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), 1u);
  // A mode given by the caller wins over the target's present 0640.
  EXPECT_EQ(WriteFileAtomically(target_, "private", 0600), 0);
  ::stat(target_.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, AnUncommittedOrFailedWriteLeavesTheTargetAndNoTemporaryFile) {
  std::ofstream(target_) << "old";
  {
    // Leaving the block without Commit destroys the object, which must remove the temporary file
    // and leave the target as it was.
    TAtomicFile file(target_);
    ASSERT_TRUE(file.Ok());
    EXPECT_TRUE(file.Write("half"));
    EXPECT_TRUE(fs::exists(file.TempName()));
  }
  EXPECT_EQ(Read(), "old");
  EXPECT_EQ(Entries(), 1u);
  // A folder where the target should be: the rename fails.
  std::string folderTarget = (dir_ / "sub").string();
  // A file can't be renamed over a directory, so the write fails at its last step.
  fs::create_directories(dir_ / "sub" / "x");
  EXPECT_NE(WriteFileAtomically(folderTarget, "x"), 0);
  // Only data.txt and sub remain.
  EXPECT_EQ(Entries(), 2u);
  // A missing folder: nothing can be created.
  TAtomicFile missing((dir_ / "nope" / "f").string());
  // The constructor reports failure through Ok, and later calls on such an object return false.
  EXPECT_FALSE(missing.Ok());
  EXPECT_FALSE(missing.Write("x"));
  EXPECT_FALSE(missing.Commit());
}

TEST_F(AtomicFileTest, AFailureAtEachStepLeavesTheOldOrTheNewFileAndNoTemporaryFile) {
  struct Case {
    TSafeWriteStep step;
    int error;
    const char* expected;  // the target's content afterwards
  };
  const Case cases[] = {
      {swsCreate, EACCES, "old"}, {swsWrite, ENOSPC, "old"}, {swsSync, EIO, "old"},
      {swsRename, EXDEV, "old"},  {swsClose, EIO, "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    // The content is reset for each case, as the swsClose case leaves "new" behind.
    std::ofstream(target_, std::ios::trunc) << "old";
    // The hook returns an errno value for the step under test and 0, meaning no fault, for the
    // others. In the swsClose case the rename has already happened, so an error is reported
    // although the target holds the new text.
    SetSafeWriteFault([&c](TSafeWriteStep step, const std::string&) { return step == c.step ? c.error : 0; });
    TSafeWriteStep failed = swsNone;
    EXPECT_EQ(WriteFileAtomically(target_, "new", TAtomicFile::kKeepMode, &failed), c.error);
    // The hook outlives the call and holds a reference to c, so it is taken out before the next
    // case.
    SetSafeWriteFault(nullptr);
    EXPECT_EQ(failed, c.step);
    EXPECT_EQ(Read(), c.expected);
    EXPECT_EQ(Entries(), 1u);
  }
}

TEST_F(AtomicFileTest, AReadOnlyTargetIsRefusedUnlessAllowed) {
  std::ofstream(target_) << "old";
  ::chmod(target_.c_str(), 0444);
  TSafeWriteStep failed = swsNone;
  // Renaming needs write permission on the folder and not on the file, so the system wouldn't stop
  // this. The refusal comes from the class's own check, reported as swsReadOnly.
  EXPECT_EQ(WriteFileAtomically(target_, "new", TAtomicFile::kKeepMode, &failed), EACCES);
  EXPECT_EQ(failed, swsReadOnly);
  EXPECT_EQ(Read(), "old");
  EXPECT_EQ(Entries(), 1u);
  TAtomicFile file(target_);
  // Permission has to be given before the write starts.
  file.AllowReadOnly();
  EXPECT_TRUE(file.Write("new") && file.Commit());
  EXPECT_EQ(Read(), "new");
}

TEST_F(AtomicFileTest, TheTemporaryFileIsRecognisableAndNotInherited) {
  TAtomicFile file(target_);
  ASSERT_TRUE(file.Ok());
  // The same folder means the same file system, without which the rename would fail with EXDEV.
  EXPECT_EQ(PathFolder(file.TempName()), dir_.string());
  EXPECT_TRUE(IsSafeWriteTempName(PathName(file.TempName()))) << file.TempName();
  // With this flag a program started meanwhile doesn't inherit the open descriptor.
  EXPECT_TRUE(::fcntl(file.Descriptor(), F_GETFD) & FD_CLOEXEC);
  // Each name misses part of the pattern: the suffix, the leading dot, the base name between dot
  // and suffix, or the full six characters at the end.
  for (const char* name : {"data.txt", ".data.txt", "data.txt.gstmp-abcdef", ".gstmp-abcdef", ".a.gstmp-abc"})
    EXPECT_FALSE(IsSafeWriteTempName(name)) << name;
  EXPECT_TRUE(IsSafeWriteTempName(".data.txt.gstmp-Ab12Cd"));
}

TEST_F(AtomicFileTest, StaleTemporaryFilesOfKilledWritersAreRemovedAndLiveOnesKept) {
  std::ofstream(target_) << "old";
  // A writer still at work (made first: a process's first write into a
  // folder sweeps it itself).
  TAtomicFile live(target_);
  ASSERT_TRUE(live.Ok());
  // A writer killed in the middle of its write.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // SIGKILL can't be caught and runs no destructors, so the child's temporary file stays behind.
  if (child == 0) {
    TAtomicFile file(target_);
    file.Write("half of it");
    ::raise(SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  // Waiting makes sure the child is gone, and with it whatever it held on the file, before the
  // folder is swept.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The target, the live writer's file and the dead writer's file.
  ASSERT_EQ(Entries(), 3u);
  // A file of another kind.
  std::ofstream((dir_ / "notes.gstmp").string()) << "mine";
  // Only the dead writer's file goes. The target, the live file and notes.gstmp, whose name
  // doesn't fit the pattern, make up the three that stay.
  EXPECT_EQ(RemoveStaleTempFiles(dir_.string()), 1);
  EXPECT_EQ(Entries(), 3u);
  EXPECT_TRUE(fs::exists(live.TempName()));
  EXPECT_TRUE(live.Write("new") && live.Commit());
  EXPECT_EQ(Read(), "new");
  EXPECT_EQ(RemoveStaleTempFiles(dir_.string()), 0);
}

// A killed writer's temporary file goes at this process's first write into
// its folder, whatever file that write is for; a live writer's stays.
TEST_F(AtomicFileTest, FirstWriteIntoAFolderRemovesStaleTemporaryFiles) {
  // A writer of another process still at work: its lock is its own.
  int held[2];
  // The pipe lets the parent wait until the child has really made its temporary file; without it
  // the folder could be swept too early to prove anything.
  ASSERT_EQ(::pipe(held), 0);
  const pid_t live = ::fork();
  ASSERT_GE(live, 0);
  if (live == 0) {
    ::close(held[0]);
    TAtomicFile file((dir_ / "live.txt").string());
    char ready = 1;
    (void)!::write(held[1], &ready, 1);
    ::pause();
    ::_exit(0);
  }
  ::close(held[1]);
  char ready = 0;
  // Blocks until the child's byte arrives.
  ASSERT_EQ(::read(held[0], &ready, 1), 1);
  // A writer killed right after it made its temporary file.
  const pid_t killed = ::fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    TAtomicFile file(target_);
    ::raise(SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Two temporary files and no target: this process has not yet written into the folder, so
  // nothing has been swept.
  ASSERT_EQ(Entries(), 2u);

  ASSERT_EQ(WriteFileAtomically((dir_ / "other.txt").string(), "x"), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  // A directory is listed in no fixed order; after sorting, the name with the leading dot comes
  // first.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].rfind(".live.txt.gstmp-", 0), 0u) << names[0];
  EXPECT_EQ(names[1], "other.txt");
  ::kill(live, SIGKILL);
  ::waitpid(live, &status, 0);
  ::close(held[0]);
}

// The plain functions split at the slash only, while the AnySeparator ones also take a backslash.
// For "a/b\c" that gives folder "a" and name "b\c" against folder "a/b" and name "c".
TEST(PathsTest, FoldersNamesAndJoins) {
  struct Case {
    const char* path;
    const char* folder;
    const char* folderAny;
    const char* name;
  };
  const Case cases[] = {
      {"a/b/c.txt", "a/b", "a/b", "c.txt"}, {"/c", "/", "/", "c"},         {"c", "", "", "c"},
      {"a\\b/c", "a\\b", "a\\b", "c"},      {"a/b\\c", "a", "a/b", "b\\c"}, {"a/", "a", "a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathFolder(c.path), c.folder);
    EXPECT_EQ(PathFolderAnySeparator(c.path), c.folderAny);
    EXPECT_EQ(PathName(c.path), c.name);
  }
  EXPECT_EQ(PathNameAnySeparator("a/b\\c"), "c");
  EXPECT_EQ(PathFolderOrCurrent("c"), ".");
  // An empty folder must not turn a relative name into an absolute one, and a folder that already
  // ends in a slash gets no second one.
  EXPECT_EQ(JoinPath("", "x"), "x");
  EXPECT_EQ(JoinPath("a", "x"), "a/x");
  EXPECT_EQ(JoinPath("/", "x"), "/x");
  EXPECT_EQ(JoinPath("a/", "x"), "a/x");
}

}  // namespace
}  // namespace gs
