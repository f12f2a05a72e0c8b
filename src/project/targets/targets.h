// The base of every target kind (one localization job of a project: its
// native language and encodings, the output items it builds, the virtual
// operations the scan and build driver calls) and the registry of target
// classes that project files and the target dialogs use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/code_pages.h"
#include "foundation/file_utils.h"
#include "foundation/objects.h"
#include "project/model/fields.h"
#include "project/model/nodes.h"
#include "project/document/renamed_classes.h"
#include "project/model/rows.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TGsFormatItems;

// The outputs a target builds; the project file stores the set as the sum of
// 1, 2 and 4.
enum TOutputItem : std::uint8_t { oiLocalizedFile = 0, oiResourceLibrary = 1, oiMultilingualFile = 2 };
using TOutputItems = TGsSet<TOutputItem>;

class TTarget : public TNode {
 public:
  TTarget();
  ~TTarget() override;

  // Node overrides.
  TTarget* AsTarget() override { return this; }
  TDocument* GetDocument() const override;
  // "native", "encoding" (its default follows the native language),
  // "defaultlanguage" and "outputitems"; the encodings list, which is a
  // child element, is copied and compared with them.
  const TGsFieldTable* GetFieldTable() const override;
  // The node part with the declared fields, then the edit key.
  void Assign(const TGsObject& source) override;
  WideString GetTagName() const override { return u"target"; }
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;
  void WriteXliff(TXliffFile& file) const override;
  AnsiString GetXliffDataType() const override { return "folder"; }
  // Another target whose declared settings (below the node's own fields)
  // are equal; the other must hold every class table that compares one.
  bool HasSameSettings(const TNode& other) const override;

  // The target interface. The operations every kind must give raise an
  // abstract error in this base.
  virtual WideString GetTaskCaption() const;
  // The form platform of the kind's forms (0: the kind holds no forms).
  virtual int HasComponents() const { return 0; }
  virtual std::uint16_t GetFileCategories() const;
  virtual WideString GetFilesLabel() const;
  virtual int GetFileTypeCount() const;
  virtual const TFileData& GetFileType(int index) const;
  virtual bool IsKeyBased() const { return false; }
  virtual bool GetReservedFlag() const { return false; }
  virtual bool NativeEncodingEditable() const { return true; }
  virtual bool MultilingualInOnePass() const { return false; }
  virtual bool CanRunOriginal() const { return false; }
  virtual bool CanRunLocalized() const { return false; }
  // Last write time of the localized output (local time).
  virtual double GetLocalizedDate() const;
  virtual WideString GetKindName() const;
  virtual TOutputItems GetOutputItems() const { return {oiLocalizedFile}; }
  virtual TOutputItems GetDefaultOutputItems() const { return {oiLocalizedFile}; }
  virtual TGsEncodingFamily GetEncodingFamily() const;
  virtual TGsEncodingFamilies GetEncodingFamilies() const { return FamilySet({efAnsi}); }
  virtual WideString GetOriginalName() const;
  virtual int GetMaxFileCount() const { return 1; }
  virtual std::string GetDefaultProjectFileName() const { return {}; }
  // The pseudo-translation options the kind's output can carry.
  virtual TGsTestOptions GetPseudoCapabilities() const { return TGsTestOptions::FromBits(3); }
  virtual bool ScanImages() const { return true; }
  virtual void SetOutputItems(TOutputItems) {}
  virtual void AttachedToDocument() {}
  virtual void BeginTask();
  // Before the work: false skips the target; subSteps receives the number of
  // progress steps of Process.
  virtual bool Prepare(bool build, int& subSteps);
  // Scans the original (build false) or builds the outputs (build true).
  virtual void Process(bool build);
  // An input file of the kind in a folder; kind 0 is the kind's own files.
  virtual std::string LocateFile(const std::string& folder, const std::string& fileName, int kind);
  virtual void RunOriginal() {}
  virtual void RunLocalized() {}
  virtual bool ExcludesDataType(TFieldClass) const { return false; }
  virtual bool IsMessageString(const WideString&) const { return false; }
  virtual void FileNameChanged() {}
  virtual void DetectLanguages(std::vector<AnsiString>&) {}
  virtual void FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>&) {}
  virtual bool IsLocalizedFileName(const std::string&) const { return false; }
  virtual void GetFormatItems(const WideString&, TGsFormatItems&) const {}
  virtual void ReservedHook() {}
  virtual void ListFiles(std::vector<std::string>&) const {}
  virtual void EditComponents() {}
  virtual void UpdateNameFromFile() {}
  // The index of the default language among the project languages.
  virtual int GetDefaultLanguageIndex() const { return defaultLanguageIndex_; }

  // Attaches the target to a document (nil detaches it). A detached target
  // is handed in as owned; one taken out of its document is handed back.
  std::unique_ptr<TTarget> SetParent(TDocument* document, std::unique_ptr<TTarget> self = nullptr);

  // Languages and encodings.
  TLanguage& NativeLanguage() { return *nativeLanguage_; }
  const TLanguage& NativeLanguage() const { return *nativeLanguage_; }
  void SetNativeLanguage(const TGsProjectLanguage& language);
  const AnsiString& GetNativeEncoding() const { return nativeEncoding_; }
  void SetEncoding(const AnsiString& name);
  std::uint32_t GetNativeCodePage() const;
  TLanguage* GetDefaultLanguage() const;
  void ResolveDefaultLanguage();
  const AnsiString& GetDefaultLanguageCode() const { return defaultLanguageCode_; }
  void SetDefaultLanguageCode(const AnsiString& code);
  void SetDefaultLanguageIndex(int index);
  AnsiString GetDefaultEncoding(const AnsiString& languageCode) const;
  AnsiString GetEncoding(const AnsiString& languageCode) const;
  void SetLanguageEncoding(const AnsiString& languageCode, const AnsiString& name);
  TEncodingItem* FindEncodingItem(const AnsiString& languageCode) const;
  int EncodingCount() const { return encodings_.Count(); }
  TEncodingItem* GetEncodingItem(int index) const { return encodings_.ItemAs<TEncodingItem>(index); }
  AnsiString GetCurrentEncoding() const;
  std::uint32_t GetCurrentCodePage() const;
  int GetEditKey() const { return editKey_; }
  void SetEditKey(int key) { editKey_ = key; }

  // Files.
  std::string GetFileMasks() const;
  std::string GetFileFilterMasks() const;
  std::string FindInputFile(const std::string& folder, const std::string& masks, const std::string& secondMasks,
                            const std::string& fileName) const;
  std::string LocateFileInPath(const std::string& path, int kind);
  std::string LocateFileInFolder(const std::string& folder, int kind);
  WideString OutputText(const WideString& text) const { return text; }

  void ScanCommand();
  void BuildCommand();

 protected:
  // The native language's own codes with the options' default when empty.
  static AnsiString DefaultNativeCode();

 private:
  bool SameEncodings(const TTarget& other) const;

  int defaultLanguageIndex_ = -1;
  AnsiString defaultLanguageCode_;
  std::unique_ptr<TLanguage> nativeLanguage_;
  AnsiString nativeEncoding_;
  TMyList encodings_{true};
  int editKey_ = -1;
};

// ---------------------------------------------------------------------------
// The target classes in the order of their registration.
struct TTargetClassInfo {
  const char* Name;
  std::unique_ptr<TTarget> (*Create)();
};
using TTargetClass = const TTargetClassInfo*;

template <class T>
TTargetClass TargetClassOf() {
  static const TTargetClassInfo info{T::StaticClassName(),
                                     []() -> std::unique_ptr<TTarget> { return std::make_unique<T>(); }};
  return &info;
}

class TTargetFactory {
 public:
  // The one factory; nil until the first registration.
  static TTargetFactory* Instance();
  int Count() const { return static_cast<int>(classes_.size()); }
  TTargetClass GetClass(int index) const { return classes_.at(static_cast<std::size_t>(index)); }
  TTargetClass FindClass(std::string_view name) const;
  // The first class, in three passes over the registration order, whose
  // LocateFile answers for the file; nil when none does.
  TTargetClass FindClassForFile(const std::string& fileName) const;
  void Add(TTargetClass targetClass);
  // Tests take their own registrations back out, or stand a class of their
  // own in for a registered one of the same name, in its place in the order.
  void Remove(TTargetClass targetClass);
  void Replace(TTargetClass registered, TTargetClass with);

 private:
  std::vector<TTargetClass> classes_;
};

// Enters a target class in the factory and in the object registry ("Target
// %s has allready been registered" for a second registration).
void RegisterTarget(TTargetClass targetClass);
template <class T>
void RegisterTarget() {
  RegisterTarget(TargetClassOf<T>());
}
// Enters a node or folder class in the object registry only ("A class named
// %s already exists" for a second registration).
template <class T>
void RegisterNode() {
  TGsObject::RegisterClass<T>();
}

}  // namespace gs
