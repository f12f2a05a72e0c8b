/*
 * Ties each dialog interface to the Qt class that implements it by storing a factory in the
 * registry. RegisterEditorDialogs has to run before one of these interfaces is requested there.
 */
#include "editor/dialogs/editor_dialogs.h"

#include <QApplication>

#include "editor/dialogs/exclusion_dialogs.h"
#include "editor/dialogs/select_translation_dialog.h"
#include "editor/dialogs/validate_dialog.h"
#include "editor/dialogs/value_dialogs.h"
#include "platform/dialog_registry.h"

namespace gs {

namespace {

// The window in front, so a dialog opened from a command stays above it.
QWidget* DialogParent() { return QApplication::activeWindow(); }

template <class I, class D>
void RegisterDialog() {
  Dialogs().Register<I>([]() -> std::unique_ptr<I> { return std::make_unique<D>(DialogParent()); });
}

}  // namespace

void RegisterEditorDialogs() {
  RegisterDialog<ICommentDialog, TCommentDialog>();
  RegisterDialog<IIntegerValueDialog, TIntegerValueDialog>();
  RegisterDialog<IExcludedContextsDialog, TExcludedContextsDialog>();
  RegisterDialog<IExcludedNativesDialog, TExcludedNativesDialog>();
  RegisterDialog<IExcludedValidationsDialog, TExcludedValidationsDialog>();
  RegisterDialog<IValidationOptionsDialog, TValidateDialog>();
  RegisterDialog<ISelectTranslationDialog, TSelectTranslationDialog>();
}

}  // namespace gs
