/*
 * Takes a memory's named locks, reporting a timed-out wait or a platform error as TmException.
 */
#include "tm/engine/tm_locks.h"

#include "foundation/tm_types.h"
#include "tm/engine/tm_common_strings.h"

namespace gs {

bool IsDatabaseBusy(const std::string& memoryKey, int waitMs) {
  TNamedLock global(memoryKey, kGlobalDbLockName);
  // The probe's own hold ends on return, so false says only that the lock was free a moment ago.
  return !global.Acquire(waitMs);
}

TTmLock CreateTmLock(const std::string& memoryKey, const char* className, int waitMs) {
  try {
    // This wait and the next each get the full waitMs: with 10000, a class lock can take 20
    // seconds to fail.
    if (className && IsDatabaseBusy(memoryKey, waitMs)) throw TmException(STmDatabaseBusy);
    auto lock = std::make_unique<TNamedLock>(memoryKey, className ? className : kGlobalDbLockName);
    if (!lock->Acquire(waitMs)) throw TmException(STmDatabaseBusy);
    return lock;
  } catch (const TmException&) {
    throw;
  } catch (const ECancelException&) {
    // Passed on unchanged, so that a cancel does not reach the caller as a TmException.
    throw;
  } catch (const Exception& e) {
    throw TmException(e.Message());
  }
}

void ReleaseTmLock(TTmLock& lock) { lock.reset(); }

}  // namespace gs
