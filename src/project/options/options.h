// The program options: one object holding every settings section, read from
// the options file at start-up and written back when the editor ends. The
// file lives in $XDG_CONFIG_HOME/glossant/ (default ~/.config/glossant/),
// root element `options`. The console builder reads the editor's file and
// never writes it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/options/machine_translation.h"
#include "project/options/options_import.h"
#include "project/options/options_palm.h"
#include "project/options/options_platform.h"
#include "project/options/options_symbian.h"
#include "project/options/rad_options.h"
#include "project/options/translation_memory.h"
#include "project/targets/target_templates.h"

namespace gs {

enum TClearNewStringFlags { cnsfByCommand, cnsfOnScan };

class TSettingsOptions : public TOptionsObject {
  GS_OBJECT(TSettingsOptions)
 public:
  WideString GetTagName() const override { return u"settings"; }
  TOptionsTagKind GetTagKind() const override { return Directories.empty() ? okEmpty : okBlock; }
  const TGsFieldTable* GetFieldTable() const override;
  void SetDefaults() override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteChildren(TGsXmlFile& xml) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  std::string GetLastDirectory() const { return Directories.empty() ? std::string() : Directories.front(); }
  std::string GetStartDirectory() const { return LastPicked.empty() ? GetLastDirectory() : LastPicked; }
  void SetDirectories(const std::vector<std::string>& list) { Directories = list; }

  static constexpr int kMaxDirectoriesWritten = 40;

  bool Hint = true;
  bool LiveLog = true;
  bool PopupLogMessages = true;
  bool ShowLog = true;
  bool ShowTips = true;
  int TipIndex = -1;
  bool UseBackup = true;
  bool AutoBuild = true;
  bool AutoRescan = true;
  bool AutoSave = true;
  bool AutoClearComment = false;
  bool AutoClearNewStatus = false;
  bool AutoClearChangedStatus = false;
  bool AutoTranslateDuplicates = true;
  bool AutoModifyStatus = true;
  bool AutoSelectStatus = false;
  bool AutoLoadStatus = false;
  int ModifyStatus = 3;      // tsTranslated
  int SelectStatus = 0;      // tsNotReady
  int LoadStatus = 0;        // tsNotReady
  int ImportStatus = 2;      // tsAutoTranslated
  WideString DocumentStyleSheet;
  WideString ReportStyleSheet;
  TClearNewStringFlags ClearNewStringsFlags = cnsfByCommand;
  std::vector<std::string> Directories;  // most recent first
  std::string LastPicked;                // not stored
};

class TProjectsOptions : public TOptionsObject {
  GS_OBJECT(TProjectsOptions)
 public:
  WideString GetTagName() const override { return u"projects"; }
  TOptionsTagKind GetTagKind() const override { return Recent.empty() ? okEmpty : okBlock; }
  const TGsFieldTable* GetFieldTable() const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteChildren(TGsXmlFile& xml) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  int Count() const { return static_cast<int>(Recent.size()); }
  const std::string& GetProject(int index) const { return Recent.at(static_cast<size_t>(index)); }
  void AddRecent(const std::string& path);
  void RemoveRecent(const std::string& path);

  bool Restore = false;
  bool Active = false;
  std::vector<std::string> Recent;  // most recent first
  int Maximum = 16;                 // not stored
};

class TLanguagesOptions : public TOptionsObject {
  GS_OBJECT(TLanguagesOptions)
 public:
  WideString GetTagName() const override { return u"languages"; }
  TOptionsTagKind GetTagKind() const override { return Languages.empty() ? okEmpty : okBlock; }
  const TGsFieldTable* GetFieldTable() const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteChildren(TGsXmlFile& xml) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  int Count() const { return static_cast<int>(Languages.size()); }
  const WideString& GetLanguage(int index) const { return Languages.at(static_cast<size_t>(index)); }
  void AddLanguage(const WideString& code) { Languages.push_back(code); }
  void ClearLanguages() { Languages.clear(); }

  WideString Native;  // locale code
  bool DetectNative = false;
  WideString Ui;      // locale code
  std::vector<WideString> Languages;
};

// A memory of the options file whose storage engine this program cannot
// open: its `item` element is kept as it was read and written back
// unchanged, its name and language come from that element, and opening it
// fails with a message naming it.
class TStoredTranslationMemory : public TTranslationMemory {
 public:
  explicit TStoredTranslationMemory(const TGsXmlTag& element);
  const TKeptElement& Element() const { return element_; }
  void WriteItem(TGsXmlFile& xml) const override { element_.Write(xml); }

  bool IsOpen() const override { return false; }
  void Open(bool createIfMissing, bool prompt) override;
  void Close() override {}

 protected:
  void EngineTranslate(const WideString&, const AnsiString&, const AnsiString&, const TMatchHandler&) override {}
  bool EngineAddTranslation(const WideString&, const AnsiString&, const WideString&, const AnsiString&, TTmStatus,
                            const WideString&) override {
    return false;
  }

 private:
  TKeptElement element_;
};

// The `tms` section: the settings of the memory list as its attributes, then
// one `item` element per memory in list order (each memory writes its own);
// children other than `item` are kept and follow the items.
class TTranslationMemoriesOptions : public TOptionsObject {
  GS_OBJECT(TTranslationMemoriesOptions)
 public:
  WideString GetTagName() const override { return u"tms"; }
  TOptionsTagKind GetTagKind() const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override { List.WriteSettings(attributes); }
  void WriteChildren(TGsXmlFile& xml) const override;
  // Replaces the list's memories by those of the element, then reads the
  // settings (so the default index is checked against the memories read).
  void ReadFromTag(TGsXmlTag& tag) override;

  TTranslationMemories List;

 private:
  std::vector<TKeptElement> others_;
};

// The sections whose classes live in libraries above this one (the Java
// run settings): such a library registers a factory under the section's tag
// name before the options are created. A section without a registered class
// is kept as the file had it (TKeptSection).
using TOptionsSectionFactory = std::function<std::unique_ptr<TOptionsObject>()>;
// "Options section %s has already been registered" for a second
// registration of a name.
void RegisterOptionsSection(const std::string& tagName, TOptionsSectionFactory factory);
// The registered section of the name, else a kept section of that name.
std::unique_ptr<TOptionsObject> CreateOptionsSection(const std::string& tagName);

// Which program the options belong to: the editor reads and writes its
// file; the console builder only reads the editor's.
enum TOptionsMode { omEditor, omConsole };

class TOptions : public TOptionsObject {
 public:
  explicit TOptions(TOptionsMode mode = omEditor);
  ~TOptions() override;
  TOptions(const TOptions&) = delete;
  TOptions& operator=(const TOptions&) = delete;

  const char* ClassName() const override { return "TOptions"; }
  WideString GetTagName() const override { return u"options"; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& xml) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  static WideString GetVersion();
  // The component-mapping section of a form platform: 1 VCL, 2 .NET, 3 Visual
  // Basic, 4 Windows, 5 XLIFF (the top bit ignored); nullptr otherwise.
  TRadOptions* GetRadOptions(int platform);
  void SetPlatformDefaults();

  // Reads the file; a missing or non-XML file or another root leaves the
  // values as they are.
  void Load();
  // Writes the file through a temporary file. False when the file could not
  // be replaced (OnError has been told); never writes in console mode.
  bool Save();
  TOptionsMode Mode() const { return mode_; }

  std::string FileName;
  // The folder that becomes the only recent directory when a file read
  // leaves none; the program's folder unless set.
  std::string ProgramFolder;
  // Shows the message of a failed save ("Saving the file ... failed!").
  std::function<void(const WideString&)> OnError;

  TImportOptions Import;
  TTranslationMemoriesOptions TranslationMemories;
  TMachineTranslators MachineTranslators;
  TSettingsOptions Settings;
  TDatabaseOptions Database;
  TKeptSection Environment{u"environment"};
  TProjectsOptions Projects;
  TLanguagesOptions Languages;
  TNetOptions Net;
  TVbOptions Vb;
  TVclOptions Vcl;
  TWindowsOptions Windows;
  // The registered XLIFF mapping options (a TRadOptions), else kept as read.
  std::unique_ptr<TOptionsObject> Xliff;
  // The registered Java run settings (TJavaOptions), else kept as read.
  std::unique_ptr<TOptionsObject> Java;
  TPalmOptions Palm;
  TSymbianOptions Symbian;
  TMobileVbOptions MobileVb;
  // Not part of the file.
  TTemplates Templates;

 private:
  TOptionsMode mode_;
};

// The three numbers of a version text ("6.2.17"); 0 for a missing or
// non-numeric part.
struct TVersionNumbers {
  int major = 0, minor = 0, build = 0;
};
TVersionNumbers ParseVersion(const WideString& text);

// The folder of the configuration files: $XDG_CONFIG_HOME/glossant, else
// ~/.config/glossant.
std::string ConfigurationFolder();
// The options file of a program ("glossant" -> .../glossant/glossant.gso).
// When that file does not exist but one lies in the fallback folder (the
// program folder), that one is read.
std::string OptionsFileName(const std::string& programName, const std::string& fallbackFolder = std::string());

// Creates the options of a program the way start-up does: file name,
// platform defaults, then the file.
std::unique_ptr<TOptions> CreateProgramOptions(TOptionsMode mode, const std::string& fileName);

// The process-wide options, set by the program's start-up (nullptr before).
TOptions* GlobalOptions();
void SetGlobalOptions(TOptions* options);

}  // namespace gs
