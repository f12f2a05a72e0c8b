// The steps of gsbuild carried out on a project document: open, add, scan,
// remove unused rows, translate duplicates or with native values, import,
// export to text or TMX, pack a translator package, build, save, and
// translate from the configured translation memory or machine translators.
#pragma once

#include <memory>
#include <string>

#include "console/gsbuild_workers.h"
#include "foundation/project_languages.h"

namespace gs {

class TDocument;

class TDocumentWorkers : public TUnavailableWorkers {
 public:
  TDocumentWorkers();
  ~TDocumentWorkers() override;

  void Load(const TGsbuildSettings& settings) override;
  int FindLanguage(const WideString& codeOrName) override;
  void Add(const TGsbuildSettings& settings) override;
  void Scan(const TGsbuildSettings& settings) override;
  void RemoveUnused(const TGsbuildSettings& settings) override;
  void TranslateDuplicates(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  void TranslateWithNative(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  // The enabled translators of the options whose engine is installed; with
  // none the runner reports that no machine translator is defined.
  int MachineTranslatorCount() override;
  void TranslateWithMachine(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  // The program's memory list (GlobalTranslationMemories); none without it.
  int TranslationMemoryCount() override;
  // Opens the current memory (the first one when it cannot be opened; an
  // error there ends the run) without its map file, then translates every
  // project language from it.
  void TranslateWithMemory(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  void Import(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  void ExportText(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  void ExportTmx(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  std::vector<std::string> StorageTargetFiles() override;
  void Exchange(const TGsbuildSettings& settings, const TChosenLanguages& languages,
                const TExchangeFiles& files) override;
  void BuildAll(const TGsbuildSettings& settings) override;
  void BuildLanguage(const TGsbuildSettings& settings, int languageIndex) override;
  bool IsModified() override;
  void Save() override;
  void Release() override;

  // The open document; nullptr before Load and after Release.
  TDocument* Document() const { return document_.get(); }

 private:
  TDocument& Open() const;
  void ChosenLanguages(const TChosenLanguages& languages, TGsProjectLanguages& chosen) const;

  std::unique_ptr<TDocument> document_;
};

}  // namespace gs
