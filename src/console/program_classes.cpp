/*
 * Gathers the start-up registrations of the project, target, validation and translation memory
 * modules in one function, so that callers need not know the modules.
 */
#include "console/program_classes.h"

#include "exchange/import_upgrade.h"
#include "exchange/report_validation.h"
#include "project/source_target.h"
#include "project/typed_links.h"
#include "project/validation_rules.h"
#include "targets/database/database_target.h"
#include "targets/other/ini_target.h"
#include "targets/other/java_targets.h"
#include "targets/other/key_target.h"
#include "targets/other/symbian/symbian_target.h"
#include "targets/other/xliff_target.h"
#include "targets/other/xml_target.h"
#include "targets/windows/platform_binary_targets.h"
#include "tm/engine/default_memory.h"
#include "tm/engine/stemmers.h"

namespace gs {

// Each call runs unconditionally and in this order. There is no guard here, so a second call
// repeats them all. A module whose registration is not reached elsewhere needs its line here.
void RegisterProgramClasses() {
  RegisterTypedLinks();
  RegisterSourceTarget();
  RegisterWindowsBinaryClasses();
  RegisterXmlTarget();
  InstallProjectUpgrader();
  RegisterValidationRules();
  RegisterValidationReport();
  RegisterIniTarget();
  RegisterKeyTarget();
  RegisterJavaTargets();
  RegisterSymbianTarget();
  RegisterDatabaseTarget();
  RegisterXliffTarget();
  RegisterEngineTranslationMemories();
  RegisterLanguageStemmers();
}

}  // namespace gs
