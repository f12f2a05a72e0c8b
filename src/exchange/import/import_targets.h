// The import kinds: readers of one kind of import source each, which list
// the languages a source holds and read it either into a translation memory
// (every pair is added) or into imported entries that the importer merges
// into the project. They are targets so that file-type lists can show them
// beside the ordinary kinds; they are never added to a project.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/import/import_files.h"
#include "foundation/project_languages.h"
#include "foundation/string_utils.h"
#include "project/options/options_import.h"
#include "project/targets/targets.h"

namespace gs {

class TDocument;
class TTranslationMemory;
class TGsDatabase;
class TImportTarget;

// Bits of GetFeatures.
enum : int {
  kImportContext = 1,
  kImportComments = 2,
  kImportStatuses = 4,
  kImportDoNotTranslate = 8,
  kImportMaxLengths = 16,
  kImportOnlyStrings = 32,
};

class TImportTarget : public TTarget {
 public:
  using TProgressEvent = std::function<void(TImportTarget& sender, bool& cancel, std::int64_t total,
                                            std::int64_t position)>;

  TImportTarget();
  ~TImportTarget() override;

  virtual int GetFeatures() = 0;
  virtual WideString GetSourceName() const = 0;
  virtual void Import() = 0;
  // Mode of the importer: 0 into a memory, 1 the project, 2 one language.
  virtual bool AcceptsMode(int /*mode*/) const { return true; }
  // The source's native languages (none in the base) and the languages it
  // has translations for.
  virtual void DetectNativeLanguages(TGsProjectLanguages& /*languages*/) {}
  virtual void DetectImportLanguages(TGsProjectLanguages& languages) = 0;
  void DetectLanguages(std::vector<AnsiString>& codes) override;

  bool Prepare(bool build, int& subSteps) override;
  void Process(bool) override {}

  // Reads the source into the memory or, through entries, into the document.
  void Execute(const TImportOptions& options);
  // Progress: true stops the reading.
  bool Progress(std::int64_t total, std::int64_t position);

  TTranslationMemory* Memory = nullptr;
  TDocument* Document = nullptr;
  std::unique_ptr<TImportDatas> Datas;
  TImportLanguages* Languages = nullptr;
  TProgressEvent OnProgress;

 protected:
  // The index of the import language with the full locale code; -1 none.
  int ImportIndex(const AnsiString& code) const;
  int ImportCount() const;
  // A new entry with one translation per import language.
  TImportData& NewEntry(const WideString& native);
  // The entry with the context (when not empty) or the native text, else
  // a new one.
  TImportData& EntryFor(const WideString& native, const WideString& context = WideString());
  // Adds a pair to the memory.
  void AddPair(const WideString& source, const AnsiString& sourceCode, const AnsiString& targetCode,
               const WideString& target);
  AnsiString MemoryLanguage() const;
};

class TFileImportTarget : public TImportTarget {
 public:
  const std::string& GetImportFileName() const { return fileName_; }
  void SetImportFileName(const std::string& fileName);
  WideString GetSourceName() const override;
  virtual void ImportFileNameChanged() {}

 protected:
  std::string fileName_;
};

// ---------------------------------------------------------------------------

class TProjectImportTarget : public TFileImportTarget {
  GS_OBJECT(TProjectImportTarget)
 public:
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  int GetFeatures() override { return IsOldFormat ? 0 : 63; }
  void ImportFileNameChanged() override;
  void DetectImportLanguages(TGsProjectLanguages& languages) override;
  // The old format only: the current one is loaded as a document.
  void Import() override;

  bool IsOldFormat = false;
};

// One column of a delimited text file.
struct TImportTextColumn {
  enum TKind { ckNative, ckContext, ckComment, ckIgnore, ckLanguage };
  TKind Kind = ckIgnore;
  AnsiString Code;  // of a language column
};

struct TImportTextOptions {
  TGsTextFileFormat Format = tffUtf8;
  char Delimiter = '\t';
  TGsQuoteType Quote = qtNone;
  int IgnoreCount = 0;
  WideString CommentPrefix;
};

class TTextImportTarget : public TFileImportTarget {
  GS_OBJECT(TTextImportTarget)
 public:
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  int GetFeatures() override;
  void DetectImportLanguages(TGsProjectLanguages& languages) override;
  void DetectNativeLanguages(TGsProjectLanguages& languages) override;
  void Import() override;

  std::vector<TImportTextColumn> Columns;
  TImportTextOptions Options;
};

class TTmxImportTarget : public TFileImportTarget {
  GS_OBJECT(TTmxImportTarget)
 public:
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  int GetFeatures() override;
  void DetectImportLanguages(TGsProjectLanguages& languages) override;
  void DetectNativeLanguages(TGsProjectLanguages& languages) override;
  void Import() override;

  bool Scanned = false;
  int Features = 0;
  TGsProjectLanguages FoundLanguages;

 private:
  void Scan();
};

class TCsvImportTarget : public TFileImportTarget {
  GS_OBJECT(TCsvImportTarget)
 public:
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  int GetFeatures() override { return 0; }
  void DetectImportLanguages(TGsProjectLanguages& languages) override;
  void Import() override;

  AnsiString LanguageCode;
  std::uint8_t SeparatorMode = 0;
};

class TGsdImportTarget : public TFileImportTarget {
  GS_OBJECT(TGsdImportTarget)
 public:
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  int GetFeatures() override { return 0; }
  void DetectImportLanguages(TGsProjectLanguages& languages) override;
  void DetectNativeLanguages(TGsProjectLanguages& languages) override;
  void Import() override;
};

class TBorlandTrImportTarget : public TFileImportTarget {
  GS_OBJECT(TBorlandTrImportTarget)
 public:
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  int GetFeatures() override { return 0; }
  void DetectImportLanguages(TGsProjectLanguages& languages) override;
  void DetectNativeLanguages(TGsProjectLanguages& languages) override;
  void Import() override;
};

// A kind whose source is a database the wizard chose.
class TDatabaseImportTarget : public TImportTarget {
 public:
  TGsDatabase* Database = nullptr;  // not owned
};

// One column of a table: the native texts, the translations of one language
// and, optionally, a comment per record.
class TFieldImportTarget : public TDatabaseImportTarget {
  GS_OBJECT(TFieldImportTarget)
 public:
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 0; }
  int GetFeatures() override { return CommentField.Name.empty() ? 0 : kImportComments; }
  WideString GetSourceName() const override;
  void DetectImportLanguages(TGsProjectLanguages& languages) override;
  // Opens the database (a login may be asked for; a refused login reads
  // nothing), walks the table's records in order and closes it again.
  void Import() override;

  WideString TableName;
  TGsField NativeField, ImportField, CommentField;
};

// Known to the console only: the translation units of an XLIFF 1.x file,
// read with the XLIFF file class (source, target, the target's state as
// the status, notes as comments). A unit is matched by its source text;
// its target goes into the import language of its file's target language,
// or, for a file that names none, into the one import language there is.
class TXliffImportTarget : public TFileImportTarget {
  GS_OBJECT(TXliffImportTarget)
 public:
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  int GetFeatures() override;
  void DetectImportLanguages(TGsProjectLanguages& languages) override;
  void DetectNativeLanguages(TGsProjectLanguages& languages) override;
  void Import() override;

  // The translation status a target's state stands for; -1 when it names none.
  static int StatusOfState(const WideString& state, bool approved);

 private:
  void Scan();
  bool scanned_ = false;
  int features_ = 0;
  TGsProjectLanguages sourceLanguages_, targetLanguages_;
};

// ---------------------------------------------------------------------------
// The registered import kinds, in registration order.

struct TImportTargetClassInfo {
  const char* Name;
  std::function<std::unique_ptr<TImportTarget>()> Create;
};
using TImportTargetClass = const TImportTargetClassInfo*;

class TImportTargetFactory;
// The storage of the one factory, created by the first registration.
std::unique_ptr<TImportTargetFactory>& ImportTargetFactoryStorage();

class TImportTargetFactory {
 public:
  // The one factory; nullptr before the first registration.
  static TImportTargetFactory* Instance();
  int Count() const { return static_cast<int>(classes_.size()); }
  TImportTargetClass GetClass(int index) const { return classes_.at(static_cast<std::size_t>(index)); }
  TImportTargetClass FindClass(const std::string& name) const;
  // "Import target %s has allready been registered" for a second one.
  void Register(TImportTargetClass cls);
  void Remove(TImportTargetClass cls);

 private:
  std::vector<TImportTargetClass> classes_;
};

template <class T>
TImportTargetClass ImportTargetClassOf() {
  static const TImportTargetClassInfo info{T::StaticClassName(), [] { return std::make_unique<T>(); }};
  return &info;
}

// Adds the class to the factory (creating it first) and to the object registry.
void RegisterImportTargetClass(TImportTargetClass cls);
template <class T>
void RegisterImportTarget() {
  RegisterImportTargetClass(ImportTargetClassOf<T>());
  TGsObject::RegisterClass<T>();
}

// Registers the seven kinds once, in their order (project, text, TMX, CSV,
// Gsd, Borland repository, database field).
void RegisterImportTargets();

}  // namespace gs
