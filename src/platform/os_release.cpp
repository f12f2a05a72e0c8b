#include "platform/os_release.h"

#include <sys/utsname.h>

namespace gs {

TOsRelease GetOsRelease() {
  utsname u{};
  if (uname(&u) != 0) return {};
  return {u.sysname, u.release};
}

}  // namespace gs
