// Translation memories of version 5.1, which have a schema of their own:
// recognising one, and copying its documents and translations into a
// current memory through the memory interface.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "db/database.h"
#include "foundation/language_tables.h"
#include "foundation/time_stamp.h"
#include "tm/engine/tm_interface.h"

namespace gs {

// The rows of a 5.1 memory, each read from the current row of a dataset.
class TTm51Object {
 public:
  virtual ~TTm51Object() = default;
  virtual void ReadRow(const TGsDataSet& dataset);
  TGsDateTime Created = 0;
};

class TTm51IdObject : public TTm51Object {
 public:
  void ReadRow(const TGsDataSet& dataset) override;
  std::int32_t Id = 0;
};

class TTm51Native : public TTm51IdObject {
 public:
  void ReadRow(const TGsDataSet& dataset) override;
  WideString Text;
};

class TTm51EditObject : public TTm51IdObject {
 public:
  void ReadRow(const TGsDataSet& dataset) override;
  std::int32_t AuthorId = 0;
  TGsDateTime Changed = 0;
};

class TTm51Import : public TTm51EditObject {
 public:
  void ReadRow(const TGsDataSet& dataset) override;
  std::int32_t SourceType = 0;
  WideString SourceName, Description;
};

class TTm51Translation : public TTm51EditObject {
 public:
  void ReadRow(const TGsDataSet& dataset) override;
  // Language and country joined with '_' (no variant); setting a code that
  // differs splits it into language, country and script.
  AnsiString GetSourceLocale() const;
  void SetSourceLocale(const AnsiString& code);
  AnsiString GetTargetLocale() const;
  void SetTargetLocale(const AnsiString& code);

  std::int32_t NativeId = 0;
  WideString TranslatedValue;
  AnsiString SourceLanguage, SourceCountry, TargetLanguage, TargetCountry;
  TGsScriptIndex SourceScript = 0, TargetScript = 0;
  std::int32_t Status = 0;
  WideString Definition, Notes;
};

// Whether the database holds the four tables of a 5.1 memory.
bool IsTm51Database(TGsDatabase& database);

class TTm51Reader {
 public:
  // (reader, text, position, total) -> go on.
  using TProgressEvent = std::function<bool(TTm51Reader& reader, const WideString& text, int position, int total)>;

  // Copies the 5.1 memory into the target. An embedded 5.1 memory is read
  // from a copy in a temporary folder, so the original is never touched.
  void Import(const TGsDatabase& database, IGsTranslationMemory& target);

  TProgressEvent OnProgress;

 private:
  void BuildImportMap();
  void CopyTranslations();

  // The 5.1 import ID (decimal) -> the target's document.
  std::map<std::string, std::unique_ptr<TTmDocumentObject>> importMap_;
  TGsDatabase* source_ = nullptr;
  IGsTranslationMemory* target_ = nullptr;
};

}  // namespace gs
