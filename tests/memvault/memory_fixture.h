// Test support: a fresh embedded memory in a folder of its own, filled
// through the engine's own calls as the editor fills it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "db/database.h"
#include "foundation/language_tables.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_objects.h"
#include "tm/engine/tm_passwords.h"
#include "tools/test_files.h"

namespace gs::memvault_test {

class TMemoryFixture {
 public:
  // options: tmoMultiUser makes a memory with users, logged in as the
  // built-in administrator.
  explicit TMemoryFixture(const std::string& prefix = "memvault-tm-", TTmOptions options = 0)
      : folder_(testing_tools::MakeUniqueTestDir(prefix)) {
    RegisterLanguageStemmers();
    InitLocaleNames();
    db_ = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder_.string()), u"", u"", u"", u"", false);
    tm_ = CreateTranslationMemory("en", nullptr, *db_, options, true);
    WideString user = TTmTranslationMemory::kDefaultUserName, password = DefaultUserPassword();
    EXPECT_TRUE(tm_ && tm_->Login(user, password, false));
  }

  // A user of a memory with users; the policy's rights (read only by default).
  void AddUser(const WideString& name, const WideString& password, std::uint8_t policy = 0x21) {
    auto user = std::unique_ptr<TTmUserObject>(static_cast<TTmUserObject*>(tm_->CreateObject("TTmUserObject").release()));
    ASSERT_TRUE(user);
    user->Id = -1;
    user->Name = name;
    user->FullName = name;
    user->SetPassword(password);
    user->Active = true;
    user->Policy = policy;
    EXPECT_NE(tm_->AddObject(*user), -1);
  }

  IGsTranslationMemory& Tm() { return *tm_; }

  // What the memory's file holds, asked of the sqlite3 tool; "" when the
  // tool is missing (callers skip then).
  static bool HasSqlTool() { return !testing_tools::FindTool("sqlite3").empty(); }
  std::string Sql(const std::string& query) const {
    const std::string tool = testing_tools::FindTool("sqlite3");
    if (tool.empty()) return std::string();
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      if (!e.is_regular_file()) continue;
      const TProcessResult r = testing_tools::RunTool(tool, {e.path().string(), query});
      if (r.started && r.exitCode == 0) {
        std::string out = r.standardOutput;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
      }
    }
    return "no database file";
  }
  TTmPtr Take() { return std::move(tm_); }
  const std::filesystem::path& Folder() const { return folder_; }
  TGsDatabase& Database() { return *db_; }

  std::unique_ptr<TTmDocumentObject> Document(const WideString& name, const AnsiString& language = "en") {
    return tm_->AddDocument(name, language, u"", 0);
  }
  void Add(const TTmDocumentObject& document, const WideString& native, const WideString& translation,
           const AnsiString& language, TTmStatus status = tmsTranslated) {
    EXPECT_TRUE(tm_->AddTranslation(native, translation, &document, language, status, -1));
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<TGsDatabase> db_;
  TTmPtr tm_;
};

}  // namespace gs::memvault_test
