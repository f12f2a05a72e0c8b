#include "console/program_classes.h"

#include "exchange/report_validation.h"
#include "project/source_target.h"
#include "project/typed_links.h"
#include "project/validation_rules.h"
#include "targets/windows/platform_binary_targets.h"

namespace gs {

void RegisterProgramClasses() {
  RegisterTypedLinks();
  RegisterSourceTarget();
  RegisterWindowsBinaryClasses();
  RegisterValidationRules();
  RegisterValidationReport();
}

}  // namespace gs
