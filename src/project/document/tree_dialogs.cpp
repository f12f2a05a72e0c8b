/*
 * Finds and registers node dialogs by name, with the dialog registry holding the factories under
 * the INodeDialog interface.
 */
#include "project/document/tree_dialogs.h"

namespace gs {

TNodeDialogClass FindNodeDialogClass(const std::string& name) {
  return TNodeDialogClass{name, Dialogs().Find<INodeDialog>(name)};
}

void RegisterNodeDialog(const std::string& name, TDialogFactory<INodeDialog> factory) {
  Dialogs().RegisterNamed<INodeDialog>(name, std::move(factory));
}

}  // namespace gs
