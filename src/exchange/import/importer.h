// The importer: brings translations from outside into the open project or
// into a translation memory. A source is read by an import kind into
// imported entries (or, for a project file, loaded as a second document),
// then merged into the rows by context, by native value or both under the
// import options; a localized file of an ordinary kind is scanned as if it
// were untranslated and matched to the project's rows by context.
#pragma once

#include <memory>

#include "exchange/import/import_workers.h"
#include "project/options/options_import.h"

namespace gs {

class TDocument;
class TNode;
class TTarget;
class TTranslationMemory;
class TImportLanguages;

// The wizard that collects what an import needs: the source, its settings,
// its languages and the merge options. Registered by the user interface.
class IImportWizard {
 public:
  static constexpr const char* kDialogName = "TImportWizard";
  virtual ~IImportWizard() = default;
  virtual void SetMemory(TTranslationMemory& memory) = 0;
  // Every project language.
  virtual void SetDocument(TDocument& document) = 0;
  // One project language.
  virtual void SetDocumentLanguage(TDocument& document, int languageIndex) = 0;
  // The project has a .NET project, project group or binary target (the
  // namespace of a resource file can then be found in the file).
  virtual void SetHasNetTargets(bool hasNetTargets) = 0;
  // Modal; true for OK.
  virtual bool Execute() = 0;
  virtual void StoreOptions(TImportOptions& options) = 0;
  // A new source object of the chosen kind; the caller owns it.
  virtual std::unique_ptr<TTarget> CreateImportTarget() = 0;
  // The wizard keeps the languages.
  virtual TImportLanguages& BuildImportLanguages() = 0;
};

class TImporter : public TDocumentWorker {
 public:
  // 0 into a memory (no document), 1 every project language, 2 one language.
  static int ImportMode(const TDocument* document, int languageIndex);

  // Shows the import wizard and imports what it describes; false when it
  // was cancelled. Without a wizard (the console) there is nothing to run.
  bool Run() override;

  // Imports from a prepared source; the importer takes the target.
  void ImportTarget(std::unique_ptr<TTarget> target, TImportLanguages& languages, const TImportOptions& options);
  // The translations of one language from a localized file of an ordinary
  // kind; the importer takes the localized target.
  void ImportFromTarget(std::unique_ptr<TTarget> localized, TTarget& projectTarget, int languageIndex);

  // Merges imported entries into a document; the number of translations
  // written.
  static int Merge(TDocument& document, TImportDatas& datas, TImportLanguages& languages,
                   const TImportOptions& options);
  // Adds every translated pair of the document to the memory.
  static void ImportDocumentIntoMemory(TTranslationMemory& memory, TDocument& document);

  TTranslationMemory* Memory = nullptr;
  int LanguageIndex = -1;

 private:
  void MergeNodes(TNode& scanned, TNode& project, int languageIndex, const TImportOptions& options);
};

bool ImportIntoDocument(TDocument& document, int languageIndex);
bool ImportIntoMemory(TTranslationMemory& memory);
// The document's Import, ImportAll and Exchange commands run these workers;
// the export command is the editor's, which owns the export wizard.
void InstallDocumentWorkerCommands();

// A language code of an import source or of the command line as a locale
// code, whichever spelling it came in: "de-DE", "de_de" and "DE-de" are
// "de_DE"; a code with a script ("sr_RS.lat") stays as it is.
AnsiString NormalizeLanguageCode(const AnsiString& code);
// The index of the project language a source's code names: the language of
// the same code in either spelling, else the project's language of the same
// language and script without a region (a file's "de-DE" into a project's
// "de"), else the first one of the same language and script (a file's "de"
// into a project's "de_DE"); -1 when none.
int MatchProjectLanguage(const TDocument& document, const AnsiString& code);

}  // namespace gs
