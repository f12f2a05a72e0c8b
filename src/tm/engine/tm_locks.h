// The operation locks of a translation memory: one per row-object class and
// one global lock, system-wide and keyed by the memory. The global lock
// excludes every other holder; a class lock is taken only while no other
// holder has the global one.
#pragma once

#include <memory>
#include <string>

#include "platform/named_lock.h"

namespace gs {

inline constexpr const char* kGlobalDbLockName = "_GS_GLOBALDB_LOCK";
inline constexpr int kDatabaseBusyWaitMs = 10000;
// Held by a writer across the look-up and the insert of a pair, so that
// writers of other processes never add the same pair twice. Its wait is
// longer than the busy wait: every writer of a project save queues on it.
inline constexpr const char* kPairWriteLockName = "_GS_PAIRWRITE_LOCK";
inline constexpr int kPairWriteWaitMs = 60000;

using TTmLock = std::unique_ptr<TNamedLock>;

// True when another holder keeps the memory's global lock beyond the wait.
bool IsDatabaseBusy(const std::string& memoryKey, int waitMs = kDatabaseBusyWaitMs);
// The lock of the class (nullptr: the global lock), held until released or
// destroyed; TmException "DB is busy" when it cannot be had within the wait.
TTmLock CreateTmLock(const std::string& memoryKey, const char* className, int waitMs = kDatabaseBusyWaitMs);
void ReleaseTmLock(TTmLock& lock);

}  // namespace gs
