#include "editor/exchange/exchange_windows.h"

#include <QApplication>

#include "editor/exchange/exchange_wizard.h"
#include "editor/exchange/export_wizard.h"
#include "editor/exchange/import_wizard.h"
#include "editor/exchange/information_dialogs.h"
#include "editor/exchange/login_dialogs.h"
#include "exchange/import/import_targets.h"
#include "platform/dialog_registry.h"
#include "project/document/document_commands.h"

namespace gs {

namespace {

// The window in front, so a dialog opened from a command stays above it.
QWidget* DialogParent() { return QApplication::activeWindow(); }

template <class I, class D>
void RegisterDialog() {
  Dialogs().Register<I>([]() -> std::unique_ptr<I> { return std::make_unique<D>(DialogParent()); });
}

}  // namespace

void RegisterExchangeWindows() {
  // The import kinds the wizard lists beside the target kinds.
  RegisterImportTargets();
  RegisterDialog<IGsPasswordDialog, TGsPasswordDialog>();
  RegisterDialog<IServiceLoginDialog, TGsPasswordDialog>();
  RegisterDialog<IGsConnectingDialog, TGsConnectingDialog>();
  RegisterDialog<IInformationDialog, TInformationDialog>();
  RegisterDialog<ISelectLanguageDialog, TSelectLanguageDialog>();
  RegisterDialog<IImportWizard, TImportWizard>();
  RegisterDialog<IExchangeWizard, TExchangeWizard>();
  TDocumentWorkerCommands commands;
  commands.Export = [](TDocument& document) { return RunExport(&document, nullptr, DialogParent()); };
  SetDocumentWorkerCommands(commands);
}

}  // namespace gs
