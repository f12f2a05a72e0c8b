// The name and release of the running operating system, as the kernel
// reports them ("Linux", "6.1.0-18-amd64"); both empty when it does not.
#pragma once

#include <string>

namespace gs {

struct TOsRelease {
  std::string Name;
  std::string Release;
};
TOsRelease GetOsRelease();

}  // namespace gs
