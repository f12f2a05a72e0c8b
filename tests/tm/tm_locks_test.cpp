// Locks and inserts across processes: children are forked and end with
// _exit, so they never run the test framework's own exit code.
#include "tm/engine/tm_locks.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/unicode.h"
#include "foundation/tm_types.h"
#include "tm/engine/tm_objects.h"
#include "tm/tm_test_schema.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

using Clock = std::chrono::steady_clock;

// The process ID and the clock's tick count keep parallel runs, and tests of one run, from meeting
// on the same lock.
std::string UniqueKey(const char* what) {
  return std::string(what) + "|" + std::to_string(getpid()) + "|" +
         std::to_string(Clock::now().time_since_epoch().count());
}

TEST(TmLocks, SecondProcessSeesGlobalLockBusyAndGetsItAfterTheHolderIsKilled) {
  const std::string key = UniqueKey("global");
  // The child sends one byte through this pipe once it holds the lock, so the parent never tests
  // the lock too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    try {
      TTmLock lock = CreateTmLock(key, nullptr);
      const char c = 'x';
      if (write(ready[1], &c, 1) != 1) _exit(3);
      // Keeps the lock until the parent kills the process; the handle is never released by code.
      for (;;) pause();
    } catch (...) {
      _exit(2);
    }
  }
  // With the parent's write end closed, a child that dies before writing makes the read below
  // return 0 instead of blocking for good.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);

  EXPECT_TRUE(IsDatabaseBusy(key, 300));
  if (auto e = testing_tools::ExpectThrows<TmException>([&] { CreateTmLock(key, nullptr, 300); }, "the global lock let a second holder through")) {
    EXPECT_STREQ(e->what(), "DB is busy");
  }
  // A class lock is not had while another holds the global one.
  EXPECT_THROW(CreateTmLock(key, "TTmSegmentObject", 300), TmException);

  // SIGKILL runs no destructor or handler, so the lock has to come free through the end of the
  // process itself.
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  const auto start = Clock::now();
  TTmLock mine = CreateTmLock(key, nullptr);
  EXPECT_TRUE(mine->Held());
  // The dead holder's lock must be had before the busy wait runs out.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kDatabaseBusyWaitMs));
  EXPECT_FALSE(IsDatabaseBusy(key, 0));  // the holder's own thread passes
}

TEST(TmLocks, HoldsNestInOneThreadAndExcludeOtherThreads) {
  const std::string key = UniqueKey("nest");
  TTmLock global = CreateTmLock(key, nullptr);
  TTmLock segment = CreateTmLock(key, "TTmSegmentObject");  // under the global lock
  TTmLock again = CreateTmLock(key, "TTmSegmentObject");
  // Starts as true, so the check below fails unless the thread really found the database busy.
  bool otherGot = true;
  // Asked from another thread because the holder's own thread passes its own lock.
  std::thread other([&] { otherGot = !IsDatabaseBusy(key, 100); });
  other.join();
  EXPECT_FALSE(otherGot);
  // Releasing also clears the handle. The two segment holds are still alive, yet the other thread
  // then finds the database free, as the global hold is gone.
  ReleaseTmLock(global);
  EXPECT_EQ(global, nullptr);
  std::thread after([&] { otherGot = !IsDatabaseBusy(key, 1000); });
  after.join();
  EXPECT_TRUE(otherGot);
}

TEST(TmLocks, LockFilesLiveInThePrivateRuntimeFolder) {
  const std::string folder = NamedLockFolder();
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Slashes, quotes and ".." in the key or the class name must not lead the file out of the lock
  // folder.
  TNamedLock lock("/some/tm folder/with ' odd \" chars", "../../escape");
  EXPECT_EQ(lock.FileName().rfind(folder + "/", 0), 0u);
  // The search starts behind the folder's own path, so only the part made from the key and class
  // is checked.
  EXPECT_EQ(lock.FileName().find("/..", folder.size()), std::string::npos);
}

TEST(TmConcurrentInserts, EightProcessesInsertDistinctSegments) {
  std::filesystem::path folder;
  {
    auto db = tm_test::MakeTestMemory(folder);
    ASSERT_NE(db, nullptr);
  }  // closed before forking: each child opens its own connection
  // Eight writers with 1000 rows each should leave 8000 rows.
  constexpr int kProcesses = 8, kRows = 1000;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failures = 0;
      try {
        TGsDatabase db(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
        db.Open();
        auto table = db.CreateTableDataSet("GSSEGMENT", false);
        table->Open();
        for (int i = 0; i < kRows; ++i) {
          try {
            // One transaction for each row makes the processes compete for the table over and over
            // instead of once.
            TGsTransactionPtr t = db.StartTransaction();
            auto segment = CreateTmObject<TTmSegmentObject>();
            segment->GeneratedId = true;  // the engine gives the ID inside the transaction
            // The language marks the process that wrote the row, which the count for each process
            // below relies on.
            segment->LangId = p;
            segment->Node = i;
            // The number differs for each row of the run: process 2, row 5 writes "text 2005".
            segment->SetData(u"text " + Utf8ToWide(std::to_string(p * kRows + i)));
            table->Append();
            segment->WriteRow(*table);
            table->Post();
            db.Commit(std::move(t));
          } catch (...) {
            // Counted and passed over, so one failed insert does not hide the rest.
            ++failures;
          }
        }
      } catch (...) {
        _exit(100);
      }
      // An exit status keeps only eight bits, so 256 failures would look like 0. The cap at 99
      // prevents that and leaves 100 for a child that could not open the database or table.
      _exit(failures > 99 ? 99 : failures);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so it fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed inserts in one process";
  }
  TGsDatabase db(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
  ASSERT_TRUE(db.Open());
  auto count = db.CreateQuery("SELECT COUNT(*), COUNT(DISTINCT ID), MIN(ID) FROM GSSEGMENT", true);
  count->Open();
  // As many distinct IDs as rows means no insert was lost and no ID was given twice; the smallest
  // must be at least 1.
  EXPECT_EQ(count->Field(0).AsInteger(), kProcesses * kRows);
  EXPECT_EQ(count->Field(1).AsInteger(), kProcesses * kRows);
  EXPECT_GE(count->Field(2).AsInteger(), 1);
  auto perProcess = db.CreateQuery("SELECT COUNT(*) FROM GSSEGMENT WHERE LANGID=:LANGID", true);
  // One query is reused with a new parameter value for each process, to show that no writer's rows
  // are short.
  for (int p = 0; p < kProcesses; ++p) {
    perProcess->ParamByName("LANGID").Value = TGsValue::Integer(p);
    perProcess->Open();
    EXPECT_EQ(perProcess->Field(0).AsInteger(), kRows) << p;
  }
}

}  // namespace
}  // namespace gs
