// A document fixture for the database target: a project in English with a
// German language, a local database made with the sqlite3 tool in the
// test's folder, a database target on it, scan and build with the log kept,
// and the sqlite3 tool's own output for checking what a build wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "project/document_test_support.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "tools/server_fixtures.h"
#include "database_connection_support.h"
#include "targets/database/database_target.h"

namespace gs::testing {

// The engines the fixture's databases live on.
enum class TTestEngine { Sqlite, MariaDb };

class DatabaseTargetTest : public OneLanguageProjectTest {
 protected:
  virtual TTestEngine Engine() const { return TTestEngine::Sqlite; }
  bool OnServer() const { return Engine() == TTestEngine::MariaDb; }

  void SetUp() override {
    DocumentTest::SetUp();
    RegisterLinkClasses();
    RegisterDatabaseTarget();
    if (OnServer()) {
      std::string why;
      server_ = testing_tools::MariaDbServer(&why);
      if (!server_) GTEST_SKIP() << why;
    } else if (ExecuteProcess("sqlite3", {"-version"}, {}, rpWait, true).exitCode != 0) {
      GTEST_SKIP() << "the sqlite3 tool is not installed";
    }
    ResetDatabase();
    OpenProject("de");
    std::filesystem::create_directories(Path("shop"));
  }

  std::string DbFolder() const { return Path("shop"); }
  std::string DbFile(const std::string& folder) const { return LocalDatabaseFile(folder); }
  // Runs statements with the engine's own client (sqlite3 on a database
  // file, mariadb on the server's database); its output, one line per row
  // with '|' between the columns.
  std::string Sql(const std::string& statements, const std::string& folder = {}) const {
    TProcessResult r;
    if (OnServer()) {
      r = ExecuteProcess("mariadb",
                         {"--no-defaults", "--default-character-set=utf8mb4", "-h", server_->host, "-P",
                          std::to_string(server_->port), "-u", server_->user, "-p" + server_->password, "-N", "-B",
                          server_->database, "-e", statements},
                         {}, rpWait, true);
      for (char& c : r.standardOutput)
        if (c == '\t') c = '|';
    } else {
      r = ExecuteProcess("sqlite3", {"-batch", DbFile(folder.empty() ? DbFolder() : folder), statements}, {}, rpWait,
                         true);
    }
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    return r.standardOutput;
  }
  // An empty database: the file removed, or the server's tables dropped.
  void ResetDatabase() {
    if (!OnServer()) {
      std::filesystem::remove(DbFile(DbFolder()));
      return;
    }
    Sql("DROP TABLE IF EXISTS Products, T, Items, Items_de, Messages, Texts, x;");
  }

  TDatabaseTarget* AddTarget(const std::vector<TGsDatabaseTable*>& tables) {
    auto owned = std::make_unique<TDatabaseTarget>();
    TDatabaseTarget* target = owned.get();
    target->SetParent(doc.get(), std::move(owned));
    target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en"));
    if (OnServer())
      SetServerConnection(*target, server_->host, server_->port, server_->database, server_->user, server_->password);
    else
      SetLocalConnection(*target, DbFolder());
    TGsDatabaseTables list;
    for (TGsDatabaseTable* table : tables) list.Add(std::unique_ptr<TGsDatabaseTable>(table));
    target->SetTables(list);
    target->SetName(u"shop");
    return target;
  }

  static TGsDatabaseField* Field(const WideString& name, bool tagged = true) {
    auto* field = new TGsDatabaseField;
    field->Name = name;
    field->Tagged = tagged;
    return field;
  }
  static TGsDatabaseTable* Table(const WideString& name, std::uint8_t method, std::vector<TGsDatabaseObject*> children) {
    auto* table = new TGsDatabaseTable;
    table->Name = name;
    table->Method = method;
    for (TGsDatabaseObject* child : children) table->AddChild(std::unique_ptr<TGsDatabaseObject>(child));
    return table;
  }
  // A native column with one language column.
  static TGsDatabaseField* Localized(const WideString& name, const WideString& column, const WideString& lang) {
    TGsDatabaseField* field = Field(name);
    TGsDatabaseField* language = Field(column);
    language->Lang = lang;
    field->AddChild(std::unique_ptr<TGsDatabaseObject>(language));
    return field;
  }

  static TDatabaseFieldNode* FieldNode(TDatabaseTarget& target, const WideString& table, const WideString& field) {
    auto* node = dynamic_cast<TDatabaseTableNode*>(target.FindNode(table));
    return node ? dynamic_cast<TDatabaseFieldNode*>(node->FindNode(field)) : nullptr;
  }
  static TStringLink* Link(TDatabaseTarget& target, const WideString& table, const WideString& field,
                           const WideString& id) {
    TDatabaseFieldNode* node = FieldNode(target, table, field);
    return node ? node->FindLinkOf<TStringLink>(id) : nullptr;
  }
  // "id=native" of every row of a field node.
  static std::vector<std::string> Rows(const TItem& item) {
    std::vector<std::string> out;
    for (int i = 0; i < item.LinkCount(); ++i)
      if (const auto* link = dynamic_cast<const TStringLink*>(item.GetLink(i)))
        out.push_back(WideToUtf8(link->GetName()) + "=" + WideToUtf8(link->GetNative()));
    return out;
  }
  static void Translate(TStringLink* link, const WideString& text) {
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->GetRow(), nullptr);
    TTranslation* translation = link->GetRow()->GetTranslation(0);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatus(tsTranslated);
  }
  static WideString Translation(TStringLink* link) {
    if (!link || !link->GetRow()) return u"<no row>";
    TTranslation* t = link->GetRow()->GetTranslation(0);
    return t->IsValueEmpty() ? WideString() : t->GetValue()->GetAsText();
  }
  std::string Log() const { return ::testing::PrintToString(LogLines()); }

  const testing_tools::TServerInfo* server_ = nullptr;
};

}  // namespace gs::testing
