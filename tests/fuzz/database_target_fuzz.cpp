// The database target over a hostile database file: the bytes are the
// SQLite file of a local connection, scanned for a table "Products" whose
// "Title" column holds the natives (with "Title_de" beside it, a "Note"
// comment, and the language columns or tables the method names), imported
// on the first scan, then built with every row translated, and scanned
// again. The first byte picks the method, whether the build writes
// through statements, and whether the key is named; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "db/database.h"
#include "db/sqlite_provider.h"
#include "fuzz/program_fuzz_support.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "project/targets/targets.h"
#include "targets/database/database_target.h"

namespace {

void TranslateAll(gs::TNode& node) {
  for (int i = 0; i < node.GetRowCount(); ++i) {
    gs::TRow* row = node.GetRow(i);
    gs::TTranslation* translation = row->GetTranslationCount() > 0 ? row->GetTranslation(0) : nullptr;
    if (!translation || !row->IsString()) continue;
    translation->CreateValue();
    translation->GetValue()->SetAsText(u"'; DROP TABLE Products; -- \u00e4\u65e5");
    translation->SetStatus(gs::tsTranslated);
  }
  for (int i = 0; i < node.GetNodeCount(); ++i) TranslateAll(*node.GetChild(i));
}

gs::TGsDatabaseField* Field(const gs::WideString& name, const gs::WideString& language = {}) {
  auto* field = new gs::TGsDatabaseField;
  field->Name = name;
  field->Tagged = true;
  field->Lang = language;
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("database-target");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs;
  if (size < 2 || fuzzing::WorkFolder().empty()) return 0;
  const std::uint8_t mode = data[0];
  namespace fs = std::filesystem;
  const std::string folder = fuzzing::WorkFolder() + "/shop";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::remove_all(fuzzing::WorkFolder() + "/de", ec);
  fs::create_directories(folder, ec);
  const std::string file = fuzzing::WriteInput("shop.sqlite", data + 1, size - 1);
  fs::rename(file, folder + "/" + kSqliteDatabaseFile, ec);
  if (ec) return 0;
  try {
    auto document = std::make_unique<TDocument>();
    document->SetFileName(fuzzing::WorkFolder() + "/fuzz.gpr");
    document->AddLanguageCode("de");
    document->SetCurrentLanguageIndex(0);
    auto owned = std::make_unique<TDatabaseTarget>();
    TDatabaseTarget* target = owned.get();
    target->SetParent(document.get(), std::move(owned));
    target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en"));
    target->SetDatabase(TGsDatabase(dtDBISAM, "", Utf8ToWide(folder), u"", u"", u"", u"", false));
    target->SetName(u"shop");
    target->PreferStatements = (mode & 8) != 0;
    target->SetFirstScan(true);
    target->SetRescanAction(static_cast<std::uint8_t>((mode >> 4) & 1));
    target->SetIncompleteRowAction(static_cast<std::uint8_t>((mode >> 5) & 1));
    auto table = std::make_unique<TGsDatabaseTable>();
    table->Name = u"Products";
    table->Method = static_cast<std::uint8_t>(1 + (mode & 7) % 4);
    table->Comment = u"Note";
    if (mode & 0x40) table->SetKey(u"ID");
    if (table->Method == dmLanguageRows) table->LangId = u"Lang";
    TGsDatabaseField* title = Field(u"Title");
    if (table->Method == dmLocalizedColumns) title->AddChild(std::unique_ptr<TGsDatabaseObject>(Field(u"Title_de", u"de")));
    table->AddChild(std::unique_ptr<TGsDatabaseObject>(title));
    if (table->Method == dmLanguageTable) {
      auto german = std::make_unique<TGsDatabaseTable>();
      german->Name = u"Products_de";
      german->Lang = u"de";
      table->AddChild(std::move(german));
    }
    TGsDatabaseTables tables;
    tables.Add(std::move(table));
    target->SetTables(tables);
    document->Scan();
    TranslateAll(*document);
    document->BuildTarget(nullptr, 0);
    document->Scan();
    TDocument::Release(std::move(document));
  } catch (const Exception&) {
  }
  return 0;
}
