// What the steps of gsbuild ask of the project model and of the import,
// export, exchange and translation subsystems. The runner decides what runs
// and prints its own step lines; a worker does the document's part of one
// step and reports through the global task. Every call may raise; the
// runner then releases the document and fails the run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/command_line.h"
#include "platform/exception.h"
#include "platform/resource_string.h"
#include "platform/text_types.h"

namespace gs {

// The project languages a run was asked for (-lang), as indexes into the
// project's languages, in the order given, each once. Empty: every language.
using TChosenLanguages = std::vector<int>;

// What the exchange step packs besides the project.
struct TExchangeFiles {
  bool SelfInstalling = false;  // the package file ends in ".exe"
  // Program files of a self-installing package, with their flag (1 for the
  // manual, 0 for the others); only files that exist.
  std::vector<std::pair<std::string, int>> ProgramFiles;
  // The files of the project's storage targets (-appfiles); only files that exist.
  std::vector<std::string> ApplicationFiles;
};

class IGsbuildWorkers {
 public:
  virtual ~IGsbuildWorkers() = default;

  // Creates the document and loads Settings.ProjectFile; raises when the file
  // is no project ("%s is not a valid Glossant project file or it is corrupted!").
  virtual void Load(const TGsbuildSettings& settings) = 0;
  // The index of the project language with this code or description; -1 when
  // the project has none.
  virtual int FindLanguage(const WideString& codeOrName) = 0;

  // Adds Settings.AddFile as a target: of Settings.TargetClass when set,
  // else of the class the target registry gives for the file.
  virtual void Add(const TGsbuildSettings& settings) = 0;
  // Scans every target.
  virtual void Scan(const TGsbuildSettings& settings) = 0;
  // Removes the unused rows without asking.
  virtual void RemoveUnused(const TGsbuildSettings& settings) = 0;

  // The translate modes, over the chosen languages (every project language
  // when none was chosen).
  virtual void TranslateDuplicates(const TGsbuildSettings& settings, const TChosenLanguages& languages) = 0;
  virtual int TranslationMemoryCount() = 0;
  // Opens the current memory (or the first of the list) and translates;
  // Settings.UseFirstMatch picks the first of several matches.
  virtual void TranslateWithMemory(const TGsbuildSettings& settings, const TChosenLanguages& languages) = 0;
  virtual int MachineTranslatorCount() = 0;
  virtual void TranslateWithMachine(const TGsbuildSettings& settings, const TChosenLanguages& languages) = 0;
  virtual void TranslateWithNative(const TGsbuildSettings& settings, const TChosenLanguages& languages) = 0;

  // Imports Settings.ImportFile (its kind from -type or the extension) with
  // the import options, the text options and the text columns.
  virtual void Import(const TGsbuildSettings& settings, const TChosenLanguages& languages) = 0;
  // Writes Settings.ExportFile as delimited text or as TMX, whole project,
  // filtered and sorted as the settings say.
  virtual void ExportText(const TGsbuildSettings& settings, const TChosenLanguages& languages) = 0;
  virtual void ExportTmx(const TGsbuildSettings& settings, const TChosenLanguages& languages) = 0;
  // The file names of the document's storage targets, in target order.
  virtual std::vector<std::string> StorageTargetFiles() = 0;
  // Writes the package Settings.ExchangeFile without a password.
  virtual void Exchange(const TGsbuildSettings& settings, const TChosenLanguages& languages,
                        const TExchangeFiles& files) = 0;

  virtual void BuildAll(const TGsbuildSettings& settings) = 0;
  virtual void BuildLanguage(const TGsbuildSettings& settings, int languageIndex) = 0;

  virtual bool IsModified() = 0;
  // Saves the document to its own file; raises when it cannot.
  virtual void Save() = 0;
  // Frees the document; called once at the end of every run that loaded,
  // also after an exception.
  virtual void Release() = 0;
};

// A step the workers in use do not carry out.
class EStepNotAvailable : public Exception {
 public:
  explicit EStepNotAvailable(const ResourceString& stepName);
};

// Workers without the project model: every step stops the run with "The %s
// step is not available yet". Workers derive from it and override the steps
// they carry out.
class TUnavailableWorkers : public IGsbuildWorkers {
 public:
  void Load(const TGsbuildSettings& settings) override;
  int FindLanguage(const WideString& codeOrName) override;
  void Add(const TGsbuildSettings& settings) override;
  void Scan(const TGsbuildSettings& settings) override;
  void RemoveUnused(const TGsbuildSettings& settings) override;
  void TranslateDuplicates(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  int TranslationMemoryCount() override;
  void TranslateWithMemory(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  int MachineTranslatorCount() override;
  void TranslateWithMachine(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  void TranslateWithNative(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  void Import(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  void ExportText(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  void ExportTmx(const TGsbuildSettings& settings, const TChosenLanguages& languages) override;
  std::vector<std::string> StorageTargetFiles() override;
  void Exchange(const TGsbuildSettings& settings, const TChosenLanguages& languages,
                const TExchangeFiles& files) override;
  void BuildAll(const TGsbuildSettings& settings) override;
  void BuildLanguage(const TGsbuildSettings& settings, int languageIndex) override;
  bool IsModified() override { return false; }
  void Save() override;
  void Release() override {}
};

}  // namespace gs
