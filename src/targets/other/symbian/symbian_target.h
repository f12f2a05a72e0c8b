// The Symbian project target: a Symbian OS application described by its
// project file (.mmp). The project file gives the resource scripts, include
// folders, target name and UIDs; each script runs through the C
// preprocessor of the chosen SDK (started with an argument vector, never a
// shell) before its file node scans the preprocessed text or writes the
// localized copy, which the SDK's resource compiler then compiles. A build
// also writes skeleton installation-package and AIF sources.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/objects.h"
#include "project/targets/project_targets.h"
#include "platform/text_types.h"

namespace gs {

class TGsProjectLanguage;
class TSymbianSdk;

// The build tasks, one bit each in the project file's flag set.
enum TSymbianBuildTask : std::uint8_t { sbtCompile, sbtCopyRsc, sbtCreateAif, sbtCreatePkg };
using TSymbianBuildTasks = TGsSet<TSymbianBuildTask>;

class TSymbianTarget : public TProjectTarget {
  GS_OBJECT(TSymbianTarget)
 public:
  TSymbianTarget();
  ~TSymbianTarget() override;

  // "sdk" (read: the options' default SDK when absent), "define" and the
  // four tasks "compile", "copyrsc", "createaif", "createpkg" (written only
  // when off).
  const TGsFieldTable* GetFieldTable() const override;
  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  std::uint16_t GetFileCategories() const override { return 16; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  // The resource scripts the project lists.
  int GetLocalizedFileTypeCount() const override { return 1; }
  const TFileData* GetLocalizedFileType(int index) const override;
  AnsiString GetXliffDataType() const override { return "resources"; }
  WideString GetTaskCaption() const override;
  // The localized copies are written in the language's own encoding, which
  // the resource compiler reads (never the input's Unicode form).
  bool CurrentEncodingNamed() const override { return true; }
  bool Prepare(bool build, int& subSteps) override { return CountWork(build, subSteps); }
  void Process(bool build) override;
  void RunOriginal() override;
  void RunLocalized() override;

  // Reads the project file, preprocesses every script that is not
  // excluded into a temporary file and counts the work of Process.
  bool CountWork(bool build, int& count);

  // --- settings -----------------------------------------------------------
  const WideString& GetSdkName() const { return sdk_; }
  // A changed SDK also gives every per-language encoding outside the
  // target's families the default encoding of its language.
  void SetSdk(const WideString& name);
  // The SDK of the options named so (ignoring case); nullptr when none.
  TSymbianSdk* GetSdk() const;
  const WideString& GetDefine() const { return define_; }
  void SetDefine(const WideString& define);
  TSymbianBuildTasks GetBuildTasks() const { return tasks_; }
  void SetBuildTasks(TSymbianBuildTasks tasks);
  bool GetCompileTask() const { return tasks_.Has(sbtCompile); }

  // --- the project file ------------------------------------------------------
  // Read once: nothing happens once a UID or a script is known.
  void ReadMmp();
  const AnsiString& GetUid1() const { return uid1_; }
  const AnsiString& GetUid2() const { return uid2_; }
  const std::string& GetTargetName() const { return targetName_; }
  const std::string& GetTargetPath() const { return targetPath_; }
  // Absolute folders; kind 0 user, 1 system.
  const std::vector<std::pair<std::string, int>>& GetIncludeFolders() const { return includeFolders_; }
  const std::vector<std::string>& GetResourceFiles() const { return resourceFiles_; }
  // The project file's base name, and "<it> application".
  WideString GetApplicationName() const;
  WideString GetInstallationName() const;

  // --- languages ---------------------------------------------------------------
  // The "#ifdef" and "#elif defined" symbols of every script and the files
  // it includes (debug symbols left out), each once.
  void GetLanguageDefines(std::vector<WideString>& defines);
  // The locale a define like LANGUAGE_03 stands for (by its Symbian
  // language number); empty when it has no number or none matches.
  static AnsiString GetLanguageOfDefine(const WideString& define);
  // The Symbian language number of a language; 99 when it has none.
  static int SymbianNumberOf(const TGsProjectLanguage& language);

  // --- the SDK tools ------------------------------------------------------------
  // The preprocessed form of a script in a new temporary file (virtual so
  // a program without an SDK can stand in for the preprocessor).
  virtual std::string Preprocess(const std::string& script);
  // Compiles a localized copy (".rpp", or a script that is preprocessed
  // first) for the language (nullptr: none) and copies the result to the
  // language's extension; quiet writes no task lines.
  void CompileResource(const std::string& file, const TGsProjectLanguage* language, bool quiet);
  // The skeleton installation package and AIF source, beside the project
  // file; the names they were written to.
  std::string CreatePkg();
  std::string CreateAif();
  // Copies the compiled scripts into the emulator's application folder and
  // starts it (language nullptr: the original scripts, compiled first).
  void RunInEmulator(const TGsProjectLanguage* language);

 private:
  void AddIncludeFolders(const std::string& value, int kind, const TSymbianSdk* sdk);
  std::string ResolveSystemInclude(const std::string& field, const TSymbianSdk& sdk) const;
  // The include options of a tool run whose current folder is folder.
  std::vector<std::string> IncludeArguments(const std::string& folder) const;
  void CollectDefines(const std::string& file, std::vector<WideString>& defines,
                      std::vector<std::string>& visited, int depth);
  void RemovePreprocessedFiles();
  WideString TargetRowText(const WideString& name) const;

  TSymbianBuildTasks tasks_;
  AnsiString uid1_;
  AnsiString uid2_;
  std::string targetName_;
  std::string targetPath_;
  WideString sdk_;
  WideString define_;
  std::vector<std::pair<std::string, int>> includeFolders_;
  std::vector<std::string> resourceFiles_;
  std::vector<std::string> preprocessedFiles_;
};

// Enters the target, its node classes and the menu item class in their
// registries (idempotent); a program calls it at start-up.
void RegisterSymbianTarget();

}  // namespace gs
