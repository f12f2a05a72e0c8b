/*
 * Calls the registration functions of the program's modules one after another: typed links,
 * targets, validation rules, reports, translators, translation memories and stemmers. Nothing is
 * returned or checked here, so the effect lies wholly in what those modules record.
 */
#include "exchange/program_classes.h"

#include "exchange/import/import_upgrade.h"
#include "exchange/import/importer.h"
#include "exchange/mt_personal_translator.h"
#include "exchange/reports/document_report.h"
#include "exchange/reports/report_validation.h"
#include "project/targets/source_target.h"
#include "project/model/typed_links.h"
#include "exchange/validation/validation_rules.h"
#include "targets/database/database_target.h"
#include "targets/other/text/ini_target.h"
#include "targets/other/java/java_targets.h"
#include "targets/other/palm/palm_target.h"
#include "targets/other/text/key_target.h"
#include "targets/other/text/streamserve_target.h"
#include "targets/other/symbian/symbian_target.h"
#include "targets/other/xml/xliff_target.h"
#include "targets/other/xml/xml_target.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "targets/windows/dotnet/net_targets.h"
#include "targets/windows/rc/rc_target.h"
#include "targets/windows/resources/platform_binary_targets.h"
#include "targets/windows/vb/vb_targets.h"
#include "targets/windows/vcl/vcl_binary_targets.h"
#include "tm/bridge/default_memory.h"
#include "tm/engine/stemmers.h"

namespace gs {

// No flag is kept here, so a second call runs every registration again, and each of them has to
// tolerate that.
void RegisterProgramClasses() {
  RegisterTypedLinks();
  RegisterSourceTarget();
  RegisterWindowsBinaryClasses();
  RegisterDotNetClasses();
  RegisterVisualBasicTargets();
  // The one registration that takes an argument: the test for old dictionary components is handed
  // in from outside the VCL targets.
  RegisterVclTargets(IsOldDictionaryComponent);
  RegisterWinRcTarget();
  RegisterXmlTarget();
  InstallProjectUpgrader();
  RegisterValidationRules();
  RegisterValidationReport();
  // Installs the callback that builds, saves and optionally shows a TDocumentReport.
  RegisterDocumentReport();
  InstallDocumentWorkerCommands();
  RegisterMachineTranslators();
  RegisterIniTarget();
  RegisterKeyTarget();
  RegisterStreamServeTarget();
  RegisterJavaTargets();
  RegisterSymbianTarget();
  RegisterDatabaseTarget();
  RegisterXliffTarget();
  RegisterPalmTarget();
  RegisterDotNetTargets();
  RegisterEngineTranslationMemories();
  RegisterLanguageStemmers();
}

}  // namespace gs
