// A test double of the gsbuild workers: records every call in order and
// answers from what the test set up.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "console/gsbuild_workers.h"
#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs::testing {

// The overrides that do work funnel through two private helpers: Step keeps what it was given,
// then Call logs the name and may throw. A test sets the answers and failAt first, runs the code
// that drives the workers, and then compares calls with the order it expects. The two count
// queries and IsModified answer without being logged, so they never show up in calls.
class TRecordingWorkers : public IGsbuildWorkers {
 public:
  // Project languages by code; FindLanguage gives the index in this list.
  std::vector<std::string> languages{"de", "fr"};
  int memories = 0;
  int machineTranslators = 0;
  bool modified = false;
  std::vector<std::string> storageFiles;
  // A call with this name raises "<name> failed".
  std::string failAt;

  // An entry is the bare method name, except that FindLanguage and BuildLanguage append a language
  // code, as in "BuildLanguage fr". failAt has to equal the whole entry.
  std::vector<std::string> calls;
  // Step copies only LanguageCodes and ProjectFile into it; any other setting keeps its default
  // here.
  TGsbuildSettings lastSettings;  // of the last step that was given settings
  // Import, ExportText, ExportTmx and Exchange update it; the Translate steps do not pass their
  // languages on, so it keeps its earlier value through them.
  TChosenLanguages lastLanguages;
  TExchangeFiles lastExchange;

  void Load(const TGsbuildSettings& s) override { Step("Load", s); }
  int FindLanguage(const WideString& code) override {
    const std::string c = WideToUtf8(code);
    Call("FindLanguage " + c);
    // The match is exact: with the default list "fr" gives 1, while "FR" gives -1.
    for (std::size_t i = 0; i < languages.size(); ++i)
      if (languages[i] == c) return static_cast<int>(i);
    return -1;
  }
  void Add(const TGsbuildSettings& s) override { Step("Add", s); }
  void Scan(const TGsbuildSettings& s) override { Step("Scan", s); }
  void RemoveUnused(const TGsbuildSettings& s) override { Step("RemoveUnused", s); }
  void TranslateDuplicates(const TGsbuildSettings& s, const TChosenLanguages&) override {
    Step("TranslateDuplicates", s);
  }
  int TranslationMemoryCount() override { return memories; }
  void TranslateWithMemory(const TGsbuildSettings& s, const TChosenLanguages&) override {
    Step("TranslateWithMemory", s);
  }
  int MachineTranslatorCount() override { return machineTranslators; }
  void TranslateWithMachine(const TGsbuildSettings& s, const TChosenLanguages&) override {
    Step("TranslateWithMachine", s);
  }
  void TranslateWithNative(const TGsbuildSettings& s, const TChosenLanguages&) override {
    Step("TranslateWithNative", s);
  }
  void Import(const TGsbuildSettings& s, const TChosenLanguages& l) override { Step("Import", s, &l); }
  void ExportText(const TGsbuildSettings& s, const TChosenLanguages& l) override { Step("ExportText", s, &l); }
  void ExportTmx(const TGsbuildSettings& s, const TChosenLanguages& l) override { Step("ExportTmx", s, &l); }
  std::vector<std::string> StorageTargetFiles() override {
    Call("StorageTargetFiles");
    return storageFiles;
  }
  void Exchange(const TGsbuildSettings& s, const TChosenLanguages& l, const TExchangeFiles& f) override {
    // Stored before Step, so the files can still be inspected when failAt makes the exchange
    // throw.
    lastExchange = f;
    Step("Exchange", s, &l);
  }
  void BuildAll(const TGsbuildSettings& s) override { Step("BuildAll", s); }
  void BuildLanguage(const TGsbuildSettings& s, int index) override {
    // at() throws for an index outside the list, including the -1 of a failed lookup, and the call
    // is then not logged.
    Step("BuildLanguage " + languages.at(static_cast<std::size_t>(index)), s);
  }
  bool IsModified() override { return modified; }
  void Save() override { Call("Save"); }
  void Release() override { Call("Release"); }

 private:
  void Call(const std::string& name) {
    // Logged before the throw, so a failing step still appears in calls.
    calls.push_back(name);
    if (!failAt.empty() && name == failAt) throw Exception(Utf8ToWide(name + " failed"));
  }
  void Step(const std::string& name, const TGsbuildSettings& s, const TChosenLanguages* l = nullptr) {
    lastSettings.LanguageCodes = s.LanguageCodes;
    lastSettings.ProjectFile = s.ProjectFile;
    if (l) lastLanguages = *l;
    Call(name);
  }
};

}  // namespace gs::testing
