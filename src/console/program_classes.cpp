#include "console/program_classes.h"

#include "project/source_target.h"
#include "project/typed_links.h"
#include "targets/windows/platform_binary_targets.h"
#include "targets/other/java_targets.h"

namespace gs {

void RegisterProgramClasses() {
  RegisterTypedLinks();
  RegisterSourceTarget();
  RegisterWindowsBinaryClasses();
  RegisterJavaTargets();
}

}  // namespace gs
