/*
 * Connects target node class names to the dialog classes that edit their properties, so that the
 * dialog for a tree node can be picked by name at run time. Each RegisterNodeDialogOf call
 * supplies the dialog type as a template argument and the node's class name as text. Palm and Java
 * run dialogs are added last, through functions of their own.
 */
#include "editor/target_dialogs/target_dialogs_registration.h"

#include "editor/target_dialogs/custom_resource_dialogs.h"
#include "editor/target_dialogs/database_target_dialog.h"
#include "editor/target_dialogs/java_frames.h"
#include "editor/target_dialogs/java_target_dialog.h"
#include "editor/target_dialogs/net_binary_target_dialog.h"
#include "editor/target_dialogs/net_target_dialogs.h"
#include "editor/target_dialogs/palm_frames.h"
#include "editor/target_dialogs/palm_target_dialog.h"
#include "editor/target_dialogs/report_target_dialog.h"
#include "editor/target_dialogs/tag_target_dialogs.h"
#include "editor/target_dialogs/windows_target_dialogs.h"
#include "editor/target_dialogs/xml_target_dialog.h"

namespace gs {

// The compiler checks the dialog type but not the string, so a misspelt name still builds. As a
// rule the key is the dialog class name without its Dialog ending: TXmlTargetDialog goes under
// TXmlTarget.
void RegisterTargetDialogs() {
  RegisterNodeDialogOf<TDelphiBinaryTargetDialog>("TDelphiBinaryTarget");
  RegisterNodeDialogOf<TCBuilderBinaryTargetDialog>("TCBuilderBinaryTarget");
  RegisterNodeDialogOf<TWindowsResourceBinaryTargetDialog>("TWindowsResourceBinaryTarget");
  RegisterNodeDialogOf<TVisualBasicBinaryTargetDialog>("TVisualBasicBinaryTarget");
  RegisterNodeDialogOf<TWinRcTargetDialog>("TWinRcTarget");
  RegisterNodeDialogOf<TXmlTargetDialog>("TXmlTarget");
  RegisterNodeDialogOf<TSourceTargetDialog>("TSourceTarget");
  RegisterNodeDialogOf<TSymbianTargetDialog>("TSymbianTarget");
  RegisterNodeDialogOf<TStreamServeTargetDialog>("TStreamServeTarget");
  RegisterNodeDialogOf<TJavaBinaryTargetDialog>("TJavaBinaryTarget");
  RegisterNodeDialogOf<TPalmPRCTargetDialog>("TPalmPRCTarget");
  RegisterNodeDialogOf<TVisualStudioNetProjectTargetDialog>("TVisualStudioNetProjectTarget");
  RegisterNodeDialogOf<TBorlandNetProjectTargetDialog>("TBorlandNetProjectTarget");
  RegisterNodeDialogOf<TVisualStudioNetSolutionTargetDialog>("TVisualStudioNetSolutionTarget");
  RegisterNodeDialogOf<TBorlandNetProjectGroupTargetDialog>("TBorlandNetProjectGroupTarget");
  RegisterNodeDialogOf<TVisualStudioNetProjectFolderDialog>("TVisualStudioNetProjectFolder");
  RegisterNodeDialogOf<TBorlandNetProjectFolderDialog>("TBorlandNetProjectFolder");
  RegisterNodeDialogOf<TNetResourceTargetDialog>("TNetResourceTarget");
  RegisterNodeDialogOf<TNetBinaryTargetDialog>("TNetBinaryTarget");
  RegisterNodeDialogOf<TReportBuilderTargetDialog>("TReportBuilderTarget");
  RegisterNodeDialogOf<TDatabaseTargetDialog>("TDatabaseTarget");
  // The custom resource dialogs keep the names of the nodes' former
  // classes, and are found under the current ones too.
  RegisterNodeDialogOf<TWinCustomFolderDialog>("TWinCustomFolder");
  RegisterNodeDialogOf<TWinCustomNodeDialog>("TWinCustomNode");
  // The dialog classes of the two lines above are entered a second time here, so a change to
  // either class shows under both of its names.
  RegisterNodeDialogOf<TWinCustomFolderDialog>("TWinBinaryCustomFolder");
  RegisterNodeDialogOf<TWinCustomNodeDialog>("TWinBinaryCustomNode");
  // These two calls pass no names, so the keys of the run dialogs can't be found by searching this
  // function.
  RegisterPalmRunDialog();
  RegisterJavaRunDialogs();
}

}  // namespace gs
