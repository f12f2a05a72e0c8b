// The target kinds of Java software: a Java archive (its bundles and
// pictures scanned from an unpacked copy, the localized archive packed
// again), resource bundles on disk (properties files and ListResourceBundle
// sources) and JBuilder projects whose bundles are found through the
// project file; with their nodes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/model/data_nodes.h"
#include "project/model/nodes.h"
#include "project/targets/project_targets.h"
#include "targets/other/java/properties_bundle.h"

namespace gs {

// The rows of one scanned file other than the target's own.
class TJavaNode : public TDataNode {
  GS_OBJECT(TJavaNode)
 public:
  // By the extension of its target's file.
  AnsiString GetXliffDataType() const override;
};

// The pictures of an archive, named by their paths inside it.
class TJavaImageNode : public TNode {
  GS_OBJECT(TJavaImageNode)
 public:
  TJavaImageNode();
  AnsiString GetXliffDataType() const override { return "image"; }
  void WriteXliff(TXliffFile&) const override {}
};

class TJarFolder : public TFolder {
  GS_OBJECT(TJarFolder)
 public:
  WideString GetFolderCaption() const override { return GetName(); }
  const TGsFieldTable* GetFieldTable() const override;
  std::string FileName;
};

enum TJavaKind : std::uint8_t { jkSe, jkMe };
extern const TGsTypeInfo JavaKindType;

class TJavaBinaryTarget : public TFileTarget {
  GS_OBJECT(TJavaBinaryTarget)
 public:
  TJavaBinaryTarget();
  ~TJavaBinaryTarget() override;

  void SetDefaults() override;
  const TGsFieldTable* GetFieldTable() const override;
  AnsiString GetXliffDataType() const override { return "jar"; }
  std::uint16_t GetFileCategories() const override { return 64; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  WideString GetKindName() const override;
  TGsEncodingFamilies GetEncodingFamilies() const override;
  TGsTestOptions GetPseudoCapabilities() const override { return TGsTestOptions::FromBits(1); }
  bool IsKeyBased() const override { return false; }
  bool IsMessageString(const WideString& text) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  int GetLocalizedFilePreset() const override { return 1; }
  bool Prepare(bool build, int& subSteps) override;
  // Scans (false) or builds (true) the archive.
  void Process(bool build) override;
  void RunOriginal() override;
  void RunLocalized() override;

  TJavaKind GetKind() const { return kind_; }
  void SetKind(TJavaKind kind);
  std::uint8_t GetCopyFlags() const { return copyFlags_; }
  void SetCopyFlags(std::uint8_t flags);
  const std::string& GetMainClass() const { return mainClass_; }
  void SetMainClass(const std::string& name);
  const std::string& GetParameters() const { return parameters_; }
  void SetParameters(const std::string& parameters);

  // Runs an archive with the J2ME or J2SE settings.
  void Run(const std::string& applicationName, const std::string& archive, const TGsProjectLanguage* language);

 private:
  void ProcessPicture(const std::string& path, const WideString& name, bool build);
  // The archive's own bundles of the project's languages beside a base
  // bundle give its rows their translations, where they have none.
  void ImportLocalizedBundles(TNode& node, const std::string& base);

  TJavaKind kind_ = jkSe;
  std::uint8_t copyFlags_ = 0;
  std::string mainClass_;
  std::string parameters_;
  // The paths unpacked by the current scan or build.
  std::vector<std::string> paths_;
};

class TJavaResourceTarget : public TBundleTarget {
  GS_OBJECT(TJavaResourceTarget)
 public:
  AnsiString GetXliffDataType() const override;
  std::uint16_t GetFileCategories() const override { return 64; }
  int GetFileTypeCount() const override { return 2; }
  const TFileData& GetFileType(int index) const override;
  WideString GetKindName() const override;
  TGsEncodingFamilies GetEncodingFamilies() const override;
  TGsTestOptions GetPseudoCapabilities() const override { return TGsTestOptions::FromBits(1); }
  bool IsKeyBased() const override { return true; }
  bool IsMessageString(const WideString& text) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  void BeginTask() override;
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  void DetectLanguages(std::vector<AnsiString>& languages) override;
  void FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) override;
  bool IsLocalizedFileName(const std::string& fileName) const override;
  void FileNameAssigned() override;
  void ProcessFile(const std::string& fileName, bool build) override;

  bool IsMeFormat() const override;
  WideChar GetKeySeparator() const override { return IsMeFormat() ? u'\t' : u'='; }

  // "de_DE" for Messages_de_DE.properties; empty without a locale.
  static AnsiString GetFileLocale(const std::string& fileName);
  // A bundle base file: ".translations", ".properties" or ".java" (that
  // mentions ListResourceBundle), without a locale in its name.
  static bool IsResourceFile(const std::string& fileName);
};

class TJavaProjectTarget : public TProjectTarget {
 public:
  std::uint16_t GetFileCategories() const override { return 64; }
  TGsTestOptions GetPseudoCapabilities() const override { return TGsTestOptions::FromBits(1); }
  bool IsMessageString(const WideString& text) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  WideString GetTaskCaption() const override;
  void RunOriginal() override;
  void RunLocalized() override;
  virtual std::string GetMainClass() const = 0;

 private:
  // Asks for a virtual machine when none is set that exists.
  void RunWith(const TGsProjectLanguage* language);
};

class TJBuilderTarget : public TJavaProjectTarget {
  GS_OBJECT(TJBuilderTarget)
 public:
  AnsiString GetXliffDataType() const override { return "folder"; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  WideString GetKindName() const override;
  TGsEncodingFamilies GetEncodingFamilies() const override { return FamilySet({efUnicodeEscape}); }
  bool Prepare(bool build, int& subSteps) override;
  void Process(bool build) override;
  std::string GetMainClass() const override;

  // The bundle base files of the project, in order.
  std::vector<std::string> FindResourceFiles() const;
};

// Enters the Java node and target classes and the "java" options section
// in their registries (idempotent); a program calls it at start-up, before
// it creates its options.
void RegisterJavaTargets();

}  // namespace gs
