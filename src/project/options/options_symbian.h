// The `symbian` section: the known Symbian SDKs and the default one, their
// discovery from EPOCROOT and the kit installer's uninstall entry, and the
// handling of the SDK tools' environment variables EPOCROOT and EPOCDEVICE.
//
// Discovery looks for EPOCROOT below each of a list of root folders, the
// stand-ins for the drives a Windows machine would search (by default the
// file-system root alone); paths use '/', EPOCROOT values may use '\'.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/options/options_platform.h"

namespace gs {

inline constexpr int kSymbianVersionCount = 3;

// The version text of an index ("6", "6.1", "7") and back (anything else is 1).
WideString SymbianVersionText(int index);
int SymbianVersionIndex(std::u16string_view text);
WideString SymbianDisplayText(int index);

class TSymbianSdk : public TOptionsObject {
  GS_OBJECT(TSymbianSdk)
 public:
  WideString GetTagName() const override { return u"item"; }
  TOptionsTagKind GetTagKind() const override { return okEmpty; }
  void Assign(const TGsObject& source) override;
  // Every member but the default flag, texts case-sensitive.
  bool IsEqual(const TGsObject& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // A description filled by discovery of one version.
  static std::unique_ptr<TSymbianSdk> CreateForVersion(int version);
  // The newest installed version, else an empty description.
  static std::unique_ptr<TSymbianSdk> CreateBest();

  bool HasPreprocessor() const;
  bool HasIncludeDir() const;
  bool CanPreprocess() const { return !Name.empty() && HasPreprocessor() && HasIncludeDir(); }
  bool HasResourceCompiler() const;
  bool HasDevice() const { return Version < 2 || !Device.empty(); }
  bool HasEmulator() const;
  bool HasApplicationDir() const;
  bool CanEmulate() const { return !Name.empty() && HasEmulator() && HasApplicationDir(); }
  // Two levels above the include folder, with a trailing '/'.
  std::string GetSdkRoot() const;
  // The SDK root as EPOCROOT takes it (below its root folder); empty for 7.0.
  std::string GetEpocRootValue() const;

  WideString Name;
  int Version = 1;
  std::string Preprocessor;
  std::string IncludeDir;
  std::string ResourceCompiler;
  WideString Device;
  std::string Emulator;
  std::string ApplicationDir;
  bool Default = false;
};

class TSymbianSdks : public TOptionsObject {
  GS_OBJECT(TSymbianSdks)
 public:
  TSymbianSdks() = default;
  TSymbianSdks(const TSymbianSdks& other);

  WideString GetTagName() const override { return u"sdk"; }
  TOptionsTagKind GetTagKind() const override { return sdks_.empty() ? okEmpty : okBlock; }
  const TGsFieldTable* GetFieldTable() const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  // Discovery: the installed versions, newest first.
  void SetDefaults() override;
  void WriteChildren(TGsXmlFile& xml) const override;
  // The default index and the stored SDKs. Stored SDKs come first, in their
  // order (so the stored default index keeps pointing where it did); a
  // discovered SDK whose name no stored one has is kept after them.
  void ReadFromTag(TGsXmlTag& tag) override;

  int Count() const { return static_cast<int>(sdks_.size()); }
  // Appends empty descriptions up to an index past the end.
  TSymbianSdk* GetSdk(int index);
  void Add(std::unique_ptr<TSymbianSdk> sdk);
  void Clear() { sdks_.clear(); }
  TSymbianSdk* First() const { return sdks_.empty() ? nullptr : sdks_.front().get(); }
  // A default index past the end is first moved to the last description.
  TSymbianSdk* GetDefault();
  WideString GetDefaultName();
  TSymbianSdk* FindByName(const WideString& name, bool orFirst) const;

  static bool IsSdkInstalled(int version);
  static std::unique_ptr<TSymbianSdk> CreateDetected(int version);

  int DefaultIndex = 0;

 private:
  std::vector<std::unique_ptr<TSymbianSdk>> sdks_;
};

class TSymbianOptions : public TPlatformOptions {
  GS_OBJECT(TSymbianOptions)
 public:
  WideString GetTagName() const override { return u"symbian"; }
  void Assign(const TGsObject& source) override { Sdks.Assign(GsCast<TSymbianOptions>(source).Sdks); }
  bool IsEqual(const TGsObject& other) const override;
  void SetPlatformDefaults() override;
  void WriteChildren(TGsXmlFile& xml) const override { Sdks.WriteToXml(xml); }
  void ReadFromTag(TGsXmlTag& tag) override { Sdks.LoadFromChildTag(&tag, u"sdk"); }

  // 0 TBUF..., 1 MENU_BAR, 2 MENU_PANE, 3 ARRAY, 4 HOTKEYS, 5 anything else.
  static int GetResourceKind(std::u16string_view keyword);

  TSymbianSdks Sdks;
};

// The discovery rules and the SDK tools' environment variables.
class TSymbianEnvironment {
 public:
  TSymbianEnvironment();

  // The folders searched for EPOCROOT, in order (the drives of the machine).
  std::vector<std::string> Roots;
  // The "Target" folder of the uninstall entry whose display name is given;
  // empty when there is none.
  std::function<std::string(const std::string& displayName)> FindUninstallTarget;

  static std::string GetVariable(const std::string& name);
  static void SetVariable(const std::string& name, const std::string& value);
  std::string GetEpocRoot() const { return GetVariable("EPOCROOT"); }
  std::string GetEpocDevice() const { return GetVariable("EPOCDEVICE"); }
  void SetEpocRoot(const std::string& value);
  void SetEpocDevice(const std::string& value);

  std::string FindEpocRootFolder() const;
  std::string GetEpocRootParent() const;
  std::string FindUiqFolder() const;
  std::string GetSharedRoot(int version) const;
  std::string GetSdkRoot(int version) const;
  WideString GetEpocRootName(const WideString& def) const;
  WideString GetSdkName(int version) const;
  WideString GetDevice(int version, const WideString& def) const;
  std::string GetPreprocessor(int version, const std::string& def) const;
  std::string GetResourceCompiler(int version, const std::string& def) const;
  std::string GetIncludeDir(int version, const std::string& def) const;
  std::string GetEmulator(int version, const std::string& def) const;
  std::string GetApplicationDir(int version, const std::string& def) const;
  // A path below one of the roots, without that root.
  std::string StripRoot(const std::string& path) const;
};

// The process-wide environment object.
TSymbianEnvironment& SymbianEnvironment();

}  // namespace gs
