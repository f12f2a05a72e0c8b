#include "console/program_classes.h"

#include "project/source_target.h"
#include "project/typed_links.h"
#include "targets/windows/platform_binary_targets.h"
#include "targets/other/ini_target.h"
#include "targets/other/key_target.h"

namespace gs {

void RegisterProgramClasses() {
  RegisterTypedLinks();
  RegisterSourceTarget();
  RegisterWindowsBinaryClasses();
  RegisterIniTarget();
  RegisterKeyTarget();
}

}  // namespace gs
