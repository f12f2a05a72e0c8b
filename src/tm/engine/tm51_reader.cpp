// Reading a version-5.1 memory and copying it into a current one.
#include "tm/engine/tm51_reader.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "db/sqlite_provider.h"
#include "foundation/objects.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "tm/engine/tm_engine_strings.h"

namespace gs {

namespace {

namespace fs = std::filesystem;

WideString Utf8Column(const TGsDataSet& dataset, const char* name) {
  return Utf8ToWide(dataset.FieldByName(name).AsString());
}

std::int32_t IntColumn(const TGsDataSet& dataset, const char* name) {
  return static_cast<std::int32_t>(dataset.FieldByName(name).AsInteger());
}

// A folder of its own below the system's temporary folder, removed with
// everything in it when the copy is no longer needed.
class TTm51Copy {
 public:
  explicit TTm51Copy(const std::string& sourceFolder) {
    std::string pattern = (fs::path(TempFolder()) / "gs-tm51-XXXXXX").string();
    // mkdtemp writes the unique name over the six X in place, so it needs the string's own
    // writable buffer.
    if (!::mkdtemp(pattern.data())) throw Exception(Utf8ToWide("Could not make a folder in " + TempFolder()));
    folder_ = pattern;
    fs::copy_file(fs::path(sourceFolder) / kSqliteDatabaseFile, fs::path(folder_) / kSqliteDatabaseFile,
                  fs::copy_options::overwrite_existing);
  }
  ~TTm51Copy() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // The object owns its folder; a second owner would delete it while the first still uses it.
  TTm51Copy(const TTm51Copy&) = delete;
  TTm51Copy& operator=(const TTm51Copy&) = delete;
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace

// ---- rows ----

void TTm51Object::ReadRow(const TGsDataSet& dataset) { Created = dataset.FieldByName("Created").AsDateTime(); }

// Each ReadRow calls its base class first, so one call on the most derived type fills the whole
// object from the dataset's current row. None of them moves the dataset.
void TTm51IdObject::ReadRow(const TGsDataSet& dataset) {
  TTm51Object::ReadRow(dataset);
  Id = IntColumn(dataset, "Id");
}

void TTm51Native::ReadRow(const TGsDataSet& dataset) {
  TTm51IdObject::ReadRow(dataset);
  Text = Utf8Column(dataset, "NativeValue");
}

void TTm51EditObject::ReadRow(const TGsDataSet& dataset) {
  TTm51IdObject::ReadRow(dataset);
  AuthorId = IntColumn(dataset, "AuthorId");
  Changed = dataset.FieldByName("Changed").AsDateTime();
}

void TTm51Import::ReadRow(const TGsDataSet& dataset) {
  TTm51EditObject::ReadRow(dataset);
  SourceType = IntColumn(dataset, "SourceType");
  SourceName = Utf8Column(dataset, "SourceName");
  Description = Utf8Column(dataset, "Description");
}

void TTm51Translation::ReadRow(const TGsDataSet& dataset) {
  TTm51EditObject::ReadRow(dataset);
  NativeId = IntColumn(dataset, "NativeId");
  TranslatedValue = Utf8Column(dataset, "TranslatedValue");
  // The table comes in two layouts: one locale code per side, or language and country in columns
  // of their own. The presence of SourceLocale decides for both sides, so TargetLocale is expected
  // along with it.
  if (dataset.FindField("SourceLocale")) {
    SetSourceLocale(dataset.FieldByName("SourceLocale").AsString());
    SetTargetLocale(dataset.FieldByName("TargetLocale").AsString());
  } else {
    SourceLanguage = dataset.FieldByName("SourceLanguage").AsString();
    SourceCountry = dataset.FieldByName("SourceCountry").AsString();
    TargetLanguage = dataset.FieldByName("TargetLanguage").AsString();
    TargetCountry = dataset.FieldByName("TargetCountry").AsString();
  }
  Status = IntColumn(dataset, "Status");
  Definition = Utf8Column(dataset, "Definition");
  Notes = Utf8Column(dataset, "Notes");
}

// The script is not part of the code, so two locales that differ only in script compare as equal,
// here and in the setters.
AnsiString TTm51Translation::GetSourceLocale() const { return JoinLocaleCode(SourceLanguage, SourceCountry, "", "_"); }
AnsiString TTm51Translation::GetTargetLocale() const { return JoinLocaleCode(TargetLanguage, TargetCountry, "", "_"); }

void TTm51Translation::SetSourceLocale(const AnsiString& code) {
  // An unchanged code leaves the parts, including the script, as they are. Otherwise the code is
  // parsed straight into the members and its variant is dropped.
  if (code == GetSourceLocale()) return;
  AnsiString variant;
  ParseLocaleCode(code, SourceLanguage, SourceCountry, variant, SourceScript);
}

void TTm51Translation::SetTargetLocale(const AnsiString& code) {
  if (code == GetTargetLocale()) return;
  AnsiString variant;
  ParseLocaleCode(code, TargetLanguage, TargetCountry, variant, TargetScript);
}

// ---- the reader ----

bool IsTm51Database(TGsDatabase& database) {
  // These are the four tables the import opens; one missing table is enough to answer no. Columns
  // are not checked.
  for (const char* table : {"GSTRANSLATION", "GSIMPORT", "GSNATIVE", "GSTRANSLATIONIMPORT"})
    if (!database.TableExists(table)) return false;
  return true;
}

// Runs the whole import: a source connection of its own, then the documents, then the translations
// that refer to them. OnProgress may be empty; its answer counts only in CopyTranslations, where
// false ends the loop.
void TTm51Reader::Import(const TGsDatabase& database, IGsTranslationMemory& target) {
  if (OnProgress) OnProgress(*this, LoadResString(STm51Preparing), 0, 1);
  // An embedded memory is read from a copy: the original stays as it was.
  std::unique_ptr<TTm51Copy> copy;
  // Declared after the copy, so the connection is destroyed before the copy's folder is removed,
  // also when an exception leaves this method.
  std::unique_ptr<TGsDatabase> source = CloneAs(database);
  // The mask leaves bit 7 out of the comparison, so a type with that bit set is still recognised
  // as embedded.
  if ((database.GetDatabaseType() & 0x7F) == dtDBISAM) {
    copy = std::make_unique<TTm51Copy>(WideToUtf8(database.GetDatabaseName()));
    source = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(copy->Folder()), u"", u"", u"", u"", false);
  }
  if (!source->IsConnected() && !source->Open()) throw Exception(STm51NotOpened, {source->GetDisplayName()});
  source_ = source.get();
  target_ = &target;
  // Runs on each way out from here on, exceptions included. The two pointers refer to objects that
  // live only for this call, and ids left in importMap_ would be mistaken for those of the next
  // import.
  struct Cleanup {
    TTm51Reader& reader;
    ~Cleanup() {
      reader.importMap_.clear();
      reader.source_ = nullptr;
      reader.target_ = nullptr;
    }
  } cleanup{*this};
  if (OnProgress)
    OnProgress(*this, Format(STm51Importing, {const_cast<TGsDatabase&>(database).GetDisplayName()}), 0, 1);
  // Must come before CopyTranslations, which looks up the document of each row in importMap_ and
  // copies nothing when the map is empty.
  BuildImportMap();
  CopyTranslations();
  source->Close();
}

// Finds or adds a target document for each import row and files it under the import's id. An
// import row has no locale of its own, so the source locale of one translation linked to it is
// used.
void TTm51Reader::BuildImportMap() {
  auto imports = source_->CreateTableDataSet("GSIMPORT", true);
  auto links = source_->CreateTableDataSet("GSTRANSLATIONIMPORT", true);
  auto translation = source_->CreateQuery("SELECT * FROM GSTRANSLATION WHERE Id = :ID", false);
  imports->Open();
  links->Open();
  for (imports->First(); !imports->Eof(); imports->Next()) {
    TTm51Import import;
    import.ReadRow(*imports);
    AnsiString locale;
    if (links->Locate("ImportId", {TGsValue::Integer(import.Id)})) {
      // The query is closed, given the new id and opened again for each import, as an open one
      // would still show the previous result.
      translation->Close();
      translation->ParamByName("ID").Value = TGsValue::Integer(links->FieldByName("TranslationId").AsInteger());
      translation->Open();
      if (!translation->Eof()) {
        TTm51Translation row;
        row.ReadRow(*translation);
        locale = row.GetSourceLocale();
      }
      translation->Close();
    }
    // Without a linked translation there is no locale to file the document under, so the import
    // gets no entry in the map.
    if (locale.empty()) continue;
    target_->SetLanguage(locale);
    std::unique_ptr<TTmDocumentObject> document;
    // A document of the same name is reused, so a repeated import does not add it again. The cast
    // relies on Find being asked for this class alone.
    if (auto found = target_->Find(TTmDocumentObject::StaticClassName(), "NAME", {TGsValue::Wide(import.SourceName)},
                                   false))
      document.reset(static_cast<TTmDocumentObject*>(found.release()));
    if (!document) document = target_->AddDocument(import.SourceName, locale, import.Description, 0);
    // The map owns the document until the import ends. The key is the id as decimal text, 7 as
    // "7", and CopyTranslations must build it the same way.
    importMap_.emplace(std::to_string(import.Id), std::move(document));
  }
  imports->Close();
  links->Close();
}

void TTm51Reader::CopyTranslations() {
  if (importMap_.empty()) return;
  // The count serves only as the total for OnProgress.
  auto count = source_->CreateQuery("SELECT COUNT(ID) FROM GSTRANSLATION", false);
  count->Open();
  const int total = static_cast<int>(count->Field(0).AsInteger());
  count->Close();
  auto translations = source_->CreateTableDataSet("GSTRANSLATION", true);
  auto links = source_->CreateTableDataSet("GSTRANSLATIONIMPORT", true);
  auto natives = source_->CreateTableDataSet("GSNATIVE", true);
  translations->Open();
  links->Open();
  natives->Open();
  int position = 1;
  for (translations->First(); !translations->Eof(); translations->Next(), ++position) {
    TTm51Translation row;
    row.ReadRow(*translations);
    // Rows with equal locales, no import link or no native text are passed over. Both Locate calls
    // also place links and natives on the rows read below, so they must succeed first; of several
    // links only the located one is used.
    if (row.GetSourceLocale() != row.GetTargetLocale() &&
        links->Locate("TranslationId", {TGsValue::Integer(row.Id)}) &&
        natives->Locate("Id", {TGsValue::Integer(row.NativeId)})) {
      TTm51Native native;
      native.ReadRow(*natives);
      const std::int64_t importId = links->FieldByName("ImportId").AsInteger();
      const auto document = importMap_.find(std::to_string(importId));
      // A link to an import without an entry in the map ends the whole import with this error, not
      // just the row.
      if (document == importMap_.end())
        throw EListError(Format(u"List index out of bounds (%d)", {static_cast<long long>(importId)}));
      target_->SetLanguage(row.GetSourceLocale());
      // The row goes in as tmsTranslated whatever Status was read.
      target_->AddTranslation(native.Text, row.TranslatedValue, document->second.get(), row.GetTargetLocale(),
                              tmsTranslated, -1);
    }
    // Skipped rows are reported too, so three rows give 1, 2 and 3 of 3. A false answer stops the
    // loop; nothing here takes back rows already added.
    if (OnProgress && !OnProgress(*this, WideString(), position, total)) break;
  }
}

}  // namespace gs
