/*
 * Connects the property dialogs to their lookups by handing over factories, so a dialog object is
 * built only when one is asked for. Node dialogs are keyed by class name, the others by the
 * interface they implement. Whatever one function adds, apart from the tree node classes, the
 * other must take out.
 */
#include "editor/properties/property_dialogs.h"

#include "editor/properties/check_tree.h"
#include "editor/properties/kind_dialogs.h"
#include "editor/properties/language_dialog.h"
#include "editor/properties/languages_frame.h"
#include "editor/properties/node_dialog.h"
#include "editor/properties/project_dialogs.h"
#include "editor/properties/target_dialog.h"
#include "platform/dialog_registry.h"

namespace gs {

void RegisterPropertyDialogs() {
  // The node classes of the check tree, once for the program's life.
  static const bool treeNodes = [] {
    // The static initializer runs on the first call only, so registering the dialogs again after
    // taking them out does not repeat these two class registrations.
    TGsObject::RegisterClass<TStandardTreeNode>();
    TGsObject::RegisterClass<TRootTreeNode>();
    return true;
  }();
  (void)treeNodes;
  RegisterNodeDialog("TCustomNodeDialog", [] { return std::unique_ptr<INodeDialog>(new TCustomNodeDialog()); });
  RegisterKindDialogs();
  TDialogRegistry& dialogs = Dialogs();
  dialogs.Register<IDocumentDialog>([] { return std::make_unique<TDocumentDialog>(); });
  dialogs.Register<ILanguageDialog>([] { return std::make_unique<TLanguageDialog>(); });
  dialogs.Register<ILanguagesDialog>([] { return std::make_unique<TLanguagesDialog>(); });
  dialogs.Register<ITargetsDialog>([] { return std::make_unique<TTargetsDialog>(); });
  dialogs.Register<ISelectTargetDialog>([] { return std::make_unique<TSelectTargetDialog>(); });
}

void UnregisterPropertyDialogs() {
  // Withdrawn by a null factory under the same name, so both strings must match.
  RegisterNodeDialog("TCustomNodeDialog", nullptr);
  UnregisterKindDialogs();
  TDialogRegistry& dialogs = Dialogs();
  dialogs.Unregister<IDocumentDialog>();
  dialogs.Unregister<ILanguageDialog>();
  dialogs.Unregister<ILanguagesDialog>();
  dialogs.Unregister<ITargetsDialog>();
  dialogs.Unregister<ISelectTargetDialog>();
}

}  // namespace gs
