// The `palm` section: default fonts of the Palm platform and the two outside
// testers a built Palm OS program can be tried in (the Palm OS Emulator with
// session files, the Palm OS Simulator with ROM images), with the argument
// vectors they are started with.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/options/options_platform.h"

namespace gs {

// One file of a tester for one language (empty language: any language).
class TPalmItem : public TOptionsObject {
  GS_OBJECT(TPalmItem)
 public:
  TPalmItem() = default;
  TPalmItem(std::string file, WideString language) : Language(std::move(language)), File(std::move(file)) {}

  WideString GetTagName() const override { return u"item"; }
  TOptionsTagKind GetTagKind() const override { return okEmpty; }
  const TGsFieldTable* GetFieldTable() const override;

  // The display name of the entry's locale, "Default language" for none.
  WideString GetLanguageName() const;
  // The code of the first locale whose language name is the file's base
  // name ("German.psf" -> "de"), compared ignoring case; empty when none.
  static WideString LanguageFromFileName(const std::string& path);

  WideString Language;  // locale code
  std::string File;     // full path
};

// Settings of one tester.
class TPalmTester : public TOptionsObject {
 public:
  TPalmTester() = default;
  TPalmTester(const TPalmTester& other);
  TPalmTester& operator=(const TPalmTester&) = delete;

  TOptionsTagKind GetTagKind() const override { return items_.empty() ? okEmpty : okBlock; }
  const TGsFieldTable* GetFieldTable() const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;
  void WriteChildren(TGsXmlFile& xml) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // Starts the tester with the program; not waited for. False when the
  // tester could not be started.
  virtual bool Run(const std::string& programFile, const WideString& applicationName,
                   const WideString& languageCode) = 0;
  virtual void LocateDefaults() = 0;

  bool Exists() const { return !TPlatformOptions::IsFileMissing(Executable); }
  int Count() const { return static_cast<int>(items_.size()); }
  TPalmItem& GetItem(int index) const { return *items_.at(static_cast<size_t>(index)); }
  int IndexOfLanguage(const WideString& code) const;
  void AddFile(const std::string& file, const WideString& language);
  void AddItem(std::unique_ptr<TPalmItem> item);
  // The file for a language: exact code, else the last entry of the same
  // first two letters, else the last default entry; only existing files.
  std::string FindFileForLanguage(const WideString& code) const;

  std::string Executable;
  bool Close = true;

 protected:
  std::vector<std::unique_ptr<TPalmItem>> items_;
};

// Where the registry says the emulator's session files open (the
// DefaultIcon value of the psffile class); replaceable for tests.
using TPalmRegistryLookup = std::function<std::string()>;
void SetPalmEmulatorRegistryLookup(TPalmRegistryLookup lookup);

class TPalmEmulator : public TPalmTester {
  GS_OBJECT(TPalmEmulator)
 public:
  WideString GetTagName() const override { return u"emulator"; }
  bool Run(const std::string& programFile, const WideString& applicationName,
           const WideString& languageCode) override;
  // The arguments Run passes, for the program, application and language.
  std::vector<std::string> BuildArguments(const std::string& programFile, const WideString& applicationName,
                                          const WideString& languageCode) const;
  void LocateDefaults() override;
};

class TPalmSimulator : public TPalmTester {
  GS_OBJECT(TPalmSimulator)
 public:
  WideString GetTagName() const override { return u"simulator"; }
  bool Run(const std::string& programFile, const WideString& applicationName,
           const WideString& languageCode) override;
  std::vector<std::string> BuildArguments(const WideString& languageCode) const;
  void LocateDefaults() override;
};

class TPalmOptions : public TGuiOptions {
  GS_OBJECT(TPalmOptions)
 public:
  TPalmOptions() = default;
  TPalmOptions(const TPalmOptions& other) : TGuiOptions(other), Emulator(other.Emulator), Simulator(other.Simulator) {}

  WideString GetTagName() const override { return u"palm"; }
  TOptionsTagKind GetTagKind() const override;
  TFontPurpose GetFontPurpose() const override { return fpPalm; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteChildren(TGsXmlFile& xml) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void SetPlatformDefaults() override;
  bool HasTester() const { return Emulator.Exists() || Simulator.Exists(); }

  TPalmEmulator Emulator;
  TPalmSimulator Simulator;
  bool EmulatorChosen = true;  // not stored
};

}  // namespace gs
