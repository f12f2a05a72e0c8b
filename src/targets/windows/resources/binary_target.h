// The base of the registered Windows binary target kinds: a scan reads every
// resource of the file (except the disabled types) into one folder per
// resource type; a build writes, for the current language, a localized copy
// of the file, a resource DLL or one multilingual file that collects every
// language, and can embed each language's resource DLL into a copy of the
// original.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "targets/windows/resources/resource_reader.h"
#include "targets/windows/resources/windows_target.h"

namespace gs {

class TWinBinaryFolder;

// The folder name of a named resource type: the name itself, or the name in
// double quotes when it equals a standard type's folder name (whatever the
// case), is a decimal number (a numbered type's folder) or begins with a
// quote.
WideString NamedTypeFolderName(const WideString& typeName);

class TWindowsBinaryTarget : public TWindowsTarget {
 public:
  TWindowsBinaryTarget();
  ~TWindowsBinaryTarget() override;

  // "copyallresources", "rootresources" and "writeembeddedresourcefile",
  // after the file target's fields; the kinds below add theirs.
  const TGsFieldTable* GetFieldTable() const override;
  // After a build that could not prepare its output or read the file, the
  // rows keep their statuses: not meeting them proves nothing.
  void EndScan() override;

  int GetFileTypeCount() const override { return 4; }
  const TFileData& GetFileType(int index) const override;
  TOutputItems GetOutputItems() const override { return outputItems_; }
  TOutputItems GetDefaultOutputItems() const override { return {oiLocalizedFile}; }
  void SetOutputItems(TOutputItems items) override;
  // Counts the resources; a file that cannot be read still runs Process,
  // which logs why and, for a resource DLL, still embeds.
  bool Prepare(bool build, int& subSteps) override;
  void Process(bool build) override;
  // The output of the document's build mode for its current language.
  std::string GetOutputFileName() const override;
  // Every type the file holds, disabled or not; nothing when the file does
  // not exist. Raises "\"%s\" is not a valid PE file." for any other file.
  void GetResourceTypes(TWinResourceItems& list) override;

  // The number of resources a run processes; false when the file cannot be
  // read.
  virtual bool CountWorkItems(int& count);
  // The default of CopyAllResources; the field table's default says the same.
  virtual bool DefaultCopyAllResources() const { return true; }
  // Around the resources of one type.
  virtual void BeginResourceType(const TWinResourcePointer&) {}
  virtual void EndResourceType(const TWinResourcePointer&) {}
  // The unit and name of a resource string from the compiler's symbol file
  // (duplicate: its number among the strings of the same unit and name);
  // false for a kind without one or an identifier it does not list.
  virtual bool LookupResourceString(std::uint32_t, WideString&, WideString&, int&) const { return false; }
  // The compiler version a kind can tell; 0 for none.
  virtual int GetCompilerVersion() const { return 0; }

  // The output of a build mode (0 localized file, 1 resource DLL, 2
  // multilingual file) for a language (nil: none).
  std::string OutputFileNameFor(int mode, const TGsProjectLanguage* language) const;
  // The copy of the original that carries the resource DLLs.
  std::string EmbeddedResourceFileName() const;

  bool GetCopyAllResources() const { return copyAllResources_; }
  void SetCopyAllResources(bool value);
  bool GetRootResources() const { return rootResources_; }
  void SetRootResources(bool value);
  bool GetWriteEmbeddedResourceFile() const { return writeEmbeddedResourceFile_; }
  void SetWriteEmbeddedResourceFile(bool value);

 protected:
  // The folder a resource goes to, found or created; nil leaves the
  // resource out of the project (and, in a localized copy, as it is).
  virtual TWinBinaryFolder* FolderFor(TWinBinaryStream& stream);

 private:
  int BuildMode() const;
  // The file loaded by Prepare, or loaded now; raises when it cannot be.
  std::unique_ptr<PeModule> LoadModule();
  bool PrepareOutput(int mode, const std::string& output, const PeModule& original);
  void ProcessResources(TWinResourceReader& reader, bool build, int mode, const std::string& output);
  void ProcessResource(TWinResourceReader& reader, TWinResourceWriter* writer, int mode,
                       const TWinResourceTypeItem& type, const TWinResourceNameItem& name);
  void CommitResources(TWinResourceWriter& writer, int mode, const std::string& output);
  void EmbedResourceDll(const std::string& resourceDll);
  // Notes the compiler version the kind detects.
  void NoteCompilerVersion();
  // The language whose variants are the natives: the target's native
  // language, else the options' one; 0 for none.
  std::uint16_t PreferredNativeLanguageId() const;
  void NoteNativeFallback(const TWinResourceReader& reader);
  // The types whose other language variants are read as translations.
  static bool HasLanguageVariants(const TWinResourcePointer& type);
  // A scan: the variants of the document's languages (other than the
  // native variant) give those languages' translations where rows have none.
  void ImportLanguageVariants(TWinResourceReader& reader, TWinBinaryFolder& folder,
                              const TWinResourceNameItem& name, const TWinResourceTypeItem& type);

  bool copyAllResources_ = true;
  bool rootResources_ = true;
  bool writeEmbeddedResourceFile_ = false;
  TOutputItems outputItems_{oiLocalizedFile};
  bool buildFailed_ = false;
  bool outputIsCopy_ = false;
  std::unique_ptr<PeModule> module_;
};

}  // namespace gs
