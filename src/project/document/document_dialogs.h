// The dialogs the project document opens. Each is an interface looked up in
// the dialog registry; the programs register their own, tests scripted
// doubles, and without one a command that needs it reports that the dialog
// is not available.
#pragma once

#include <memory>
#include <string>

#include "platform/dialog_registry.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TLanguage;

// "Languages": the project languages in their order; the user adds,
// removes and reorders them.
class ILanguagesDialog {
 public:
  static constexpr const char* kDialogName = "TLanguagesDialog";
  virtual ~ILanguagesDialog() = default;
  // Filled with copies, in order, before Execute.
  virtual void AddLanguage(const TLanguage& language) = 0;
  // True on OK.
  virtual bool Execute() = 0;
  virtual int Count() const = 0;
  virtual const TLanguage& Get(int index) const = 0;
};

// "Project Options": the exclusion settings, the symbol characters, the
// translate-only flag and the summary.
class IDocumentDialog {
 public:
  static constexpr const char* kDialogName = "TDocumentDialog";
  virtual ~IDocumentDialog() = default;
  virtual void Load(const TDocument& document) = 0;
  virtual bool Execute() = 0;
  virtual void Store(TDocument& document) = 0;
};

// A modal information box with an optional Cancel button and its own OK
// caption; true for OK (the upgrade notice of old-format projects).
class IInformationDialog {
 public:
  static constexpr const char* kDialogName = "TInformationDialog";
  virtual ~IInformationDialog() = default;
  virtual bool Execute(const WideString& caption, const WideString& text, const std::string& helpTopic,
                       bool cancelButton, const WideString& okCaption) = 0;
};

}  // namespace gs
