// The information box (a long text with OK, an optional Cancel and Help
// aimed at a help topic or a document file; the project model declares its
// interface) and the language selection dialog, as the model asks for them;
// their windows come with the user interface, which registers them in the
// dialog registry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/project_languages.h"
#include "platform/text_types.h"

namespace gs {

// The answers of ShowInformation: the values the toolkit's modal results
// OK and Cancel have (the toolkit declares those itself).
inline constexpr int kInformationOk = 1;
inline constexpr int kInformationCancel = 2;

// Shows the box when one is registered; without one (the console) the text
// goes to the user-interface services and the answer is OK.
int ShowInformation(const WideString& caption, const WideString& text, const std::string& helpName,
                    bool cancelVisible, const WideString& okCaption = WideString());

// Whether a help name opens a document (it has an extension) rather than a topic.
bool HelpNameIsDocument(const std::string& helpName);

class ISelectLanguageDialog {
 public:
  static constexpr const char* kDialogName = "SelectLanguageDialog";
  virtual ~ISelectLanguageDialog() = default;
  // Fills the tree with the given languages (all system languages when
  // none) and shows the dialog; true on OK.
  virtual bool Execute(const std::vector<const TGsProjectLanguage*>& offered) = 0;
  // The selected language; nullptr when none.
  virtual const TGsCulture* GetLanguage() const = 0;
};

// The selection dialog's list: languages without a language code are not
// offered.
class TSelectLanguage {
 public:
  void AddLanguage(const TGsProjectLanguage& language);
  const std::vector<const TGsProjectLanguage*>& Offered() const { return offered_; }
  // Runs the registered dialog; nullptr when it is cancelled or there is none.
  const TGsCulture* Execute();

 private:
  std::vector<const TGsProjectLanguage*> offered_;
  std::unique_ptr<ISelectLanguageDialog> dialog_;
};

}  // namespace gs
