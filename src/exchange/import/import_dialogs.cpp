/*
 * Connects import code to dialogs looked up in the registry at call time. Without a registered
 * information dialog the text goes to the user interface and counts as accepted; without a
 * language dialog the selection yields null, the same as a cancel.
 */
#include "exchange/import/import_dialogs.h"

#include <filesystem>

#include "platform/dialog_registry.h"
#include "project/document/document_dialogs.h"
#include "platform/ui_services.h"

namespace gs {

bool HelpNameIsDocument(const std::string& helpName) {
  return !std::filesystem::path(helpName).extension().empty();
}

int ShowInformation(const WideString& caption, const WideString& text, const std::string& helpName,
                    bool cancelVisible, const WideString& okCaption) {
  std::unique_ptr<IInformationDialog> dialog = Dialogs().TryCreate<IInformationDialog>();
  if (!dialog) {
    UserInterface().ShowInformation(text);
    return kInformationOk;
  }
  return dialog->Execute(caption, text, helpName, cancelVisible, okCaption) ? kInformationOk : kInformationCancel;
}

void TSelectLanguage::AddLanguage(const TGsProjectLanguage& language) {
  // The address is stored, so the language must outlive this object's use of the list.
  if (!language.GetLanguageCode().empty()) offered_.push_back(&language);
}

const TGsCulture* TSelectLanguage::Execute() {
  dialog_ = Dialogs().TryCreate<ISelectLanguageDialog>();
  if (!dialog_ || !dialog_->Execute(offered_)) return nullptr;
  return dialog_->GetLanguage();
}

}  // namespace gs
