// The dialogs and outside services behind the document's target, language,
// exclusion, report and print commands. Each dialog is an interface looked
// up in the dialog registry (the programs register their own, tests scripted
// doubles); the target templates of new projects and the opening of files
// with the desktop's viewer sit here too.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/targets/target_templates.h"

#include "project/targets/targets.h"
#include "platform/canvas.h"
#include "platform/dialog_registry.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TExcludedValidationList;
class TFieldList;
class TLanguage;
class TValidator;

// "Targets": works on a document of its own that holds the project's
// languages and copies of its targets (each with its edit key); the user
// adds, removes and edits targets there. New targets carry the edit key -1.
class ITargetsDialog {
 public:
  static constexpr const char* kDialogName = "TTargetsDialog";
  virtual ~ITargetsDialog() = default;
  virtual void Load(const TDocument& document) = 0;
  virtual bool Execute() = 0;
  // The dialog's own document; the caller may take its targets out.
  virtual TDocument& GetDocument() = 0;
};

// The new-project wizard run for new targets of an open project.
class IProjectWizard {
 public:
  static constexpr const char* kDialogName = "TProjectWizard";
  virtual ~IProjectWizard() = default;
  // The project's file name, for the wizard's own working document.
  virtual void SetFileName(const std::string& fileName) = 0;
  virtual void SetDocument(TDocument& document) = 0;
  // Filled with copies, in order, before Execute.
  virtual void AddLanguage(const TLanguage& language) = 0;
  virtual bool Execute() = 0;
  // The targets the wizard made, detached, in the order it made them.
  virtual std::vector<std::unique_ptr<TTarget>> TakeTargets() = 0;
};

// "Add Target": the registered target kinds; one is chosen.
class ISelectTargetDialog {
 public:
  static constexpr const char* kDialogName = "TSelectTargetDialog";
  virtual ~ISelectTargetDialog() = default;
  // The entry of that class is selected first (nil: none).
  virtual void Preselect(TTargetClass targetClass) = 0;
  virtual bool Execute() = 0;
  // The chosen kind; nil when none was chosen.
  virtual TTargetClass GetSelected() const = 0;
};

// "Excluded Contexts", "Excluded Natives" and "Excluded Validations": each
// shows the document's list and hands back the edited one.
class IExcludedContextsDialog {
 public:
  static constexpr const char* kDialogName = "TExcludedContextsDialog";
  virtual ~IExcludedContextsDialog() = default;
  virtual void Load(const TDocument& document) = 0;
  virtual bool Execute() = 0;
  virtual std::vector<WideString> GetContexts() const = 0;
};

class IExcludedNativesDialog {
 public:
  static constexpr const char* kDialogName = "TExcludedNativesDialog";
  virtual ~IExcludedNativesDialog() = default;
  virtual void Load(const TDocument& document) = 0;
  virtual bool Execute() = 0;
  virtual const TFieldList& GetNatives() const = 0;
};

class IExcludedValidationsDialog {
 public:
  static constexpr const char* kDialogName = "TExcludedValidationsDialog";
  virtual ~IExcludedValidationsDialog() = default;
  virtual void Load(const TDocument& document) = 0;
  virtual bool Execute() = 0;
  virtual const TExcludedValidationList& GetValidations() const = 0;
};

// "Language Properties": the project languages with one of them shown; OK
// writes the edited values into a language.
class ILanguageDialog {
 public:
  static constexpr const char* kDialogName = "TLanguageDialog";
  virtual ~ILanguageDialog() = default;
  // The font the dialog shows its texts in.
  virtual void SetFont(const WideString& name, double size) = 0;
  virtual void AddLanguage(const TLanguage& language) = 0;
  virtual void Select(const TLanguage& language) = 0;
  virtual bool Execute() = 0;
  virtual void Store(TLanguage& language) = 0;
};

// "Project Report": the report file and the option bits (bit 0 include the
// legend, bit 1 view the report after writing).
class IDocumentReportDialog {
 public:
  static constexpr const char* kDialogName = "TDocumentReportDialog";
  virtual ~IDocumentReportDialog() = default;
  virtual void SetFileName(const std::string& fileName) = 0;
  virtual bool Execute() = 0;
  virtual std::string GetFileName() const = 0;
  virtual int GetOptions() const = 0;
};

// Writes the project report of the dialog's options to a file and shows it
// when the options ask; the report unit above the project model sets it at
// start-up. Without one, Report offers nothing.
// The workers behind the import, export and exchange commands live above
// the project model; the program installs them at start-up.
struct TDocumentWorkerCommands {
  // languageIndex -1: every project language.
  std::function<bool(TDocument& document, int languageIndex)> Import;
  std::function<bool(TDocument& document)> Export;
  std::function<bool(TDocument& document)> Exchange;
};
// Only the commands given replace the installed ones.
void SetDocumentWorkerCommands(const TDocumentWorkerCommands& commands);
const TDocumentWorkerCommands& GetDocumentWorkerCommands();

// "Validation Options": shows the validator's settings; OK writes them back.
class IValidationOptionsDialog {
 public:
  static constexpr const char* kDialogName = "TValidationOptionsDialog";
  virtual ~IValidationOptionsDialog() = default;
  virtual bool Execute(TValidator& validator) = 0;
};

using TDocumentReportWriter = std::function<void(TDocument& document, int options, const std::string& fileName)>;
void SetDocumentReportWriter(TDocumentReportWriter writer);
const TDocumentReportWriter& GetDocumentReportWriter();

// The page printer (margins of 12.5 mm). PrintWithDialog shows the print
// dialog and, on OK, prints the document by calling OnPrint; the callback
// draws on Canvas inside PageRect and asks NewPage for each further page.
class IPagePrinter {
 public:
  static constexpr const char* kDialogName = "TMyPrinter";
  virtual ~IPagePrinter() = default;
  std::function<void(IPagePrinter&)> OnPrint;
  // False on Cancel.
  virtual bool PrintWithDialog() = 0;
  virtual TCanvas& Canvas() = 0;
  virtual TRect PageRect() const = 0;
  virtual void NewPage() = 0;
};

// A document view whose grid can print its rows implements this as well.
class IPrintableGrid {
 public:
  // The option the document prints the grid with.
  static constexpr int kDocumentPrintOptions = 3;
  virtual ~IPrintableGrid() = default;
  virtual void PrintRows(IPagePrinter& printer, int options) = 0;
};

// Opens a written file (a report, a localized output) in the desktop's
// viewer. Without a registered opener the desktop's handler is started.
class IFileOpener {
 public:
  static constexpr const char* kDialogName = "TFileOpener";
  virtual ~IFileOpener() = default;
  // False when no viewer could be started.
  virtual bool Open(const std::string& fileName) = 0;
};
bool OpenWithViewer(const std::string& fileName);

// The templates of the program options; nullptr without options.
TTemplates* GlobalTemplates();

}  // namespace gs
